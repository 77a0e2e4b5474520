// Part lists of every weapon model and their extrusion into Wavefront OBJ meshes.
//
// [SECTION] builder helpers
// [SECTION] firearms
// [SECTION] knives, charm and sticker plate
// [SECTION] triangulation and OBJ output
#include "weapon_models.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "shapes.h"

namespace assetgen {

// ---- [SECTION] builder helpers
namespace {

using Z = Zone;

// Collects the parts of one model through chained calls and hands out the finished record from
// Done. Coordinates are side-view positions with x along the weapon and y up, and depth is half
// the thickness, because ModelObj extrudes a part from z = -depth to z = +depth. Call order
// matters: it decides how much extra depth a part receives.
class Builder {
 public:
  // The name given here becomes the lookup key in Models and the object name in the OBJ text, so
  // it must be unique among the models.
  Builder(std::string name, ModelKind kind) {
    m_.name = std::move(name);
    m_.kind = kind;
  }
  // Each later part is made slightly thicker so overlapping faces never share a plane.
  Builder& Add(Z zone, Contour c, float depth) {
    // The size is read before the part is stored, so the first part keeps its exact depth and the
    // third gets 0.003 extra: 0.026 becomes 0.029. Inserting a part in the middle of a chain
    // shifts the depth of all parts after it.
    m_.parts.push_back({zone, std::move(c), depth + 0.0015f * float(m_.parts.size())});
    return *this;
  }
  // Takes two opposite corners, lower left first in the calls below, and adds one part.
  Builder& Rect(Z zone, float x0, float y0, float x1, float y1, float depth) {
    return Add(zone, RectC(x0, y0, x1, y1), depth);
  }
  Builder& Poly(Z zone, std::initializer_list<Vec2> pts, float depth) {
    return Add(zone, PolyC(pts), depth);
  }
  Builder& Circle(Z zone, float cx, float cy, float r, float depth) {
    return Add(zone, EllipseC(cx, cy, r, r, 20), depth);
  }
  // A ring as four arc bands, since every part must be a simple polygon.
  Builder& Ring(Z zone, float cx, float cy, float r0, float r1, float depth) {
    // Each quarter goes through Add and takes its own depth step, so a ring that opens a model
    // with depth 0.012 has bands of 0.012, 0.0135, 0.015 and 0.0165. It also uses up four steps
    // for the parts that follow.
    for (int k = 0; k < 4; ++k)
      Add(zone, ArcBandC(cx, cy, r0, r1, 90.0f * float(k), 90.0f * float(k + 1), 8), depth);
    return *this;
  }
  // Vents or ridges: n small rectangles spread over [x0, x1].
  Builder& Slots(Z zone, float x0, float x1, int n, float w, float y0, float y1, float depth) {
    for (int i = 0; i < n; ++i) {
      // Slots are centred in n equal cells, which leaves a margin at both ends. For x0 = 0.16, x1
      // = 0.31 and n = 4 a cell is 0.0375 wide and the centres are 0.17875, 0.21625, 0.25375 and
      // 0.29125. Each slot is its own part, so its depth rises by one step from left to right.
      const float cx = x0 + (x1 - x0) * (float(i) + 0.5f) / float(n);
      Rect(zone, cx - w / 2, y0, cx + w / 2, y1, depth);
    }
    return *this;
  }
  // Closes the model by computing its bounds and texture rectangle. By default the texture
  // stretches over the whole bounding box. A caller that passes false must give a rectangle with
  // non-zero width and height, because ModelObj divides by both.
  WeaponModel Done(bool textureCoversBounds = true, float u0 = 0, float v0 = 0, float u1 = 0,
                   float v1 = 0) {
    // Start with an inverted box so the first point replaces all four limits. A builder without
    // parts would return these values unchanged.
    m_.x0 = m_.y0 = 1e9f;
    m_.x1 = m_.y1 = -1e9f;
    for (const Part& p : m_.parts)
      for (Vec2 v : p.outline) {
        m_.x0 = std::min(m_.x0, v.x);
        m_.x1 = std::max(m_.x1, v.x);
        m_.y0 = std::min(m_.y0, v.y);
        m_.y1 = std::max(m_.y1, v.y);
      }
    if (textureCoversBounds) {
      m_.u0 = m_.x0;
      m_.v0 = m_.y0;
      m_.u1 = m_.x1;
      m_.v1 = m_.y1;
    } else {
      m_.u0 = u0;
      m_.v0 = v0;
      m_.u1 = u1;
      m_.v1 = v1;
    }
    // Returns a copy of the member, so the model owns its parts independently of the builder.
    return m_;
  }

 private:
  // Bounds and texture rectangle are only filled in by Done; until then just the name, kind and
  // parts are set.
  WeaponModel m_;
};

// A trigger guard loop below a receiver: bottom bar from x0 to x1 at height y, front post up to
// top.
Contour Guard(float x0, float x1, float y, float top, float t) {
  // The outline is an L with no rear post, so the grip or receiver behind x0 has to close the
  // loop. The post leans forward by 0.012 and widens from t at the bottom to t + 0.008 at the top.
  // Keep x1 - x0 greater than t and top above y + t, or the outline crosses itself.
  return PolyC(
      {{x0, y + t}, {x0, y}, {x1, y}, {x1 + 0.012f, top}, {x1 - t + 0.004f, top}, {x1 - t, y + t}});
}
// The tip leans back from x, and its rear corner stops at 85% of len: with len 0.035 it lies
// 0.02975 below top. The points run clockwise, which is fine because Normalised turns the outline
// round before extrusion.
Contour Trigger(float x, float top, float len) {
  return PolyC({{x - 0.012f, top},
                {x + 0.012f, top},
                {x - 0.004f, top - len},
                {x - 0.02f, top - len * 0.85f}});
}

// ---- [SECTION] firearms
WeaponModel Harrow() {  // assault rifle
  // The layout shared by the firearms is set here: the muzzle points to +x and the length spans
  // roughly -0.5 to 0.5. Where parts overlap, the one with the greater final depth is seen. The
  // handguard ends at 0.0375 and its first slot at 0.04, so the slots show as raised inserts
  // rather than cuts.
  Builder b("harrow", ModelKind::Gun);
  b.Poly(Z::Skin,
         {{-0.50f, -0.075f},
          {-0.42f, -0.075f},
          {-0.30f, -0.02f},
          {-0.23f, -0.005f},
          {-0.23f, 0.055f},
          {-0.27f, 0.055f},
          {-0.44f, 0.09f},
          {-0.50f, 0.085f}},
         0.022f)
      .Rect(Z::Grip, -0.515f, -0.078f, -0.49f, 0.088f, 0.024f)
      .Poly(Z::Skin,
            {{-0.24f, -0.01f},
             {-0.16f, -0.03f},
             {0.06f, -0.03f},
             {0.13f, 0.0f},
             {0.13f, 0.07f},
             {-0.24f, 0.07f}},
            0.026f)
      .Poly(Z::Grip,
            {{-0.16f, -0.03f},
             {-0.09f, -0.03f},
             {-0.105f, -0.16f},
             {-0.155f, -0.165f},
             {-0.18f, -0.06f}},
            0.02f)
      .Poly(Z::Skin,
            {{0.0f, -0.03f},
             {0.065f, -0.03f},
             {0.085f, -0.12f},
             {0.11f, -0.2f},
             {0.045f, -0.215f},
             {0.02f, -0.13f}},
            0.018f)
      .Add(Z::Metal, Guard(-0.09f, -0.02f, -0.075f, -0.03f, 0.012f), 0.012f)
      .Add(Z::Metal, Trigger(-0.05f, -0.03f, 0.035f), 0.008f)
      .Rect(Z::Metal, -0.17f, 0.07f, 0.11f, 0.092f, 0.02f)
      .Poly(Z::Metal, {{-0.15f, 0.092f}, {-0.11f, 0.092f}, {-0.12f, 0.12f}, {-0.15f, 0.12f}}, 0.01f)
      .Poly(Z::Skin,
            {{0.13f, 0.0f},
             {0.33f, 0.0f},
             {0.34f, 0.012f},
             {0.34f, 0.045f},
             {0.33f, 0.06f},
             {0.13f, 0.065f}},
            0.024f)
      .Slots(Z::Metal, 0.16f, 0.31f, 4, 0.02f, 0.02f, 0.042f, 0.025f)
      .Poly(Z::Metal, {{0.30f, 0.06f}, {0.33f, 0.06f}, {0.32f, 0.105f}, {0.30f, 0.105f}}, 0.01f)
      .Rect(Z::Metal, 0.34f, 0.022f, 0.47f, 0.042f, 0.012f)
      .Rect(Z::Metal, 0.46f, 0.012f, 0.505f, 0.052f, 0.016f)
      .Rect(Z::Accent, -0.05f, 0.035f, 0.02f, 0.05f, 0.028f);
  return b.Done();
}

// The magazine sits behind the grip, at x from -0.33 to -0.235 against 0.0 to 0.08 for the grip,
// and one long body outline covers both stock and receiver.
WeaponModel Vesk() {  // bullpup carbine with a carry optic
  Builder b("vesk", ModelKind::Gun);
  // This body is the first part and keeps depth 0.026, so later details only show on it if their
  // final depth is larger. The five slots start at 0.028 + 8 * 0.0015 = 0.04 and stand clear of
  // it.
  b.Poly(Z::Skin,
         {{-0.5f, -0.09f},
          {-0.02f, -0.09f},
          {0.05f, -0.03f},
          {0.28f, -0.02f},
          {0.28f, 0.04f},
          {0.2f, 0.06f},
          {-0.1f, 0.07f},
          {-0.5f, 0.07f}},
         0.026f)
      .Rect(Z::Grip, -0.515f, -0.095f, -0.49f, 0.075f, 0.028f)
      .Poly(Z::Metal, {{-0.33f, -0.09f}, {-0.25f, -0.09f}, {-0.235f, -0.21f}, {-0.315f, -0.215f}},
            0.018f)
      .Poly(Z::Grip,
            {{0.02f, -0.03f}, {0.08f, -0.03f}, {0.07f, -0.17f}, {0.02f, -0.17f}, {0.0f, -0.08f}},
            0.02f)
      .Add(Z::Metal, Guard(0.08f, 0.17f, -0.085f, -0.025f, 0.012f), 0.012f)
      .Add(Z::Metal, Trigger(0.12f, -0.025f, 0.04f), 0.008f)
      .Poly(Z::Metal,
            {{-0.2f, 0.07f},
             {0.15f, 0.07f},
             {0.15f, 0.09f},
             {0.12f, 0.13f},
             {-0.16f, 0.13f},
             {-0.2f, 0.09f}},
            0.02f)
      .Rect(Z::Accent, 0.115f, 0.095f, 0.145f, 0.125f, 0.022f)
      .Slots(Z::Grip, -0.45f, -0.12f, 5, 0.025f, -0.06f, 0.03f, 0.028f)
      .Rect(Z::Metal, 0.28f, 0.0f, 0.45f, 0.022f, 0.012f)
      .Rect(Z::Metal, 0.43f, -0.01f, 0.5f, 0.032f, 0.016f);
  return b.Done();
}

// The scope is stacked from separate parts: two mounts, a tube, two flared ends and the accents.
// The mounts reach y = 0.07 while the tube starts at 0.066, and that small overlap keeps them
// joined.
WeaponModel Longreach() {  // bolt-action sniper rifle
  Builder b("longreach", ModelKind::Gun);
  // The outline turns inward at (-0.26, -0.04) to separate stock and grip. Cross gives about
  // -0.0116 there, a reflex corner, so a simple triangle fan would not be a valid replacement for
  // the ear clipping in Triangulate.
  b.Poly(Z::Skin,
         {{-0.5f, -0.1f},
          {-0.36f, -0.1f},
          {-0.26f, -0.04f},
          {-0.2f, -0.12f},
          {-0.15f, -0.12f},
          {-0.15f, 0.02f},
          {-0.25f, 0.025f},
          {-0.35f, 0.055f},
          {-0.5f, 0.06f}},
         0.022f)
      .Rect(Z::Grip, -0.515f, -0.103f, -0.49f, 0.063f, 0.024f)
      .Poly(Z::Grip, {{-0.34f, 0.055f}, {-0.22f, 0.03f}, {-0.2f, 0.045f}, {-0.33f, 0.075f}}, 0.024f)
      .Rect(Z::Metal, -0.16f, -0.025f, 0.08f, 0.035f, 0.022f)
      .Rect(Z::Metal, -0.05f, -0.08f, 0.03f, -0.025f, 0.018f)
      .Add(Z::Metal, Guard(-0.13f, -0.07f, -0.075f, -0.025f, 0.01f), 0.01f)
      .Add(Z::Metal, Trigger(-0.1f, -0.025f, 0.035f), 0.008f)
      .Poly(Z::Skin,
            {{0.08f, -0.03f}, {0.28f, -0.025f}, {0.30f, 0.0f}, {0.28f, 0.028f}, {0.08f, 0.03f}},
            0.02f)
      .Rect(Z::Metal, 0.15f, -0.04f, 0.30f, -0.03f, 0.01f)
      .Rect(Z::Metal, 0.28f, 0.0f, 0.49f, 0.018f, 0.009f)
      .Rect(Z::Metal, 0.47f, -0.008f, 0.515f, 0.026f, 0.013f)
      .Rect(Z::Metal, -0.09f, 0.035f, -0.07f, 0.07f, 0.012f)
      .Rect(Z::Metal, 0.04f, 0.035f, 0.06f, 0.07f, 0.012f)
      .Rect(Z::Skin, -0.14f, 0.066f, 0.12f, 0.1f, 0.018f)
      .Poly(Z::Metal, {{0.08f, 0.063f}, {0.17f, 0.055f}, {0.17f, 0.112f}, {0.08f, 0.103f}}, 0.024f)
      .Poly(Z::Metal, {{-0.2f, 0.06f}, {-0.12f, 0.066f}, {-0.12f, 0.1f}, {-0.2f, 0.106f}}, 0.022f)
      .Rect(Z::Accent, -0.035f, 0.1f, 0.005f, 0.125f, 0.012f)
      .Rect(Z::Accent, 0.165f, 0.06f, 0.175f, 0.107f, 0.026f)
      .Poly(Z::Metal, {{-0.065f, 0.02f}, {-0.045f, 0.02f}, {-0.022f, -0.04f}, {-0.04f, -0.046f}},
            0.03f)
      .Circle(Z::Accent, -0.03f, -0.048f, 0.014f, 0.032f);
  // Extrusion is symmetric about z = 0, so the bolt handle and its knob, the last two parts, stick
  // out on both sides of the rifle. Their final depths of 0.057 and 0.0605 are the largest in this
  // model.
  return b.Done();
}

// The stock is two separate bars joined by the butt plate, because one outline cannot contain the
// opening between them.
WeaponModel Marrow() {  // submachine gun with a wire stock and a suppressor
  Builder b("marrow", ModelKind::Gun);
  // The bars, butt, magazine and grip come before the body on purpose or by effect: the body ends
  // at 0.0365 and covers their overlaps. The suppressor ends at 0.034, and its bands start at
  // 0.0375, so they form raised rings over its full height.
  b.Rect(Z::Metal, -0.5f, 0.04f, -0.22f, 0.06f, 0.01f)
      .Poly(Z::Metal, {{-0.5f, -0.06f}, {-0.22f, -0.025f}, {-0.22f, 0.0f}, {-0.5f, -0.035f}}, 0.01f)
      .Rect(Z::Grip, -0.52f, -0.07f, -0.48f, 0.07f, 0.018f)
      .Poly(Z::Metal, {{0.02f, -0.04f}, {0.08f, -0.04f}, {0.085f, -0.3f}, {0.025f, -0.3f}}, 0.016f)
      .Poly(
          Z::Grip,
          {{-0.16f, -0.04f}, {-0.09f, -0.04f}, {-0.1f, -0.2f}, {-0.155f, -0.2f}, {-0.175f, -0.09f}},
          0.02f)
      .Add(Z::Metal, Guard(-0.09f, -0.02f, -0.085f, -0.04f, 0.012f), 0.012f)
      .Add(Z::Metal, Trigger(-0.055f, -0.04f, 0.032f), 0.008f)
      .Poly(Z::Skin,
            {{-0.22f, -0.04f},
             {0.1f, -0.04f},
             {0.24f, -0.02f},
             {0.24f, 0.05f},
             {0.2f, 0.08f},
             {-0.22f, 0.08f}},
            0.026f)
      .Rect(Z::Metal, 0.24f, -0.005f, 0.5f, 0.06f, 0.022f)
      .Slots(Z::Grip, 0.27f, 0.47f, 4, 0.012f, -0.005f, 0.06f, 0.024f)
      .Rect(Z::Metal, -0.18f, 0.08f, -0.14f, 0.11f, 0.012f)
      .Rect(Z::Metal, 0.16f, 0.08f, 0.19f, 0.11f, 0.012f)
      .Rect(Z::Accent, -0.12f, 0.02f, 0.1f, 0.035f, 0.028f);
  return b.Done();
}

// A pistol fills the same x range as the rifles, so its height and depths are larger in model
// units: y runs from -0.45 to 0.3. Sizes therefore cannot be compared between models without a
// separate scale.
WeaponModel Tallis() {  // semi-automatic pistol
  Builder b("tallis", ModelKind::Gun);
  // The grip has depth 0.04 and its first slot 0.041 + 0.0015 = 0.0425. The slide later ends at
  // 0.055 and its serrations start at 0.0575, so the small differences in base depth are enough
  // for the details to show.
  b.Poly(Z::Grip,
         {{-0.40f, 0.0f}, {-0.15f, 0.0f}, {-0.2f, -0.44f}, {-0.46f, -0.45f}, {-0.44f, -0.2f}},
         0.04f)
      .Slots(Z::Metal, -0.42f, -0.2f, 5, 0.02f, -0.38f, -0.06f, 0.041f)
      .Poly(Z::Skin,
            {{-0.38f, -0.02f},
             {0.05f, -0.03f},
             {0.1f, 0.0f},
             {0.46f, 0.0f},
             {0.46f, 0.06f},
             {-0.38f, 0.06f}},
            0.036f)
      .Add(Z::Metal, Guard(-0.15f, 0.06f, -0.14f, 0.0f, 0.03f), 0.026f)
      .Add(Z::Metal, Trigger(-0.04f, 0.0f, 0.09f), 0.016f)
      .Poly(Z::Metal, {{-0.52f, 0.2f}, {-0.48f, 0.18f}, {-0.47f, 0.22f}, {-0.5f, 0.245f}}, 0.02f)
      .Poly(Z::Skin,
            {{-0.5f, 0.06f}, {0.5f, 0.06f}, {0.5f, 0.27f}, {-0.46f, 0.27f}, {-0.5f, 0.24f}}, 0.04f)
      .Slots(Z::Metal, -0.44f, -0.28f, 5, 0.014f, 0.12f, 0.25f, 0.041f)
      .Rect(Z::Metal, -0.1f, 0.2f, 0.12f, 0.24f, 0.041f)
      .Rect(Z::Metal, 0.48f, 0.13f, 0.52f, 0.2f, 0.02f)
      .Rect(Z::Metal, -0.45f, 0.27f, -0.39f, 0.3f, 0.02f)
      .Rect(Z::Metal, 0.42f, 0.27f, 0.46f, 0.3f, 0.016f)
      .Rect(Z::Accent, 0.2f, 0.1f, 0.42f, 0.125f, 0.042f);
  return b.Done();
}

// The cylinder is a rounded rectangle with final depth 0.059, far thicker than the frame and
// barrel around it. The two strips across it reach 0.0625 and 0.064 and so remain visible.
WeaponModel Quill() {  // long-barrel revolver
  Builder b("quill", ModelKind::Gun);
  // The barrel starts at x = -0.05, inside the cylinder that ends at 0.0. With a depth of only
  // 0.0395 it disappears into the cylinder, which hides the joint.
  b.Poly(Z::Grip,
         {{-0.34f, 0.06f},
          {-0.22f, 0.04f},
          {-0.25f, -0.1f},
          {-0.3f, -0.3f},
          {-0.44f, -0.3f},
          {-0.45f, -0.2f},
          {-0.4f, -0.05f}},
         0.036f)
      .Poly(Z::Skin, {{-0.34f, 0.0f}, {-0.3f, 0.0f}, {0.0f, 0.02f}, {0.0f, 0.06f}, {-0.34f, 0.06f}},
            0.032f)
      .Add(Z::Metal, Guard(-0.22f, -0.06f, -0.1f, 0.01f, 0.025f), 0.022f)
      .Add(Z::Metal, Trigger(-0.15f, 0.02f, 0.08f), 0.014f)
      .Rect(Z::Skin, -0.34f, 0.05f, -0.2f, 0.26f, 0.034f)
      .Poly(Z::Metal, {{-0.34f, 0.22f}, {-0.32f, 0.26f}, {-0.4f, 0.32f}, {-0.42f, 0.3f}}, 0.02f)
      .Add(Z::Metal, RoundRectC(-0.2f, 0.06f, 0.0f, 0.25f, 0.03f), 0.05f)
      .Rect(Z::Grip, -0.18f, 0.1f, -0.02f, 0.115f, 0.052f)
      .Rect(Z::Grip, -0.18f, 0.18f, -0.02f, 0.195f, 0.052f)
      .Poly(Z::Skin,
            {{-0.05f, 0.12f},
             {0.05f, 0.12f},
             {0.1f, 0.14f},
             {0.5f, 0.14f},
             {0.5f, 0.24f},
             {-0.05f, 0.24f}},
            0.026f)
      .Rect(Z::Metal, 0.0f, 0.24f, 0.5f, 0.26f, 0.016f)
      .Poly(Z::Metal, {{0.44f, 0.26f}, {0.49f, 0.26f}, {0.49f, 0.3f}, {0.46f, 0.3f}}, 0.01f)
      .Rect(Z::Accent, 0.1f, 0.18f, 0.46f, 0.2f, 0.028f);
  return b.Done();
}

// Two tubes run forward from the receiver with a gap of 0.005 between them, the lower ending at x
// = 0.42 and the upper at 0.5.
WeaponModel Bramble() {  // pump-action shotgun
  Builder b("bramble", ModelKind::Gun);
  // The pump reaches depth 0.0405, more than the 0.0275 and 0.027 of the tubes, so it wraps round
  // them where they overlap. Its ridges start at 0.044. Giving the pump a smaller depth would let
  // the tubes show through.
  b.Poly(Z::Skin,
         {{-0.5f, -0.1f},
          {-0.44f, -0.1f},
          {-0.3f, -0.04f},
          {-0.22f, -0.02f},
          {-0.22f, 0.03f},
          {-0.42f, 0.055f},
          {-0.5f, 0.05f}},
         0.024f)
      .Rect(Z::Grip, -0.515f, -0.103f, -0.49f, 0.053f, 0.026f)
      .Slots(Z::Accent, -0.44f, -0.3f, 4, 0.018f, -0.045f, 0.0f, 0.026f)
      .Add(Z::Metal, Guard(-0.2f, -0.12f, -0.08f, -0.03f, 0.012f), 0.012f)
      .Add(Z::Metal, Trigger(-0.16f, -0.03f, 0.035f), 0.008f)
      .Add(Z::Skin, RoundRectC(-0.23f, -0.03f, 0.0f, 0.065f, 0.015f), 0.026f)
      .Rect(Z::Metal, 0.0f, -0.005f, 0.42f, 0.025f, 0.014f)
      .Rect(Z::Metal, 0.0f, 0.03f, 0.5f, 0.056f, 0.012f)
      .Add(Z::Skin, RoundRectC(0.12f, -0.028f, 0.3f, 0.036f, 0.012f), 0.024f)
      .Slots(Z::Grip, 0.14f, 0.28f, 6, 0.008f, -0.024f, 0.032f, 0.026f)
      .Circle(Z::Accent, 0.485f, 0.062f, 0.009f, 0.008f);
  return b.Done();
}

// The round vents are thicker discs laid on the handguard, at 0.046 and up against 0.0425, since
// an outline cannot have holes.
WeaponModel Oxbow() {  // light machine gun with bipod and box magazine
  Builder b("oxbow", ModelKind::Gun);
  // The bipod legs come first and so stay thin, at 0.008 and 0.0095. They end at y = 0, exactly
  // where the underside of the handguard begins, so moving either one means moving the other. The
  // carry handle further down is an arch with two reflex corners and relies on the ear clipping.
  b.Poly(Z::Metal, {{0.31f, 0.0f}, {0.33f, 0.0f}, {0.27f, -0.2f}, {0.25f, -0.2f}}, 0.008f)
      .Poly(Z::Metal, {{0.34f, 0.0f}, {0.36f, 0.0f}, {0.41f, -0.2f}, {0.39f, -0.2f}}, 0.008f)
      .Poly(Z::Skin,
            {{-0.5f, -0.08f},
             {-0.4f, -0.08f},
             {-0.26f, -0.02f},
             {-0.26f, 0.03f},
             {-0.3f, 0.06f},
             {-0.5f, 0.07f}},
            0.024f)
      .Rect(Z::Grip, -0.515f, -0.083f, -0.49f, 0.073f, 0.026f)
      .Poly(Z::Grip, {{-0.25f, -0.04f}, {-0.19f, -0.04f}, {-0.2f, -0.17f}, {-0.25f, -0.17f}}, 0.02f)
      .Add(Z::Metal, Guard(-0.19f, -0.14f, -0.085f, -0.04f, 0.012f), 0.012f)
      .Rect(Z::Skin, -0.14f, -0.19f, 0.04f, -0.04f, 0.026f)
      .Rect(Z::Metal, -0.14f, -0.19f, 0.04f, -0.175f, 0.028f)
      .Rect(Z::Skin, -0.27f, -0.04f, 0.1f, 0.09f, 0.03f)
      .Rect(Z::Metal, -0.2f, 0.09f, 0.06f, 0.11f, 0.024f)
      .Poly(Z::Metal,
            {{-0.12f, 0.11f},
             {-0.09f, 0.11f},
             {-0.08f, 0.14f},
             {0.03f, 0.14f},
             {0.04f, 0.11f},
             {0.07f, 0.11f},
             {0.05f, 0.16f},
             {-0.1f, 0.16f}},
            0.012f)
      .Rect(Z::Skin, 0.1f, 0.0f, 0.36f, 0.07f, 0.026f)
      .Circle(Z::Metal, 0.15f, 0.035f, 0.014f, 0.028f)
      .Circle(Z::Metal, 0.2f, 0.035f, 0.014f, 0.028f)
      .Circle(Z::Metal, 0.25f, 0.035f, 0.014f, 0.028f)
      .Circle(Z::Metal, 0.3f, 0.035f, 0.014f, 0.028f)
      .Rect(Z::Metal, 0.36f, 0.02f, 0.47f, 0.05f, 0.013f)
      .Rect(Z::Metal, 0.46f, 0.01f, 0.51f, 0.06f, 0.017f)
      .Rect(Z::Accent, -0.24f, 0.0f, 0.07f, 0.015f, 0.032f);
  return b.Done();
}

// The grip doubles as the magazine housing: a base plate at y = -0.45 to -0.42 closes its lower
// end and is slightly wider and thicker than the grip.
WeaponModel Wisp() {  // compact personal defence weapon
  Builder b("wisp", ModelKind::Gun);
  // The body, at a final depth of 0.043, covers the top of both grips' join lines, and its four
  // slots start at 0.0515. The barrel is a narrow bar that begins exactly where the body ends, at
  // x = 0.36.
  b.Rect(Z::Grip, -0.5f, 0.0f, -0.4f, 0.12f, 0.026f)
      .Poly(Z::Grip, {{-0.25f, -0.02f}, {-0.14f, -0.02f}, {-0.16f, -0.42f}, {-0.26f, -0.42f}},
            0.03f)
      .Rect(Z::Metal, -0.27f, -0.45f, -0.155f, -0.42f, 0.032f)
      .Add(Z::Metal, Guard(-0.14f, -0.02f, -0.12f, -0.02f, 0.018f), 0.018f)
      .Add(Z::Metal, Trigger(-0.08f, -0.02f, 0.06f), 0.01f)
      .Poly(Z::Grip, {{0.14f, -0.02f}, {0.22f, -0.02f}, {0.21f, -0.22f}, {0.15f, -0.22f}}, 0.024f)
      .Poly(Z::Skin,
            {{-0.4f, -0.02f},
             {0.1f, -0.02f},
             {0.36f, 0.0f},
             {0.36f, 0.1f},
             {0.3f, 0.14f},
             {-0.4f, 0.14f}},
            0.034f)
      .Rect(Z::Metal, -0.3f, 0.14f, 0.25f, 0.165f, 0.022f)
      .Rect(Z::Metal, -0.05f, 0.165f, 0.1f, 0.22f, 0.024f)
      .Rect(Z::Accent, 0.085f, 0.175f, 0.1f, 0.21f, 0.026f)
      .Rect(Z::Metal, 0.36f, 0.04f, 0.5f, 0.08f, 0.014f)
      .Slots(Z::Metal, 0.02f, 0.3f, 4, 0.018f, 0.04f, 0.1f, 0.035f);
  return b.Done();
}

// Receiver and handguard are separate rectangles that meet at x = 0.06, so a change to that edge
// must be made in both.
WeaponModel Fenwick() {  // designated marksman rifle
  Builder b("fenwick", ModelKind::Gun);
  // The scope parts come late in the chain and gain up to 0.0315 of extra depth. The tube is 0.016
  // + 0.027 = 0.043 deep, more than the receiver's 0.033 despite its smaller base value.
  b.Poly(Z::Skin,
         {{-0.5f, -0.07f},
          {-0.46f, -0.07f},
          {-0.35f, -0.01f},
          {-0.22f, 0.0f},
          {-0.22f, 0.045f},
          {-0.3f, 0.045f},
          {-0.44f, 0.07f},
          {-0.5f, 0.07f}},
         0.02f)
      .Rect(Z::Grip, -0.515f, -0.073f, -0.49f, 0.073f, 0.022f)
      .Poly(Z::Metal, {{-0.08f, -0.02f}, {-0.02f, -0.02f}, {-0.035f, -0.16f}, {-0.095f, -0.155f}},
            0.016f)
      .Poly(
          Z::Grip,
          {{-0.2f, -0.02f}, {-0.14f, -0.02f}, {-0.155f, -0.15f}, {-0.2f, -0.15f}, {-0.22f, -0.06f}},
          0.02f)
      .Add(Z::Metal, Guard(-0.14f, -0.085f, -0.07f, -0.02f, 0.011f), 0.011f)
      .Add(Z::Metal, Trigger(-0.11f, -0.02f, 0.032f), 0.008f)
      .Rect(Z::Skin, -0.23f, -0.02f, 0.06f, 0.055f, 0.024f)
      .Rect(Z::Skin, 0.06f, -0.005f, 0.34f, 0.05f, 0.022f)
      .Slots(Z::Metal, 0.09f, 0.32f, 6, 0.014f, 0.01f, 0.035f, 0.023f)
      .Rect(Z::Metal, 0.34f, 0.015f, 0.5f, 0.032f, 0.01f)
      .Rect(Z::Metal, 0.47f, 0.005f, 0.515f, 0.042f, 0.014f)
      .Rect(Z::Metal, -0.12f, 0.055f, -0.1f, 0.075f, 0.01f)
      .Rect(Z::Metal, -0.01f, 0.055f, 0.01f, 0.075f, 0.01f)
      .Rect(Z::Skin, -0.14f, 0.075f, 0.04f, 0.097f, 0.016f)
      .Poly(Z::Metal, {{0.02f, 0.072f}, {0.08f, 0.066f}, {0.08f, 0.106f}, {0.02f, 0.1f}}, 0.02f)
      .Poly(Z::Metal, {{-0.18f, 0.068f}, {-0.13f, 0.072f}, {-0.13f, 0.1f}, {-0.18f, 0.104f}}, 0.02f)
      .Rect(Z::Accent, 0.075f, 0.07f, 0.085f, 0.102f, 0.022f);
  return b.Done();
}

// ---- [SECTION] knives, charm and sticker plate
WeaponModel Sickleback() {  // hooked blade with a finger ring
  Builder b("sickleback", ModelKind::Knife);
  // The edge strip repeats the blade's lower points from (0.05, -0.035) to (0.47, -0.14) and then
  // returns inside the blade. Move such a point in both lists or the strip leaves the blade. Both
  // have base depth 0.008, and only the step from Add lifts the strip, from 0.0215 to 0.023.
  b.Ring(Z::Metal, -0.45f, 0.0f, 0.03f, 0.055f, 0.012f)
      .Poly(Z::Grip,
            {{-0.42f, -0.03f},
             {-0.08f, -0.04f},
             {-0.05f, -0.02f},
             {-0.05f, 0.03f},
             {-0.08f, 0.045f},
             {-0.42f, 0.04f}},
            0.016f)
      .Slots(Z::Accent, -0.36f, -0.12f, 4, 0.014f, -0.033f, 0.043f, 0.017f)
      .Poly(Z::Blade,
            {{-0.05f, -0.025f},
             {0.05f, -0.035f},
             {0.18f, -0.04f},
             {0.32f, -0.06f},
             {0.42f, -0.1f},
             {0.47f, -0.14f},
             {0.46f, -0.1f},
             {0.38f, -0.02f},
             {0.25f, 0.03f},
             {0.1f, 0.05f},
             {-0.05f, 0.035f}},
            0.008f)
      .Poly(Z::Edge,
            {{0.05f, -0.035f},
             {0.18f, -0.04f},
             {0.32f, -0.06f},
             {0.42f, -0.1f},
             {0.47f, -0.14f},
             {0.46f, -0.118f},
             {0.415f, -0.086f},
             {0.318f, -0.047f},
             {0.18f, -0.027f},
             {0.05f, -0.022f}},
            0.008f)
      .Rect(Z::Metal, -0.07f, -0.05f, -0.045f, 0.06f, 0.02f);
  return b.Done();
}

// The Edge zone is used here for a narrow strip along the middle of the blade, not for its rim. It
// ends at x = 0.38, before the blade tapers to the point at 0.5.
WeaponModel Thornpick() {  // double-edged dagger
  Builder b("thornpick", ModelKind::Knife);
  // The grip slots reach y = 0.031 while the grip stops at 0.03. That extra 0.001 makes them show
  // as bands on the top and bottom too, not just on the flat sides.
  b.Circle(Z::Metal, -0.465f, 0.0f, 0.035f, 0.02f)
      .Rect(Z::Grip, -0.44f, -0.03f, -0.15f, 0.03f, 0.017f)
      .Slots(Z::Accent, -0.42f, -0.17f, 6, 0.012f, -0.031f, 0.031f, 0.018f)
      .Poly(Z::Metal, {{-0.155f, -0.09f}, {-0.12f, -0.09f}, {-0.11f, 0.09f}, {-0.155f, 0.09f}},
            0.02f)
      .Poly(Z::Blade,
            {{-0.11f, -0.045f}, {0.3f, -0.03f}, {0.5f, 0.0f}, {0.3f, 0.03f}, {-0.11f, 0.045f}},
            0.008f)
      .Poly(Z::Edge, {{-0.1f, -0.007f}, {0.38f, -0.002f}, {0.38f, 0.002f}, {-0.1f, 0.007f}},
            0.009f);
  return b.Done();
}

// The edge strip follows the lower outline of the blade up to the tip, so the points from (0.1,
// -0.07) to (0.5, 0.0) occur in both lists and must be changed together.
WeaponModel Broadmaw() {  // large clip-point blade
  Builder b("broadmaw", ModelKind::Knife);
  // The grip comes first at depth 0.018. The end cap and the guard are deeper and overlap its two
  // ends, which hides the seams. The guard also covers the line at x = -0.16 where the blade
  // starts.
  b.Poly(Z::Grip,
         {{-0.48f, -0.05f}, {-0.18f, -0.045f}, {-0.18f, 0.045f}, {-0.48f, 0.05f}, {-0.5f, 0.0f}},
         0.018f)
      .Slots(Z::Metal, -0.42f, -0.24f, 3, 0.016f, -0.012f, 0.012f, 0.019f)
      .Poly(Z::Metal, {{-0.52f, -0.04f}, {-0.47f, -0.055f}, {-0.47f, 0.055f}, {-0.52f, 0.04f}},
            0.02f)
      .Rect(Z::Metal, -0.19f, -0.085f, -0.16f, 0.085f, 0.022f)
      .Poly(Z::Blade,
            {{-0.16f, -0.06f},
             {0.1f, -0.07f},
             {0.3f, -0.065f},
             {0.42f, -0.04f},
             {0.5f, 0.0f},
             {0.44f, 0.03f},
             {0.34f, 0.045f},
             {0.22f, 0.06f},
             {-0.16f, 0.06f}},
            0.01f)
      .Poly(Z::Edge,
            {{-0.1f, -0.062f},
             {0.1f, -0.07f},
             {0.3f, -0.065f},
             {0.42f, -0.04f},
             {0.5f, 0.0f},
             {0.47f, 0.002f},
             {0.4f, -0.028f},
             {0.3f, -0.05f},
             {0.1f, -0.056f},
             {-0.1f, -0.05f}},
            0.01f)
      .Rect(Z::Accent, -0.15f, 0.035f, 0.2f, 0.045f, 0.011f);
  return b.Done();
}

// The blade starts at x = -0.03, behind the front of the metal collar at -0.02. The collar is
// 0.0255 deep and the blade 0.014, so the blade appears to come out of it.
WeaponModel Skiff() {  // folding knife with a tanto point
  Builder b("skiff", ModelKind::Knife);
  // The inset is a smaller rounded rectangle over the handle, 0.0205 deep against 0.018, which
  // leaves a border of the handle visible around it.
  b.Add(Z::Grip, RoundRectC(-0.5f, -0.04f, -0.05f, 0.04f, 0.03f), 0.018f)
      .Add(Z::Accent, RoundRectC(-0.47f, -0.025f, -0.1f, 0.025f, 0.02f), 0.019f)
      .Rect(Z::Metal, -0.4f, 0.04f, -0.2f, 0.05f, 0.02f)
      .Rect(Z::Metal, -0.08f, -0.045f, -0.02f, 0.045f, 0.021f)
      .Poly(Z::Blade,
            {{-0.03f, -0.035f}, {0.43f, -0.035f}, {0.5f, 0.0f}, {0.38f, 0.04f}, {-0.03f, 0.04f}},
            0.008f)
      .Poly(Z::Edge,
            {{-0.03f, -0.035f},
             {0.43f, -0.035f},
             {0.5f, 0.0f},
             {0.48f, 0.002f},
             {0.42f, -0.025f},
             {-0.03f, -0.025f}},
            0.009f)
      .Circle(Z::Metal, -0.05f, 0.0f, 0.014f, 0.024f)
      .Circle(Z::Accent, 0.02f, 0.025f, 0.008f, 0.012f);
  return b.Done();
}

WeaponModel Charm() {  // pendant disc on a loop; the texture square covers the disc
  Builder b("charm", ModelKind::Charm);
  // The loop's lowest point is y = 0.29 - 0.055 = 0.235, below the disc's top at 0.26, so the two
  // overlap and read as one piece.
  b.Ring(Z::Metal, 0.0f, 0.29f, 0.03f, 0.055f, 0.012f)
      .Add(Z::Metal, EllipseC(0.0f, 0.0f, 0.26f, 0.26f, 40), 0.03f)
      .Add(Z::Skin, EllipseC(0.0f, 0.0f, 0.235f, 0.235f, 40), 0.035f);
  // The loop would make the bounding box 0.52 wide but 0.605 high and distort a square image, so
  // the rectangle is given explicitly. The skin disc of radius 0.235 then maps to 0.03 through
  // 0.97 in both directions. The loop and outer rim go past the square and are clamped to its
  // border.
  return b.Done(false, -0.25f, -0.25f, 0.25f, 0.25f);
}

WeaponModel StickerPlate() {  // thin rounded plate carrying the sticker image
  Builder b("sticker", ModelKind::Sticker);
  // As the only part it keeps depth 0.006 and is 0.012 thick in total. The texture covers the full
  // 0.4 square, so the rounded corners cut off the corners of the image.
  b.Add(Z::Skin, RoundRectC(-0.2f, -0.2f, 0.2f, 0.2f, 0.04f), 0.006f);
  return b.Done();
}

// All models by name, built on the first call and not changed afterwards, so references and
// pointers into the map remain valid. The transparent comparator lets FindModel search with a
// string_view without creating a string.
const std::map<std::string, WeaponModel, std::less<>>& Models() {
  static const std::map<std::string, WeaponModel, std::less<>> models = [] {
    std::map<std::string, WeaponModel, std::less<>> m;
    // A new weapon function has no effect until it is listed here. If two models share a name,
    // emplace keeps the first and silently ignores the second.
    for (WeaponModel w :
         {Harrow(), Vesk(), Longreach(), Marrow(), Tallis(), Quill(), Bramble(), Oxbow(), Wisp(),
          Fenwick(), Sickleback(), Thornpick(), Broadmaw(), Skiff(), Charm(), StickerPlate()})
      m.emplace(w.name, w);
    return m;
  }();
  return models;
}

// ---- [SECTION] triangulation and OBJ output
float SignedArea(const Contour& c) {
  float a = 0;
  for (size_t i = 0; i < c.size(); ++i) {
    const Vec2 p = c[i], q = c[(i + 1) % c.size()];
    a += p.x * q.y - q.x * p.y;
  }
  return a / 2;
}

// Twice the signed area of the triangle o, a, b: positive when b lies to the left of the line from
// o to a, zero when the three are collinear.
float Cross(Vec2 o, Vec2 a, Vec2 b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Works only for a counter-clockwise triangle. Points on its border count as inside, so an ear
// that another corner merely touches is refused.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

// A counter-clockwise copy without repeated consecutive points.
Contour Normalised(const Contour& in) {
  Contour c;
  for (Vec2 p : in)
    if (c.empty() || std::fabs(p.x - c.back().x) + std::fabs(p.y - c.back().y) > 1e-6f)
      c.push_back(p);
  // The loop above compares neighbours only, so an outline that repeats its first point at the end
  // still needs this. One point is always kept if there was any.
  while (c.size() > 1 &&
         std::fabs(c.front().x - c.back().x) + std::fabs(c.front().y - c.back().y) <= 1e-6f)
    c.pop_back();
  // ModelObj depends on this direction: the outward wall normals and the winding of all faces are
  // derived from it.
  if (SignedArea(c) < 0) std::reverse(c.begin(), c.end());
  return c;
}

}  // namespace

// Needs the exact name and returns null for an unknown one. The pointer refers to the shared
// static map, so the caller must not delete it.
const WeaponModel* FindModel(std::string_view name) {
  auto it = Models().find(name);
  return it == Models().end() ? nullptr : &it->second;
}

// The names come in the map's sorted order, not in the order in which the models are listed.
std::vector<std::string> ModelNames() {
  std::vector<std::string> names;
  for (const auto& [name, model] : Models()) names.push_back(name);
  return names;
}

// Ear clipping: it repeatedly cuts off a convex corner whose triangle contains no other corner.
// The result holds three indices into poly per triangle, counter-clockwise even for clockwise
// input. A simple polygon of n corners gives n - 2 triangles, or fewer if flat corners are
// dropped; below three corners the result is empty.
std::vector<int> Triangulate(const Contour& poly) {
  std::vector<int> out;
  const int n = int(poly.size());
  if (n < 3) return out;
  std::vector<int> v(static_cast<size_t>(n));
  // Only this index list is reversed or shortened; poly stays untouched, so the returned indices
  // fit the caller's vertex order.
  for (int i = 0; i < n; ++i) v[size_t(i)] = i;
  if (SignedArea(poly) < 0) std::reverse(v.begin(), v.end());
  while (v.size() > 3) {
    bool clipped = false;
    const size_t m = v.size();
    for (size_t i = 0; i < m; ++i) {
      const int ia = v[(i + m - 1) % m], ib = v[i], ic = v[(i + 1) % m];
      const Vec2 a = poly[size_t(ia)], b = poly[size_t(ib)], c = poly[size_t(ic)];
      if (Cross(a, b, c) <= 1e-9f) continue;  // reflex or flat corner
      bool empty = true;
      for (size_t k = 0; k < m && empty; ++k) {
        const int j = v[k];
        // The triangle's own corners lie on its border and would count as inside, so they are
        // skipped by index.
        if (j == ia || j == ib || j == ic) continue;
        if (InTriangle(poly[size_t(j)], a, b, c)) empty = false;
      }
      if (!empty) continue;
      out.insert(out.end(), {ia, ib, ic});
      v.erase(v.begin() + long(i));
      clipped = true;
      // The size m and the neighbours are out of date after the erase, so the search starts again
      // from the first corner.
      break;
    }
    if (!clipped) {
      // Degenerate remainder (collinear points): drop the flattest corner and go on.
      size_t flattest = 0;
      float best = 1e30f;
      for (size_t i = 0; i < m; ++i) {
        const float cr = std::fabs(Cross(poly[size_t(v[(i + m - 1) % m])], poly[size_t(v[i])],
                                         poly[size_t(v[(i + 1) % m])]));
        if (cr < best) {
          best = cr;
          flattest = i;
        }
      }
      // Removing one corner without emitting a triangle guarantees that each pass shortens the
      // list, so the loop ends even for outlines that have no valid ear.
      v.erase(v.begin() + long(flattest));
    }
  }
  out.insert(out.end(), {v[0], v[1], v[2]});
  return out;
}

// Writes each part as a closed slab: a front and a back face from the same triangles, and two
// triangles per outline edge for the wall. Parts are not merged, so overlapping ones keep their
// inner faces. Zone and kind do not appear in the text.
std::string ModelObj(const WeaponModel& model) {
  std::string obj;
  char line[160];
  auto emit = [&](const char* fmt, auto... args) {
    // The buffer is reused for each line, and snprintf cuts off longer text instead of writing
    // past its end.
    std::snprintf(line, sizeof line, fmt, args...);
    obj += line;
  };
  obj += "# tarnhold-cases weapon model, generated\n";
  emit("o %s\n", model.name.c_str());
  int vCount = 0, tCount = 0, nCount = 0;
  // Maps a position to 0..1 across the texture rectangle. On a model spanning x from -0.515 to
  // 0.505, x = 0 gives 0.515 / 1.02, about 0.505.
  auto uv = [&](Vec2 p) -> Vec2 {
    return {Clamp01((p.x - model.u0) / (model.u1 - model.u0)),
            Clamp01((p.y - model.v0) / (model.v1 - model.v0))};
  };
  for (const Part& part : model.parts) {
    const Contour c = Normalised(part.outline);
    // An outline that collapses to fewer than three points has no area. Skipping it before
    // anything is written keeps the counters in step.
    if (c.size() < 3) continue;
    const std::vector<int> tris = Triangulate(c);
    const float d = part.depth;
    const int n = int(c.size());
    // Front (z = -d, facing -Z) and back (z = +d) faces share the planar texture coordinates.
    const int front = vCount + 1;
    for (Vec2 p : c) emit("v %.5f %.5f %.5f\n", p.x, p.y, -d);
    const int back = front + n;
    for (Vec2 p : c) emit("v %.5f %.5f %.5f\n", p.x, p.y, d);
    vCount += 2 * n;
    const int tBase = tCount + 1;
    for (Vec2 p : c) {
      const Vec2 t = uv(p);
      emit("vt %.5f %.5f\n", t.x, t.y);
    }
    // Only n coordinates are added for 2n vertices, since front and back use the same ones. The
    // image is therefore mirrored on one side relative to the other.
    tCount += n;
    obj += "vn 0 0 -1\nvn 0 0 1\n";
    const int nFront = nCount + 1, nBack = nCount + 2;
    nCount += 2;
    for (size_t i = 0; i < tris.size(); i += 3) {
      const int a = tris[i], b = tris[i + 1], cc = tris[i + 2];
      // Counter-clockwise around the outward normal: reversed on the -Z face.
      emit("f %d/%d/%d %d/%d/%d %d/%d/%d\n", front + a, tBase + a, nFront, front + cc, tBase + cc,
           nFront, front + b, tBase + b, nFront);
      emit("f %d/%d/%d %d/%d/%d %d/%d/%d\n", back + a, tBase + a, nBack, back + b, tBase + b, nBack,
           back + cc, tBase + cc, nBack);
    }
    for (int i = 0; i < n; ++i) {
      const int j = (i + 1) % n;
      const float dx = c[size_t(j)].x - c[size_t(i)].x, dy = c[size_t(j)].y - c[size_t(i)].y;
      const float len = std::sqrt(dx * dx + dy * dy);
      if (len <= 0) continue;
      // On a counter-clockwise outline the outside is to the right of the direction of travel. A
      // bottom edge running along +x has dx = 1, dy = 0 and gets the normal (0, -1), pointing down
      // and out.
      emit("vn %.5f %.5f 0\n", dy / len, -dx / len);
      // Counted only after its line is written, so nCount is now the index of this wall's normal.
      // An edge skipped above writes no normal and must not be counted.
      ++nCount;
      const int fi = front + i, fj = front + j, bi = back + i, bj = back + j;
      // The front and back corners of a wall share a texture coordinate, so the colour at the
      // outline is drawn straight across the thickness.
      emit("f %d/%d/%d %d/%d/%d %d/%d/%d\n", fi, tBase + i, nCount, fj, tBase + j, nCount, bj,
           tBase + j, nCount);
      emit("f %d/%d/%d %d/%d/%d %d/%d/%d\n", fi, tBase + i, nCount, bj, tBase + j, nCount, bi,
           tBase + i, nCount);
    }
  }
  return obj;
}

}  // namespace assetgen
