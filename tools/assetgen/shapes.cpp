// Shape builders and the emblem library. Every emblem is a few flat layers in unit space; the
// painters colour the layers from a style's three colours plus dark and light inks.
#include "shapes.h"

#include <cmath>
#include <functional>
#include <map>

namespace assetgen {

namespace {
constexpr float kPi = 3.14159265f;
float Rad(float deg) {
  return deg * kPi / 180.0f;
}
}  // namespace

Contour RectC(float x0, float y0, float x1, float y1) {
  return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// The radius is clamped to half the shorter side, so a request that is too large gives a pill
// shape instead of corners that cross. Each corner is an arc of seg + 1 points, and the straight
// sides are simply the gaps between one arc's last point and the next arc's first. seg must be at
// least 1, because it is a divisor.
Contour RoundRectC(float x0, float y0, float x1, float y1, float r, int seg) {
  r = std::min(r, std::min((x1 - x0) / 2, (y1 - y0) / 2));
  Contour c;
  // Centres and start angles are paired by index and must stay in the same order. Corner 0 sweeps
  // -90 to 0 degrees around (x1 - r, y0 + r), ending where corner 1 takes over at 0 degrees, so
  // the outline goes round once without crossing itself.
  const Vec2 centres[4] = {{x1 - r, y0 + r}, {x1 - r, y1 - r}, {x0 + r, y1 - r}, {x0 + r, y0 + r}};
  const float start[4] = {-90, 0, 90, 180};
  for (int k = 0; k < 4; ++k)
    for (int i = 0; i <= seg; ++i) {
      const float a = Rad(start[k] + 90.0f * float(i) / float(seg));
      c.push_back({centres[k].x + r * std::cos(a), centres[k].y + r * std::sin(a)});
    }
  return c;
}

Contour EllipseC(float cx, float cy, float rx, float ry, int seg) {
  Contour c;
  // Stops before seg so that the point at angle 0 is not repeated at the end; the outline is left
  // open, as in RectC.
  for (int i = 0; i < seg; ++i) {
    const float a = 2 * kPi * float(i) / float(seg);
    c.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
  }
  return c;
}

// Walks 2 * points vertices at equal angles, alternating outer and inner radius, with the first
// tip at rot degrees. With points = 5 the step is 36 degrees, so tips fall at rot, rot + 72 and so
// on.
Contour StarC(float cx, float cy, int points, float outer, float inner, float rot) {
  Contour c;
  for (int i = 0; i < points * 2; ++i) {
    const float a = Rad(rot) + kPi * float(i) / float(points);
    const float r = (i % 2) ? inner : outer;
    c.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  return c;
}

Contour PolyC(std::initializer_list<Vec2> pts) {
  return Contour(pts);
}

// Angles are in degrees. The outer edge runs from a0 to a1 and the inner edge comes back from a1
// to a0, which makes the band one closed outline. Running both edges the same way would make the
// outline cross itself.
Contour ArcBandC(float cx, float cy, float r0, float r1, float a0, float a1, int seg) {
  Contour c;
  for (int i = 0; i <= seg; ++i) {
    const float a = Rad(a0 + (a1 - a0) * float(i) / float(seg));
    c.push_back({cx + r1 * std::cos(a), cy + r1 * std::sin(a)});
  }
  for (int i = seg; i >= 0; --i) {
    const float a = Rad(a0 + (a1 - a0) * float(i) / float(seg));
    c.push_back({cx + r0 * std::cos(a), cy + r0 * std::sin(a)});
  }
  return c;
}

// Builds a separate rectangle for each segment rather than one outline. For (0,0) to (1,0) with
// width 0.2, h is 0.1 and the quad spans x from -0.1 to 1.1 and y from -0.1 to 0.1, so the free
// ends of a line also stick out by half the width. Fewer than two points give an empty result.
std::vector<Shape> Stroke(const std::vector<Vec2>& pts, float width) {
  std::vector<Shape> out;
  const float h = width / 2;
  // Written as i + 1 < size because size() - 1 would wrap round to a huge value for an empty list.
  for (size_t i = 0; i + 1 < pts.size(); ++i) {
    const Vec2 a = pts[i], b = pts[i + 1];
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float len = std::sqrt(dx * dx + dy * dy);
    // Repeated points have no direction, and the division by len below would yield NaN
    // coordinates.
    if (len <= 0) continue;
    // Extending each quad by half the width closes the joints between segments.
    const float ux = dx / len * h, uy = dy / len * h;
    // The segment's direction turned by a quarter and already scaled to half the width, so adding
    // and subtracting it gives the two long sides.
    const Vec2 n{-uy, ux};
    const Vec2 a2{a.x - ux, a.y - uy}, b2{b.x + ux, b.y + uy};
    out.push_back(One({a2 + n, b2 + n, b2 - n, a2 - n}));
  }
  return out;
}

Contour Transformed(const Contour& c, const Affine& m) {
  Contour out = c;
  for (Vec2& p : out) p = m.Apply(p);
  return out;
}

// r0 is the hole's radius and r1 the outer one. Both circles come from EllipseC and run the same
// way round, so the direction of a contour does not tell the hole from the rim.
Shape RingS(float cx, float cy, float r0, float r1, int seg) {
  return Shape{EllipseC(cx, cy, r1, r1, seg), EllipseC(cx, cy, r0, r0, seg)};
}

// ---------------------------------------------------------------------------------- emblems
namespace {

Shape C(float x, float y, float r) {
  return One(EllipseC(x, y, r, r));
}
// The ellipse is built around the origin, not at (x, y), so that it can be turned about its own
// centre before being moved into place.
Shape E(float x, float y, float rx, float ry, float rotDeg = 0) {
  Contour c = EllipseC(0, 0, rx, ry);
  return One(Transformed(c, Affine::Translate(x, y) * Affine::Rotate(rotDeg)));
}
Shape R(float x0, float y0, float x1, float y1) {
  return One(RectC(x0, y0, x1, y1));
}
Shape RR(float x0, float y0, float x1, float y1, float r) {
  return One(RoundRectC(x0, y0, x1, y1, r));
}
Shape P(std::initializer_list<Vec2> pts) {
  return One(PolyC(pts));
}

EmblemLayer L(int ink, std::vector<Shape> shapes) {
  return {std::move(shapes), ink};
}
void Append(std::vector<Shape>& to, const std::vector<Shape>& more) {
  to.insert(to.end(), more.begin(), more.end());
}

// Sets the conventions the other emblems share: coordinates lie roughly within -1 to 1 with y
// pointing up (the tip here is at 0.95), and layers are listed from back to front, because
// DrawEmblem fills them in that order.
Emblem Flame() {
  return {L(kInkBase, {P({{0.0f, -0.92f},
                          {0.42f, -0.8f},
                          {0.68f, -0.5f},
                          {0.72f, -0.1f},
                          {0.55f, 0.3f},
                          {0.62f, 0.66f},
                          {0.35f, 0.42f},
                          {0.18f, 0.95f},
                          {-0.06f, 0.55f},
                          {-0.3f, 0.78f},
                          {-0.36f, 0.36f},
                          {-0.62f, 0.2f},
                          {-0.72f, -0.2f},
                          {-0.62f, -0.58f},
                          {-0.38f, -0.82f}})}),
          L(kInkSecond, {P({{0.0f, -0.86f},
                            {0.3f, -0.74f},
                            {0.46f, -0.46f},
                            {0.42f, -0.1f},
                            {0.26f, 0.2f},
                            {0.1f, 0.52f},
                            {-0.04f, 0.16f},
                            {-0.26f, 0.26f},
                            {-0.44f, -0.1f},
                            {-0.46f, -0.46f},
                            {-0.3f, -0.74f}})}),
          L(kInkAccent, {E(0, -0.52f, 0.22f, 0.3f)})};
}

Emblem Wave() {
  Emblem e;
  const int inks[3] = {kInkBase, kInkSecond, kInkAccent};
  for (int k = 0; k < 3; ++k) {
    Contour c;
    // The bands start at heights 0.45, 0.03 and -0.39. The 0.42 spacing leaves room for the 0.22
    // band depth plus the swing of the sines, so neighbouring bands do not touch.
    const float off = 0.45f - 0.42f * float(k);
    for (int i = 0; i <= 24; ++i) {
      const float x = -0.9f + 1.8f * float(i) / 24;
      c.push_back({x, off + 0.16f * std::sin(kPi * x * 1.6f + float(k) * 1.3f)});
    }
    for (int i = 24; i >= 0; --i) {
      const float x = -0.9f + 1.8f * float(i) / 24;
      // The lower edge is the same sine shifted by 0.4 radians, so the band's thickness varies
      // between about 0.16 and 0.28 instead of staying constant.
      c.push_back({x, off - 0.22f + 0.16f * std::sin(kPi * x * 1.6f + float(k) * 1.3f + 0.4f)});
    }
    e.push_back(L(inks[k], {One(c)}));
  }
  return e;
}

Emblem Snowflake() {
  std::vector<Shape> arms;
  for (int k = 0; k < 6; ++k) {
    const float a = Rad(90.0f + 60.0f * float(k));
    const Vec2 dir{std::cos(a), std::sin(a)};
    Append(arms, Stroke({{0, 0}, dir * 0.92f}, 0.14f));
    // Each arm carries two pairs of twigs at 45 degrees to it. Their length, 0.3 - 0.15t, shrinks
    // towards the tip: about 0.23 at t = 0.45 and 0.195 at t = 0.7.
    for (float t : {0.45f, 0.7f}) {
      const Vec2 base = dir * t;
      for (float s : {-1.0f, 1.0f}) {
        const float b = a + s * Rad(45);
        Append(arms,
               Stroke({base, base + Vec2{std::cos(b), std::sin(b)} * (0.3f - t * 0.15f)}, 0.1f));
      }
    }
  }
  return {L(kInkBase, arms), L(kInkAccent, {One(StarC(0, 0, 6, 0.24f, 0.16f))})};
}

Emblem Chip() {
  std::vector<Shape> pins;
  for (int i = 0; i < 4; ++i) {
    // Pin centres fall at -0.45, -0.15, 0.15 and 0.45 along each side. The pins start at 0.6 while
    // the body reaches 0.66, and the body is drawn after them, so their inner ends are hidden.
    const float t = -0.45f + 0.3f * float(i);
    pins.push_back(R(t - 0.06f, 0.6f, t + 0.06f, 0.9f));
    pins.push_back(R(t - 0.06f, -0.9f, t + 0.06f, -0.6f));
    pins.push_back(R(0.6f, t - 0.06f, 0.9f, t + 0.06f));
    pins.push_back(R(-0.9f, t - 0.06f, -0.6f, t + 0.06f));
  }
  return {L(kInkSecond, pins), L(kInkBase, {RR(-0.66f, -0.66f, 0.66f, 0.66f, 0.12f)}),
          L(kInkAccent, {RR(-0.36f, -0.36f, 0.36f, 0.36f, 0.06f)}),
          L(kInkDark, {C(-0.2f, 0.2f, 0.07f)})};
}

Emblem Leaf() {
  Contour c;
  for (int i = 0; i <= 20; ++i) {
    const float t = float(i) / 20;
    // The sine is zero at both ends, so the upper bulge of 0.55 and the lower one of 0.35 meet in
    // points at x = -0.8 and 0.8.
    c.push_back({-0.8f + 1.6f * t, 0.55f * std::sin(kPi * t)});
  }
  for (int i = 20; i >= 0; --i) {
    const float t = float(i) / 20;
    c.push_back({-0.8f + 1.6f * t, -0.35f * std::sin(kPi * t)});
  }
  Contour leaf = Transformed(c, Affine::Rotate(35));
  // The veins are written directly in rotated coordinates and do not pass through the Rotate(35)
  // applied to the blade. A change to that angle has to be matched here by hand.
  std::vector<Shape> veins = Stroke({{-0.85f, -0.7f}, {0.62f, 0.5f}}, 0.07f);
  for (int i = 1; i < 4; ++i) {
    const float t = -0.5f + 0.3f * float(i);
    // Keeps the start of each side vein close to the midrib, whose slope is 1.2 / 1.47, or about
    // 0.82.
    const Vec2 b{t, t * 0.8f - 0.05f};
    Append(veins, Stroke({b, b + Vec2{-0.12f, 0.3f}}, 0.05f));
    Append(veins, Stroke({b, b + Vec2{0.28f, -0.1f}}, 0.05f));
  }
  return {L(kInkBase, {One(leaf)}), L(kInkSecond, veins)};
}

Emblem Sun() {
  std::vector<Shape> rays;
  for (int k = 0; k < 12; ++k) {
    const float a = Rad(30.0f * float(k));
    // Half the angular width of a ray. The base corners sit at the disc's radius of 0.55 and the
    // edge between them dips just inside it, so the disc drawn afterwards covers the join.
    const float w = Rad(9);
    rays.push_back(P({{0.55f * std::cos(a - w), 0.55f * std::sin(a - w)},
                      {0.95f * std::cos(a), 0.95f * std::sin(a)},
                      {0.55f * std::cos(a + w), 0.55f * std::sin(a + w)}}));
  }
  return {L(kInkSecond, rays), L(kInkBase, {C(0, 0, 0.55f)}), L(kInkAccent, {C(0, 0, 0.36f)})};
}

Emblem Planet() {
  // Both contours get the same rotation, which keeps the hole aligned with the rim. The band is
  // 0.23 wide at its far ends and 0.12 across the middle, which makes the ring look tilted.
  Shape ring{Transformed(EllipseC(0, 0, 0.95f, 0.28f), Affine::Rotate(-18)),
             Transformed(EllipseC(0, 0, 0.72f, 0.16f), Affine::Rotate(-18))};
  return {L(kInkBase, {C(0, 0, 0.55f)}), L(kInkSecond, {ring}),
          L(kInkAccent, {C(0.62f, 0.62f, 0.12f)}),
          L(kInkLight, {E(-0.2f, 0.22f, 0.14f, 0.08f, 30)})};
}

Emblem Crown() {
  return {L(kInkBase, {P({{-0.8f, -0.45f},
                          {-0.9f, 0.45f},
                          {-0.45f, 0.05f},
                          {0.0f, 0.7f},
                          {0.45f, 0.05f},
                          {0.9f, 0.45f},
                          {0.8f, -0.45f}})}),
          L(kInkSecond, {R(-0.82f, -0.7f, 0.82f, -0.42f)}),
          L(kInkAccent, {C(-0.9f, 0.5f, 0.1f), C(0, 0.76f, 0.11f), C(0.9f, 0.5f, 0.1f),
                         C(0, -0.56f, 0.09f), C(-0.45f, -0.56f, 0.07f), C(0.45f, -0.56f, 0.07f)})};
}

Emblem Bolt() {
  return {L(kInkBase, {P({{0.2f, 0.95f},
                          {-0.55f, -0.1f},
                          {-0.05f, -0.1f},
                          {-0.25f, -0.95f},
                          {0.6f, 0.15f},
                          {0.08f, 0.15f},
                          {0.35f, 0.95f}})}),
          L(kInkAccent, {One(StarC(0.62f, 0.62f, 4, 0.2f, 0.06f)),
                         One(StarC(-0.6f, -0.55f, 4, 0.14f, 0.04f))})};
}

Emblem Diamond() {
  // The full outline goes down first and the later layers recolour parts of it. The second ink
  // covers everything below y = 0.25, so the base colour remains only in the upper band.
  return {L(kInkBase,
            {P({{-0.85f, 0.25f}, {-0.45f, 0.7f}, {0.45f, 0.7f}, {0.85f, 0.25f}, {0.0f, -0.85f}})}),
          L(kInkSecond, {P({{-0.85f, 0.25f}, {0.85f, 0.25f}, {0.0f, -0.85f}})}),
          L(kInkAccent, {P({{-0.45f, 0.7f}, {-0.15f, 0.25f}, {0.15f, 0.25f}, {0.45f, 0.7f}})}),
          L(kInkLight, {P({{-0.3f, 0.6f}, {-0.15f, 0.6f}, {-0.42f, 0.3f}, {-0.55f, 0.3f}})})};
}

Emblem Moon() {
  EmblemLayer moon = L(kInkBase, {C(0, 0, 0.82f)});
  Emblem e{moon};
  // The crescent is cut by a second disc: a layer with ink kInkCut subtracts from the one before.
  e.push_back(L(kInkCut, {C(0.38f, 0.22f, 0.7f)}));
  // The stars must come after the cut. Placed between the disc and the cut, they would be carved
  // in place of the disc, which would then stay full.
  e.push_back(L(kInkAccent, {One(StarC(0.5f, 0.35f, 5, 0.18f, 0.08f)),
                             One(StarC(0.75f, -0.35f, 4, 0.1f, 0.03f))}));
  return e;
}

Emblem Gear() {
  Contour teeth;
  for (int i = 0; i < 40; ++i) {
    const float a = 2 * kPi * float(i) / 40;
    // Points go in pairs, two at radius 0.72 and then two at 0.92, so a tooth takes four points
    // and 40 points give ten teeth. Each flat and each flank spans 9 degrees.
    const int phase = (i / 2) % 2;
    const float r = phase ? 0.92f : 0.72f;
    teeth.push_back({r * std::cos(a), r * std::sin(a)});
  }
  return {L(kInkBase, {Shape{teeth, EllipseC(0, 0, 0.3f, 0.3f)}}),
          L(kInkAccent, {RingS(0, 0, 0.3f, 0.45f)})};
}

Emblem Skull() {
  // These are the dark lines between the teeth: four bars 0.04 wide, centred at x = -0.27, -0.09,
  // 0.09 and 0.27, drawn over the jaw.
  std::vector<Shape> teeth;
  for (int i = 0; i < 4; ++i) {
    const float x = -0.27f + 0.18f * float(i);
    teeth.push_back(R(x - 0.02f, -0.78f, x + 0.02f, -0.5f));
  }
  return {L(kInkBase, {E(0, 0.15f, 0.72f, 0.68f), RR(-0.42f, -0.82f, 0.42f, -0.3f, 0.12f)}),
          L(kInkDark, {E(-0.3f, 0.1f, 0.2f, 0.22f), E(0.3f, 0.1f, 0.2f, 0.22f),
                       P({{0, -0.1f}, {-0.1f, -0.3f}, {0.1f, -0.3f}})}),
          L(kInkDark, teeth), L(kInkAccent, {C(-0.3f, 0.1f, 0.06f), C(0.3f, 0.1f, 0.06f)})};
}

Emblem Key() {
  // The shaft starts at x = -0.2, inside the ring's band, so it joins the ring without showing in
  // the hole. The accent dot is smaller than the hole and leaves a gap of 0.1 around it.
  return {L(kInkBase, {RingS(-0.5f, 0.35f, 0.22f, 0.45f), R(-0.2f, 0.22f, 0.9f, 0.4f),
                       R(0.5f, -0.1f, 0.62f, 0.25f), R(0.72f, 0.0f, 0.86f, 0.25f)}),
          L(kInkAccent, {C(-0.5f, 0.35f, 0.12f)})};
}

Emblem ShieldE() {
  return {L(kInkBase, {P({{-0.75f, 0.8f},
                          {0.75f, 0.8f},
                          {0.72f, 0.0f},
                          {0.45f, -0.55f},
                          {0.0f, -0.92f},
                          {-0.45f, -0.55f},
                          {-0.72f, 0.0f}})}),
          L(kInkSecond, {P({{-0.55f, 0.62f},
                            {0.55f, 0.62f},
                            {0.53f, 0.0f},
                            {0.32f, -0.42f},
                            {0.0f, -0.7f},
                            {-0.32f, -0.42f},
                            {-0.53f, 0.0f}})}),
          L(kInkAccent, {P({{-0.35f, 0.2f},
                            {0.0f, -0.15f},
                            {0.35f, 0.2f},
                            {0.35f, 0.0f},
                            {0.0f, -0.35f},
                            {-0.35f, 0.0f}})})};
}

// Samples the well-known parametric heart curve. Dividing by 17.5 brings its half width of 16 to
// about 0.91, and the 0.1 shift puts the notch near y = 0.39 and the bottom tip near -0.87.
Emblem Heart() {
  Contour c;
  for (int i = 0; i < 48; ++i) {
    const float t = 2 * kPi * float(i) / 48;
    const float s = std::sin(t);
    c.push_back(
        {16 * s * s * s / 17.5f,
         (13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t)) / 17.5f +
             0.1f});
  }
  return {L(kInkBase, {One(c)}), L(kInkLight, {E(-0.38f, 0.38f, 0.16f, 0.1f, 40)})};
}

Emblem StarE() {
  return {L(kInkBase, {One(StarC(0, 0, 5, 0.95f, 0.42f))}),
          L(kInkSecond, {One(StarC(0, 0, 5, 0.55f, 0.24f))}), L(kInkAccent, {C(0, 0, 0.12f)})};
}

Emblem Laurel() {
  std::vector<Shape> leaves;
  for (int side = -1; side <= 1; side += 2)
    for (int i = 0; i < 6; ++i) {
      // Leaves sit at -100, -72, -44, -16, 12 and 40 degrees on the right-hand branch. The first
      // is slightly past the bottom, so the two branches cross there.
      const float a = Rad(-100.0f + 28.0f * float(i));
      const float x = float(side) * 0.72f * std::cos(a), y = 0.72f * std::sin(a);
      // Follows the circle's tangent, and the next line adds a 35 degree lean. Every term changes
      // sign with side, which makes the left branch an exact mirror image of the right.
      const float rot = float(side) * (float(i) * 28.0f - 100.0f) + (side > 0 ? 90.0f : -90.0f);
      leaves.push_back(E(x, y, 0.2f, 0.09f, rot + (side > 0 ? 35.0f : -35.0f)));
    }
  return {L(kInkBase, leaves), L(kInkAccent, {One(StarC(0, 0.02f, 5, 0.36f, 0.16f))})};
}

Emblem Eye() {
  Contour c;
  for (int i = 0; i <= 20; ++i) {
    const float t = float(i) / 20;
    c.push_back({-0.95f + 1.9f * t, 0.55f * std::sin(kPi * t)});
  }
  // Runs from 19 down to 1 because the first loop has already added both corners of the eye.
  for (int i = 19; i > 0; --i) {
    const float t = float(i) / 20;
    c.push_back({-0.95f + 1.9f * t, -0.55f * std::sin(kPi * t)});
  }
  return {L(kInkLight, {One(c)}), L(kInkBase, {C(0, 0, 0.42f)}), L(kInkDark, {C(0, 0, 0.2f)}),
          L(kInkLight, {C(0.12f, 0.12f, 0.07f)})};
}

Emblem Clover() {
  return {
      L(kInkBase, {C(0, 0.42f, 0.3f), C(0.42f, 0, 0.3f), C(0, -0.42f, 0.3f), C(-0.42f, 0, 0.3f)}),
      L(kInkSecond, Stroke({{0.1f, -0.2f}, {0.4f, -0.6f}, {0.55f, -0.9f}}, 0.1f)),
      L(kInkAccent, {C(0, 0, 0.16f)})};
}

Emblem Anchor() {
  // The arc from 200 to 340 degrees passes through 270, so it bows downwards. All parts share one
  // layer and therefore one colour.
  std::vector<Shape> s{RingS(0, 0.7f, 0.1f, 0.2f),
                       R(-0.07f, -0.7f, 0.07f, 0.52f),
                       R(-0.42f, 0.25f, 0.42f, 0.37f),
                       One(ArcBandC(0, -0.2f, 0.55f, 0.68f, 200, 340)),
                       P({{-0.75f, -0.25f}, {-0.5f, -0.35f}, {-0.72f, -0.5f}}),
                       P({{0.75f, -0.25f}, {0.5f, -0.35f}, {0.72f, -0.5f}})};
  return {L(kInkBase, s)};
}

Emblem Paw() {
  return {L(kInkBase, {E(0, -0.3f, 0.45f, 0.38f), E(-0.55f, 0.15f, 0.16f, 0.22f, 20),
                       E(-0.2f, 0.5f, 0.16f, 0.22f, 8), E(0.2f, 0.5f, 0.16f, 0.22f, -8),
                       E(0.55f, 0.15f, 0.16f, 0.22f, -20)}),
          L(kInkSecond, {E(0, -0.34f, 0.22f, 0.16f)})};
}

Emblem Ghost() {
  Contour c;
  // The outline goes over the dome from right to left, down the left side, then along the hem back
  // to the right. The edge that closes it, from (0.62, -0.8) up to (0.62, 0.2), forms the right
  // side.
  for (int i = 0; i <= 16; ++i) {
    const float a = kPi * float(i) / 16;
    c.push_back({0.62f * std::cos(a), 0.2f + 0.62f * std::sin(a)});
  }
  c.push_back({-0.62f, -0.8f});
  for (int i = 1; i <= 6; ++i) {
    const float x = -0.62f + 1.24f * float(i) / 6;
    // Each of the six hem steps is about 0.207 wide, and 0.103 is half of that, so every step has
    // a flat part and a slope. Odd steps are raised to -0.6; the last is even and ends at the full
    // depth of -0.8.
    c.push_back({x - 0.103f, (i % 2) ? -0.6f : -0.8f});
    c.push_back({x, (i % 2) ? -0.6f : -0.8f});
  }
  return {L(kInkBase, {One(c)}),
          L(kInkDark, {E(-0.22f, 0.25f, 0.1f, 0.16f), E(0.22f, 0.25f, 0.1f, 0.16f)}),
          L(kInkSecond, {E(-0.38f, 0.0f, 0.1f, 0.06f), E(0.38f, 0.0f, 0.1f, 0.06f)})};
}

Emblem Mushroom() {
  Contour cap;
  for (int i = 0; i <= 24; ++i) {
    const float a = kPi * float(i) / 24;
    cap.push_back({0.9f * std::cos(a), -0.05f + 0.75f * std::sin(a)});
  }
  // The stem reaches y = 0 while the cap's flat edge is at -0.05. Drawing the stem first lets the
  // cap cover its top.
  return {L(kInkSecond, {RR(-0.28f, -0.9f, 0.28f, 0.0f, 0.12f)}), L(kInkBase, {One(cap)}),
          L(kInkLight, {C(-0.4f, 0.25f, 0.14f), C(0.1f, 0.5f, 0.12f), C(0.5f, 0.15f, 0.1f)})};
}

Emblem Rocket() {
  // The hull is drawn after the fins because their inner edges at x = 0.28 lie inside its half
  // width of 0.3. The accent disc over the larger dark one leaves a rim of 0.06.
  return {L(kInkAccent, {P({{-0.2f, -0.55f}, {0.2f, -0.55f}, {0.0f, -0.98f}})}),
          L(kInkSecond, {P({{-0.28f, -0.2f}, {-0.6f, -0.6f}, {-0.28f, -0.5f}}),
                         P({{0.28f, -0.2f}, {0.6f, -0.6f}, {0.28f, -0.5f}})}),
          L(kInkBase,
            {P({{0.0f, 0.95f}, {0.3f, 0.5f}, {0.3f, -0.55f}, {-0.3f, -0.55f}, {-0.3f, 0.5f}})}),
          L(kInkDark, {C(0, 0.2f, 0.15f)}), L(kInkAccent, {C(0, 0.2f, 0.09f)})};
}

Emblem Crosshair() {
  return {L(kInkBase, {RingS(0, 0, 0.6f, 0.74f), R(-0.06f, 0.35f, 0.06f, 0.98f),
                       R(-0.06f, -0.98f, 0.06f, -0.35f), R(0.35f, -0.06f, 0.98f, 0.06f),
                       R(-0.98f, -0.06f, -0.35f, 0.06f)}),
          L(kInkAccent, {C(0, 0, 0.12f)})};
}

Emblem Dice() {
  std::vector<Shape> pips;
  for (Vec2 p : {Vec2{-0.35f, 0.35f}, Vec2{0.35f, 0.35f}, Vec2{0, 0}, Vec2{-0.35f, -0.35f},
                 Vec2{0.35f, -0.35f}})
    pips.push_back(C(p.x, p.y, 0.12f));
  // The dark copy, shifted right and down by 0.06, is drawn first so that only its edge shows as a
  // shadow.
  return {L(kInkDark, {One(Transformed(RoundRectC(-0.7f, -0.7f, 0.7f, 0.7f, 0.2f),
                                       Affine::Translate(0.06f, -0.06f)))}),
          L(kInkBase, {RR(-0.7f, -0.7f, 0.7f, 0.7f, 0.2f)}), L(kInkSecond, pips)};
}

Emblem Owl() {
  return {
      L(kInkBase, {E(0, -0.15f, 0.62f, 0.78f), P({{-0.6f, 0.3f}, {-0.55f, 0.85f}, {-0.2f, 0.5f}}),
                   P({{0.6f, 0.3f}, {0.55f, 0.85f}, {0.2f, 0.5f}})}),
      L(kInkLight, {C(-0.26f, 0.2f, 0.22f), C(0.26f, 0.2f, 0.22f)}),
      L(kInkDark, {C(-0.26f, 0.2f, 0.1f), C(0.26f, 0.2f, 0.1f)}),
      L(kInkSecond,
        {P({{-0.1f, -0.05f}, {0.1f, -0.05f}, {0.0f, -0.25f}}), E(0, -0.55f, 0.35f, 0.22f)})};
}

Emblem Cactus() {
  // The trunk and both arms have a corner radius of half their width, which rounds their ends
  // completely. The plain rectangles join the arms to the trunk.
  return {L(kInkBase, {RR(-0.2f, -0.9f, 0.2f, 0.8f, 0.2f), RR(-0.65f, -0.1f, -0.35f, 0.5f, 0.15f),
                       R(-0.5f, -0.15f, 0.0f, 0.05f), RR(0.35f, -0.3f, 0.65f, 0.3f, 0.15f),
                       R(0.0f, -0.35f, 0.5f, -0.15f)}),
          L(kInkDark, Stroke({{0.0f, -0.8f}, {0.0f, 0.7f}}, 0.04f)),
          L(kInkSecond, {One(StarC(0, 0.82f, 5, 0.18f, 0.08f))})};
}

// Maps names to builder functions, so an emblem is built anew on each request. The table is a
// function-local static, which C++ initialises once even if several threads arrive together, and
// afterwards it is only read. std::less<> allows lookup by string_view without making a
// std::string.
const std::map<std::string, std::function<Emblem()>, std::less<>>& Library() {
  static const std::map<std::string, std::function<Emblem()>, std::less<>> lib = {
      {"flame", Flame},
      {"wave", Wave},
      {"snowflake", Snowflake},
      {"chip", Chip},
      {"leaf", Leaf},
      {"sun", Sun},
      {"planet", Planet},
      {"crown", Crown},
      {"bolt", Bolt},
      {"diamond", Diamond},
      {"moon", Moon},
      {"gear", Gear},
      {"skull", Skull},
      {"key", Key},
      {"shield", ShieldE},
      {"heart", Heart},
      {"star", StarE},
      {"laurel", Laurel},
      {"eye", Eye},
      {"clover", Clover},
      {"anchor", Anchor},
      {"paw", Paw},
      {"ghost", Ghost},
      {"mushroom", Mushroom},
      {"rocket", Rocket},
      {"crosshair", Crosshair},
      {"dice", Dice},
      {"owl", Owl},
      {"cactus", Cactus}};
  return lib;
}

}  // namespace

bool HasEmblem(std::string_view name) {
  return Library().count(name) > 0;
}

// An unknown name gives an emblem with no layers, which draws nothing and reports no error. Use
// HasEmblem first where a wrong name must be noticed. Names match exactly, including case.
Emblem MakeEmblem(std::string_view name) {
  auto it = Library().find(name);
  return it == Library().end() ? Emblem{} : it->second();
}

namespace {
Color InkColor(int ink, const Color colors[3]) {
  switch (ink) {
    case kInkBase:
      return colors[0];
    case kInkSecond:
      return colors[1];
    case kInkAccent:
      return colors[2];
    case kInkDark:
      return Hex("#101218");
    // Takes kInkLight and any unlisted value. Cut layers do not get this far, because
    // ForEachLayerMask skips them.
    default:
      return Hex("#F7F7F2");
  }
}

// Layers in order, each followed by the cut layers that carve it.
template <class Fn>
void ForEachLayerMask(int w, int h, const Emblem& e, const Affine& xf, Fn&& fn) {
  for (size_t i = 0; i < e.size(); ++i) {
    // A cut has no mask of its own and acts only through the layer before it, so a cut at the very
    // start of an emblem has no effect.
    if (e[i].ink == kInkCut) continue;
    Mask m(w, h);
    for (const Shape& s : e[i].shapes) Rasterize(m, s, xf);
    // Stops at the first layer that is not a cut. For the moon, i = 0 rasterizes the disc and
    // subtracts layer 1, i = 1 is skipped, and i = 2 draws the stars uncut.
    for (size_t j = i + 1; j < e.size() && e[j].ink == kInkCut; ++j)
      for (const Shape& s : e[j].shapes) Rasterize(m, s, xf, Combine::Subtract);
    // The mask is local to this iteration, so fn must use it at once and not keep a reference.
    fn(e[i], m);
  }
}
}  // namespace

// xf takes emblem units to canvas pixels. Each layer is filled over the earlier ones, and since a
// cut changes only its layer's mask, whatever is already on the canvas shows through the carved
// part.
void DrawEmblem(Canvas& canvas, const Emblem& e, const Affine& xf, const Color colors[3]) {
  ForEachLayerMask(canvas.width(), canvas.height(), e, xf,
                   [&](const EmblemLayer& layer, const Mask& m) {
                     canvas.Fill(m, InkColor(layer.ink, colors));
                   });
}

// Combines the layers into one silhouette, ignoring their inks. Taking the maximum keeps
// overlapping layers from adding up beyond full coverage. A cut carves only its own layer, so the
// moon's star still appears inside the carved area.
Mask EmblemMask(int w, int h, const Emblem& e, const Affine& xf) {
  Mask all(w, h);
  ForEachLayerMask(w, h, e, xf, [&](const EmblemLayer&, const Mask& m) {
    for (size_t i = 0; i < all.data().size(); ++i)
      all.data()[i] = std::max(all.data()[i], m.data()[i]);
  });
  return all;
}

}  // namespace assetgen
