// Weapon skin art: the pattern library, the surface field of one skin on its model (colour, height,
// metal, smoothness, grooves), the pictures lit from that field, the material textures, and the
// sticker, charm and fragment pictures.
//
// [SECTION] patterns
// [SECTION] the surface field
// [SECTION] pictures of a skin
// [SECTION] material textures
// [SECTION] stickers, charms and fragments
#include <algorithm>
#include <cmath>
#include <functional>

#include "noise.h"
#include "painters.h"
#include "shapes.h"

namespace assetgen {

// ---- [SECTION] patterns
namespace {

// Turns a style and a weapon model into pictures and textures through one shared set of texel
// fields. The SkinArt constructor evaluates Pattern at the texel centres, paints the model's parts
// over the result with LookOf, then cuts grooves where parts meet. The const methods after it read
// those finished fields: Render maps pixels back through model space to texels and lights them,
// while the texture methods copy, halve or differentiate them. Stickers, charms and fragments skip
// the fields and draw emblems or simple shapes straight onto a canvas from the style's colours.
constexpr float kPi = 3.14159265f;

struct PatternSample {
  // The colour is already mixed from the three style colours, so LookOf can use it directly;
  // accent repeats the weight of the third colour so that masks and glow can find it later.
  Color color;
  float height = 0;  // relief, 0..1
  float accent = 0;  // share of the accent colour, 0..1 (detail mask, glow of void finishes)
};

float Fract(float v) {
  return v - std::floor(v);
}

// Mixes the three style colours: t1 blends towards the second, t2 towards the accent.
PatternSample Tri(const SkinStyle& s, float t1, float t2, float h) {
  // The accent is mixed second, so t2 = 1 gives the pure third colour whatever t1 is. The same
  // clamped t2 is returned as the accent share, which ties the masks to what is visible.
  Color c = Mix(s.colors[0], s.colors[1], Clamp01(t1));
  c = Mix(c, s.colors[2], Clamp01(t2));
  return {c, h, Clamp01(t2)};
}

// Takes model coordinates, not texels, so a pattern keeps its size on the weapon if the texture
// resolution changes. The name picks a branch, and a name that matches none falls through to the
// "solid" code at the end.
PatternSample Pattern(const SkinStyle& s, float x, float y) {
  const float rad = s.angle * kPi / 180.0f;
  // A larger scale means fewer, bigger features: scale 1 gives 15 pattern units per model unit,
  // scale 3 gives 5. The floor of 0.3 caps the frequency at 50 and keeps a zero scale from
  // dividing by zero.
  const float f = 15.0f / std::max(0.3f, s.scale);
  // The seed also shifts the pattern, so branches that use no noise, such as stripes, still differ
  // between seeds. The remainders keep the shift below about 132 units, where floats still have
  // fine precision.
  const float ox = float(s.seed % 97) * 1.37f, oy = float(s.seed % 89) * 0.91f;
  const float px = (x * std::cos(rad) - y * std::sin(rad)) * f + ox;
  const float py = (x * std::sin(rad) + y * std::cos(rad)) * f + oy;
  const std::uint32_t seed = s.seed;
  const std::string& p = s.pattern;
  if (p == "camo") {
    const float n1 = Fbm(px * 0.55f, py * 0.55f, seed, 3),
                n2 = Fbm(px * 0.8f + 31, py * 0.8f, seed + 5, 3);
    const float t1 = Smooth(0.5f, 0.53f, n1), t2 = Smooth(0.58f, 0.61f, n2);
    return Tri(s, t1, t2, t1 * 0.3f + t2 * 0.6f);
  }
  if (p == "digital") {
    // Snapping the noise input to steps of 1/2.2 gives a whole square one noise value. The
    // thresholds are hard for the same reason: a soft one would give squares in-between colours.
    const float qx = std::floor(px * 2.2f) / 2.2f, qy = std::floor(py * 2.2f) / 2.2f;
    const float n1 = Fbm(qx * 0.5f, qy * 0.5f, seed, 3),
                n2 = Fbm(qx * 0.7f + 9, qy * 0.7f, seed + 3, 3);
    const float t1 = n1 > 0.5f ? 1.0f : 0.0f, t2 = n2 > 0.6f ? 1.0f : 0.0f;
    return Tri(s, t1, t2, t1 * 0.4f + t2 * 0.4f);
  }
  if (p == "stripes") {
    const float v = Fract(py * 0.45f);
    const float band = Smooth(0.47f, 0.5f, v) * (1 - Smooth(0.97f, 1.0f, v));
    // Distance to the nearer band border, at v = 0.5 or at the wrap from 1 to 0, which gets an
    // accent line. At v = 0.5 the edge is 0 and the line is full; at v = 0.75 it is 0.25 and there
    // is none.
    const float edge = std::min(std::fabs(v - 0.5f), std::min(v, 1 - v));
    return Tri(s, band, 1 - Smooth(0.02f, 0.035f, edge), band * 0.5f);
  }
  if (p == "tiger") {
    // Noise bends the straight stripes by up to three periods per unit of noise, and a second
    // noise varies their half-width w. With that noise at 0.5, w is 0.255, so a stripe fills about
    // half of its period.
    const float v = px * 0.5f + Fbm(px * 0.35f, py * 0.35f, seed, 3) * 3.0f;
    const float fv = Fract(v);
    const float w = 0.18f + 0.15f * Fbm(px * 0.4f + 5, py * 0.4f, seed + 1, 2);
    const float t = 1 - Smooth(w - 0.03f, w, std::fabs(fv - 0.5f) * 2 * 0.5f);
    return Tri(s, t, t * Smooth(0.6f, 0.9f, Fbm(px, py, seed + 2, 2)), t * 0.4f);
  }
  if (p == "hex") {
    // Nearest centre of a hexagonal lattice, and the distance to the cell's border.
    const float sx = px * 0.9f, sy = py * 0.9f;
    // Axial lattice coordinates; the third cube coordinate is -qx - qy, so the three sum to zero.
    const float qx = sx * 2.0f / 3.0f, qy = (-sx / 3.0f + std::sqrt(3.0f) / 3.0f * sy);
    float cx = std::round(qx), cz = std::round(-qx - qy), cy = std::round(qy);
    const float dx = std::fabs(cx - qx), dy = std::fabs(cy - qy), dz = std::fabs(cz + qx + qy);
    // Rounding the three coordinates separately can break the zero sum, so the one with the
    // largest error is rebuilt from the other two. For qx = qy = 0.4 they round to 0, 0 and -1; dy
    // = 0.4 beats dz = 0.2, so cy becomes 1. cz needs no repair because it is not read again.
    if (dx > dy && dx > dz)
      cx = -cy - cz;
    else if (dy > dz)
      cy = -cx - cz;
    const float hx = cx * 1.5f, hy = std::sqrt(3.0f) * (cy + cx / 2.0f);
    const float lx = std::fabs(sx - hx), ly = std::fabs(sy - hy);
    const float border = std::max(lx * 0.5f + ly * std::sqrt(3.0f) / 2.0f, lx);
    // Hashing the cell's coordinates gives the whole cell one value. Above 0.55 it takes the
    // second colour, and above 0.92 the accent covers that.
    const float r = Hash01(int(cx), int(cy), seed);
    const float edge = Smooth(0.86f, 0.9f, border);
    return Tri(s, r > 0.55f ? 1.0f : 0.0f, std::max(edge, r > 0.92f ? 1.0f : 0.0f), 1 - edge);
  }
  if (p == "waves") {
    const float v =
        py * 0.55f + 0.45f * std::sin(px * 0.8f + Fbm(px * 0.3f, py * 0.3f, seed, 2) * 3);
    const float fv = Fract(v);
    // The remainder is negative for negative v, so bands -1 and -2 are matched with 2 and 1 below.
    // That keeps the three-colour cycle unbroken across zero: floors -2, -1, 0, 1 give second,
    // accent, base, second.
    const int band = int(std::floor(v)) % 3;
    const float soft = Smooth(0.0f, 0.05f, fv) * (1 - Smooth(0.95f, 1.0f, fv));
    const float t1 = (band == 1 || band == -2) ? soft : 0.0f;
    const float t2 = (band == 2 || band == -1) ? soft : 0.0f;
    return Tri(s, t1, t2 * 0.85f, fv * 0.5f);
  }
  if (p == "marble") {
    const float n = Fbm(px * 0.35f, py * 0.35f, seed, 4);
    // Veins lie where the sine crosses zero, and the noise added to its phase makes them wander.
    const float v = std::sin(px * 0.6f + n * 9.0f);
    const float vein = 1 - Smooth(0.04f, 0.14f, std::fabs(v));
    return Tri(s, Smooth(0.35f, 0.75f, n), vein, n * 0.4f + vein * 0.3f);
  }
  if (p == "fade") {
    // Uses the unrotated x, so the fade runs along the model whatever the style's angle: x = -0.5
    // gives 0 and x = 0.5 gives 1 before the noise moves it by up to an eighth for noise between 0
    // and 1.
    const float t = Clamp01(x + 0.5f + (Fbm(px * 0.4f, py * 0.4f, seed, 2) - 0.5f) * 0.25f);
    const float t1 = Smooth(0.05f, 0.55f, t), t2 = Smooth(0.5f, 0.98f, t);
    return Tri(s, t1, t2, 0.1f);
  }
  if (p == "dots") {
    const float gx = px * 1.1f, gy = py * 1.1f;
    const float cx = std::floor(gx) + 0.5f, cy = std::floor(gy) + 0.5f;
    const float d = std::sqrt((gx - cx) * (gx - cx) + (gy - cy) * (gy - cy));
    // The noise is read at the cell's centre, so a dot has one radius throughout. Even with noise
    // at 1 the radius is 0.42, under the half cell of 0.5, so the dot is not cut off at the cell
    // border.
    const float r = 0.12f + 0.3f * Fbm(cx * 0.2f, cy * 0.2f, seed, 2);
    const float dot = 1 - Smooth(r - 0.04f, r, d);
    const bool accentDot = Hash01(int(std::floor(gx)), int(std::floor(gy)), seed) > 0.85f;
    return Tri(s, accentDot ? 0.0f : dot, accentDot ? dot : 0.0f, dot * 0.6f);
  }
  if (p == "circuit") {
    const float gx = px * 0.9f, gy = py * 0.9f;
    const int ix = int(std::floor(gx)), iy = int(std::floor(gy));
    const float fx = gx - float(ix), fy = gy - float(iy);
    // Three hash bits decide a cell on its own: bit 0 a horizontal trace, bit 1 a vertical one,
    // bit 2 a round pad. A hash ending in binary 101 gives a horizontal trace with a pad. Traces
    // span the cell through its middle, so those of neighbouring cells line up.
    const std::uint32_t h = Hash(ix, iy, seed);
    float trace = 0;
    if (h & 1) trace = std::max(trace, 1 - Smooth(0.05f, 0.08f, std::fabs(fy - 0.5f)));
    if (h & 2) trace = std::max(trace, 1 - Smooth(0.05f, 0.08f, std::fabs(fx - 0.5f)));
    const float pd = std::sqrt((fx - 0.5f) * (fx - 0.5f) + (fy - 0.5f) * (fy - 0.5f));
    const float pad = (h & 4) ? 1 - Smooth(0.12f, 0.16f, pd) : 0.0f;
    return Tri(s, trace, pad, trace * 0.5f + pad * 0.8f);
  }
  if (p == "scales") {
    const float gy = py * 0.9f;
    const float row = std::floor(gy);
    // Odd rows move by half a scale. For negative odd rows the remainder is -1, which still counts
    // as true, so the stagger holds on both sides of zero.
    const float gx = px * 0.9f + (int(row) % 2 ? 0.5f : 0.0f);
    // The centre sits on the row's border instead of its middle, so the arcs are cut off at the
    // next row and look like overlapping scales.
    const float cx = std::floor(gx) + 0.5f, cy = row;
    const float d = std::sqrt((gx - cx) * (gx - cx) + (gy - cy) * (gy - cy));
    const float t = Clamp01(d / 0.75f);
    const float rim = Smooth(0.82f, 0.92f, t) * (1 - Smooth(0.97f, 1.0f, t));
    return Tri(s, t, rim, 1 - t);
  }
  if (p == "splatter") {
    const float n = Fbm(px * 0.6f, py * 0.6f, seed, 4);
    const float blob = Smooth(0.6f, 0.63f, n);
    // Specks use cells a third of a pattern unit wide, and a cell has one only when its hash
    // exceeds 0.9. The radius of 0.22 keeps a speck inside its cell.
    const float gx = px * 3.0f, gy = py * 3.0f;
    const float hd = Hash01(int(std::floor(gx)), int(std::floor(gy)), seed + 9);
    const float cx = std::floor(gx) + 0.5f, cy = std::floor(gy) + 0.5f;
    const float d = std::sqrt((gx - cx) * (gx - cx) + (gy - cy) * (gy - cy));
    const float speck = hd > 0.9f ? 1 - Smooth(0.15f, 0.22f, d) : 0.0f;
    return Tri(s, blob, speck, blob * 0.5f + speck * 0.3f);
  }
  if (p == "check") {
    const float gx = px * 0.6f, gy = py * 0.6f;
    // Masking with 1 gives the parity for negative sums too, where a remainder could be -1 and
    // upset the colour weight.
    const int cell = (int(std::floor(gx)) + int(std::floor(gy))) & 1;
    const float ex = std::min(Fract(gx), 1 - Fract(gx)), ey = std::min(Fract(gy), 1 - Fract(gy));
    const float edge = 1 - Smooth(0.02f, 0.04f, std::min(ex, ey));
    return Tri(s, float(cell), edge, float(cell) * 0.4f);
  }
  if (p == "topo") {
    // Scaling the noise by 9 makes its whole part a height level and its fraction the place within
    // that level. The shade is flat per level, for example level 4 gives 4 / 8 * 1.4 - 0.2 = 0.5,
    // and the contour line runs where the fraction is 0.5.
    const float n = Fbm(px * 0.3f, py * 0.3f, seed, 4) * 9.0f;
    const float fv = Fract(n);
    const float line = 1 - Smooth(0.05f, 0.12f, std::fabs(fv - 0.5f));
    return Tri(s, Clamp01(std::floor(n) / 8.0f * 1.4f - 0.2f), line, n / 9.0f);
  }
  if (p == "voronoi") {
    const Cell c = Voronoi(px * 0.5f, py * 0.5f, seed);
    const float edge = 1 - Smooth(0.04f, 0.08f, c.f2 - c.f1);
    const float shade = float(c.id % 1000) / 1000.0f;
    return Tri(s, shade, edge, 1 - edge * 0.8f);
  }
  if (p == "flame") {
    const float n = Fbm(x * 6.0f + ox, y * 9.0f - oy, seed, 4);
    // Heat falls as y rises, and the noise makes the front ragged. With noise at 0.5, y = -0.2
    // gives 0.75, mostly accent, while y = 0.14 gives almost 0, the base colour. Raw x and y are
    // used, so angle and scale have no effect here.
    const float heat = Clamp01(0.75f - (y + 0.2f) * 2.2f + (n - 0.5f) * 1.6f);
    return Tri(s, Smooth(0.2f, 0.45f, heat), Smooth(0.55f, 0.8f, heat), heat * 0.6f);
  }
  // "solid": a quiet base with two pinstripes.
  const float n = Fbm(px * 0.4f, py * 0.4f, seed, 2);
  const float stripe =
      1 - Smooth(0.006f, 0.011f, std::min(std::fabs(y - 0.015f), std::fabs(y + 0.005f)));
  PatternSample out = Tri(s, 0.0f, stripe, 0.1f);
  out.color = Shade(out.color, 0.94f + 0.12f * n);
  return out;
}

}  // namespace

// This list has to be kept in step with the branches of Pattern by hand: a name missing there is
// drawn as "solid" without any error.
bool IsKnownPattern(std::string_view name) {
  static const char* const kNames[] = {
      "camo",    "digital", "stripes",  "tiger", "hex",  "waves",   "marble", "fade", "dots",
      "circuit", "scales",  "splatter", "check", "topo", "voronoi", "flame",  "solid"};
  for (const char* n : kNames)
    if (name == n) return true;
  return false;
}

// ---- [SECTION] the surface field
namespace {

struct ZoneLook {
  // The surface values that one part gives to a texel; the constructor blends them in by the
  // part's coverage.
  Color color;
  float metal = 0, smooth = 0, height = 0.5f;
};

bool IsFinish(const SkinStyle& s, const char* f) {
  return s.finish == f;
}

// The finish sets metal and smoothness for Skin, and gold and void also change some other zones; a
// finish not named here keeps the matte defaults. Only Skin and Blade show the pattern. x and y
// are model coordinates, needed for the gold ramp and the fine noise.
ZoneLook LookOf(Zone zone, const SkinStyle& s, const PatternSample& pat, float x, float y) {
  const bool gold = IsFinish(s, "gold"), voidf = IsFinish(s, "void");
  float skinMetal = 0.05f, skinSmooth = 0.25f;
  if (IsFinish(s, "satin")) skinMetal = 0.15f, skinSmooth = 0.45f;
  if (IsFinish(s, "gloss")) skinMetal = 0.3f, skinSmooth = 0.8f;
  if (gold) skinMetal = 0.75f, skinSmooth = 0.85f;
  if (voidf) skinMetal = 0.2f, skinSmooth = 0.6f;
  switch (zone) {
    case Zone::Skin:
      return {pat.color, skinMetal, skinSmooth, 0.5f + pat.height * 0.3f};
    case Zone::Metal: {
      // The gold ramp goes from dark at y = -0.2 to light at y = 0.2 and is clamped beyond that.
      Color base = gold ? Mix(Hex("#9c6f1c"), Hex("#f3d27a"), Clamp01(0.5f + y * 2.5f))
                        : (voidf ? Hex("#0b0f12") : Mix(Hex("#2b2f36"), s.colors[0], 0.12f));
      return {base, gold ? 0.95f : 0.85f, 0.6f, 0.55f};
    }
    case Zone::Grip: {
      const float st = ValueNoise(x * 180, y * 180, s.seed + 77);
      Color base = Mix(Hex("#1c1f24"), Darken(s.colors[0], 0.35f), 0.3f);
      return {Shade(base, 0.9f + 0.2f * st), 0.0f, 0.12f, 0.45f + 0.1f * st};
    }
    case Zone::Accent:
      return {s.colors[2], gold ? 0.9f : 0.4f, 0.7f, 0.6f};
    case Zone::Blade: {
      // The noise varies over forty times faster in y than in x, which stretches it into fine
      // lines along the blade.
      const float brush = ValueNoise(x * 6, y * 260, s.seed + 31);
      Color steel = Mix(Hex("#aab2bd"), Hex("#e4e8ee"), brush);
      return {Mix(pat.color, steel, 0.22f), 0.7f, 0.75f, 0.5f + pat.height * 0.2f};
    }
    case Zone::Edge:
      return {Hex("#eef2f6"), 0.95f, 0.9f, 0.4f};
  }
  return {pat.color, 0, 0, 0.5f};
}

}  // namespace

// Both the constructor and Render depend on this mapping, so fields are read back exactly where
// they were written. The inverse needs a model box with non-zero width and height.
Affine SkinArt::TexToModel() const {
  // Texel (px, py), row 0 at the top, to the model box [u0, u1] x [v0, v1] with v up.
  const float sx = (model_.u1 - model_.u0) / float(kTexture),
              sy = (model_.v1 - model_.v0) / float(kTexture);
  return {sx, 0, 0, -sy, model_.u0, model_.v1};
}

SkinArt::SkinArt(const WeaponModel& model, const SkinStyle& style) : model_(model), style_(style) {
  const Affine toModel = TexToModel();
  const Affine toTex = toModel.Inverse();
  std::vector<PatternSample> pat(size_t(kTexture) * kTexture);
  for (int y = 0; y < kTexture; ++y)
    for (int x = 0; x < kTexture; ++x) {
      // The half-texel offset samples at the texel's centre; Render adds the same offset for its
      // pixels.
      const Vec2 m = toModel.Apply({float(x) + 0.5f, float(y) + 0.5f});
      pat[size_t(y) * kTexture + size_t(x)] = Pattern(style_, m.x, m.y);
    }
  // Everything outside the parts carries the skin colour so filtering never bleeds black in.
  for (int y = 0; y < kTexture; ++y)
    for (int x = 0; x < kTexture; ++x) {
      const PatternSample& p = pat[size_t(y) * kTexture + size_t(x)];
      albedo_.Blend(x, y, WithAlpha(p.color, 1), 1);
      // The same formula as the Skin zone in LookOf, so the relief has no step between a skin
      // part's edge and the area around it.
      height_.ref(x, y) = 0.5f + p.height * 0.3f;
      accent_.ref(x, y) = p.accent;
    }
  // The topmost part under each texel (-1 for none): part borders become grooves below.
  std::vector<int> top(size_t(kTexture) * kTexture, -1);
  // The list order is the stacking order: a later part is blended over the earlier ones.
  for (size_t pi = 0; pi < model_.parts.size(); ++pi) {
    const Part& part = model_.parts[pi];
    const Mask m = ShapeMask(kTexture, kTexture, One(part.outline), toTex);
    for (int y = 0; y < kTexture; ++y)
      for (int x = 0; x < kTexture; ++x) {
        const float cov = m.at(x, y);
        if (cov <= 0) continue;
        // The soft rim of a part still blends its colour, but the part owns a texel only from half
        // coverage up, so a seam has one definite side for the groove pass.
        if (cov >= 0.5f) top[size_t(y) * kTexture + size_t(x)] = int(pi);
        const PatternSample& p = pat[size_t(y) * kTexture + size_t(x)];
        const Vec2 mp = toModel.Apply({float(x) + 0.5f, float(y) + 0.5f});
        const ZoneLook look = LookOf(part.zone, style_, p, mp.x, mp.y);
        albedo_.Blend(x, y, WithAlpha(look.color, 1), cov);
        height_.ref(x, y) = Lerp(height_.at(x, y), look.height, cov);
        metal_.ref(x, y) = Lerp(metal_.at(x, y), look.metal, cov);
        smooth_.ref(x, y) = Lerp(smooth_.at(x, y), look.smooth, cov);
        // Skin and blade keep the pattern's accent, accent parts count fully, and other zones pull
        // the value to 0, so grips and metal stay out of the detail mask and the void glow.
        const float acc = part.zone == Zone::Skin || part.zone == Zone::Blade ? p.accent
                          : part.zone == Zone::Accent                         ? 1.0f
                                                                              : 0.0f;
        accent_.ref(x, y) = Lerp(accent_.at(x, y), acc, cov);
      }
  }
  // A texel inside a part whose neighbour belongs to another part (or to none) lies on a seam.
  auto topAt = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= kTexture || y >= kTexture) return -1;
    return top[size_t(y) * kTexture + size_t(x)];
  };
  // Runs after all parts are painted, because a part added later could cover a seam. It tests the
  // finished ownership map, not the fields it changes, so the scan order does not matter.
  for (int y = 0; y < kTexture; ++y)
    for (int x = 0; x < kTexture; ++x) {
      const int here = topAt(x, y);
      if (here < 0) continue;
      float g = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          if ((dx || dy) && topAt(x + dx, y + dy) != here)
            g = std::max(g, (dx && dy) ? 0.6f : 1.0f);
      if (g <= 0) continue;
      Color& c = albedo_.at(x, y);
      c = Shade(c, 1 - 0.45f * g);
      c.a = 1;
      height_.ref(x, y) -= 0.35f * g;
      groove_.ref(x, y) = g;
    }
}

// ---- [SECTION] pictures of a skin
Canvas SkinArt::Render(int w, int h, const Affine& toPixels, bool halo, bool shadow) const {
  // The silhouette comes from the part outlines at the output resolution, so edges stay sharp
  // whatever the texture size. Shadow, halo, void glow and dark outline are all grown or blurred
  // from it and filled first, leaving just their outer rims visible around the body.
  Mask body(w, h);
  for (const Part& part : model_.parts) Rasterize(body, One(part.outline), toPixels);
  const Affine toModel = toPixels.Inverse();
  const Affine modelToTex = TexToModel().Inverse();
  const bool voidf = IsFinish(style_, "void");
  const bool glossy = IsFinish(style_, "gloss") || IsFinish(style_, "gold") || voidf;
  Canvas out(w, h);
  if (shadow) out.Fill(Shifted(Blur(body, 3), 3, 4), {0, 0, 0, 0.35f});
  if (halo) out.Fill(Blur(Dilate(body, 3), 2), {1, 1, 1, 0.35f});
  if (voidf) out.Fill(Blur(Dilate(body, 3), 3), WithAlpha(style_.colors[0], 0.7f));
  out.Fill(Dilate(body, 1.6f), {0.04f, 0.045f, 0.06f, 0.95f});
  const Mask soft = Blur(body, 1);
  const float ymin = model_.y0, ymax = model_.y1;
  out.Paint(body, [&](int x, int y) {
    const Vec2 m = toModel.Apply({float(x) + 0.5f, float(y) + 0.5f});
    const Vec2 t = modelToTex.Apply(m);
    Color c = albedo_.Sample(t.x, t.y);
    // Pixels on the silhouette's rim can have centres just outside the model box, so the indices
    // are clamped before the direct reads.
    const int tx = std::clamp(int(t.x), 0, kTexture - 1),
              ty = std::clamp(int(t.y), 0, kTexture - 1);
    const float metal = metal_.at(tx, ty), smooth = smooth_.at(tx, ty);
    const float yn = Clamp01((m.y - ymin) / (ymax - ymin));
    float light = 0.84f + 0.28f * yn;
    const float bevel = soft.at(x - 1, y - 1) - soft.at(x + 1, y + 1);
    c = Shade(c, light);
    if (bevel > 0)
      c = Lighten(c, bevel * (0.25f + 0.3f * smooth));
    else
      c = Darken(c, -bevel * 0.35f);
    // A soft specular band along the upper third, stronger on metal and glossy finishes.
    const float band = std::exp(-((yn - 0.72f) / 0.1f) * ((yn - 0.72f) / 0.1f));
    c = Lighten(c,
                band * (0.06f + 0.22f * smooth * (glossy ? 1.0f : 0.5f)) * (0.6f + 0.4f * metal));
    // Void skins glow where the pattern's accent is strong. The mix is applied after the lighting,
    // so shading does not darken the glow.
    if (voidf) {
      const float acc = accent_.at(tx, ty);
      c = Mix(c, style_.colors[0], Smooth(0.4f, 0.9f, acc) * 0.7f);
    }
    return WithAlpha(c, 1);
  });
  return out;
}

Canvas SkinArt::Sprite() const {
  return Render(256, 128, FitBox(model_.x0, model_.y0, model_.x1, model_.y1, 256, 128, 9), false,
                true);
}

Canvas SkinArt::Preview() const {
  return Render(256, 128, FitBox(model_.x0, model_.y0, model_.x1, model_.y1, 256, 128, 5), true,
                false);
}

Canvas SkinArt::Tilted(int size) const {
  // Tilted so the muzzle points up and to the right, fitted inside the square.
  const float cx = (model_.x0 + model_.x1) / 2, cy = (model_.y0 + model_.y1) / 2;
  // Scaling by the longer side makes it 82% of the square: about 210 pixels for size 256.
  const float len = std::max(model_.x1 - model_.x0, model_.y1 - model_.y0);
  const float s = float(size) * 0.82f / len;
  // Read from right to left: centre the model on the origin, scale it with y flipped to point
  // down, rotate, then move it slightly below the middle of the square.
  const Affine toPixels = Affine::Translate(float(size) / 2, float(size) * 0.515f) *
                          Affine::Rotate(-24) * Affine::Scale(s, -s) * Affine::Translate(-cx, -cy);
  return Render(size, size, toPixels, false, true);
}

Canvas SkinArt::RankPreview() const {
  Canvas out(256, 256);
  const Color glow = style_.colors[1];
  out.PaintAll([&](int x, int y) {
    const float dx = float(x) - 128, dy = float(y) - 128;
    const float r = std::sqrt(dx * dx + dy * dy) / 128;
    const float a = std::atan2(dy, dx);
    // A whole number of rays makes the cosine meet itself where the angle jumps from pi to -pi; a
    // fraction would leave a visible seam there.
    const float ray = 0.5f + 0.5f * std::cos(a * 12);
    // The opacity reaches 0 at radius 1, the middle of each side, and the clamp keeps the corners
    // beyond it empty.
    return WithAlpha(Lighten(glow, 0.2f), Clamp01(1 - r) * (0.55f + 0.25f * ray));
  });
  out.Draw(Tilted(256), 0, 0, 256, 256);
  return out;
}

// ---- [SECTION] material textures
Canvas SkinArt::Albedo() const {
  Canvas out(kTexture, kTexture);
  for (int y = 0; y < kTexture; ++y)
    for (int x = 0; x < kTexture; ++x) out.Blend(x, y, albedo_.Straight(x, y), 1);
  return out;
}

namespace {
// Averages a full-size field down to half size.
Canvas Half(int size, const std::function<Color(int, int)>& at) {
  Canvas out(size / 2, size / 2);
  for (int y = 0; y < size / 2; ++y)
    for (int x = 0; x < size / 2; ++x) {
      // Reads a 2x2 block per output texel, so size must be even for the last row and column to
      // count. The nested half mixes give the four texels equal weight.
      Color a = at(2 * x, 2 * y), b = at(2 * x + 1, 2 * y), c = at(2 * x, 2 * y + 1),
            d = at(2 * x + 1, 2 * y + 1);
      out.Blend(x, y, Mix(Mix(a, b, 0.5f), Mix(c, d, 0.5f), 0.5f), 1);
    }
  return out;
}
Color Grey(float v, float a = 1) {
  return {v, v, v, a};
}
}  // namespace

Canvas SkinArt::Metal() const {
  return Half(kTexture, [&](int x, int y) {
    const float m = metal_.at(x, y);
    // Smoothness travels in the alpha channel. The floor of 0.02 keeps alpha above zero, since
    // blending a fully transparent colour would lose the metal value with it.
    return Color{m, m, m, std::max(0.02f, smooth_.at(x, y))};
  });
}

Canvas SkinArt::Normal() const {
  constexpr int kHalf = kTexture / 2;
  Canvas out(kHalf, kHalf);
  auto h = [&](int x, int y) {
    // Clamping repeats the border texel, so at the texture's edge the slope is taken from one
    // side.
    x = std::clamp(x, 0, kHalf - 1);
    y = std::clamp(y, 0, kHalf - 1);
    return 0.25f * (height_.at(2 * x, 2 * y) + height_.at(2 * x + 1, 2 * y) +
                    height_.at(2 * x, 2 * y + 1) + height_.at(2 * x + 1, 2 * y + 1));
  };
  for (int y = 0; y < kHalf; ++y)
    for (int x = 0; x < kHalf; ++x) {
      const float dx = h(x + 1, y) - h(x - 1, y);
      // Rows count downwards, so the row above minus the row below makes a positive slope rise
      // upwards. A flat area encodes as (0.5, 0.5, 1); dx = 0.2 gives nx = -0.5 and a red value of
      // about 0.28.
      const float dy = h(x, y - 1) - h(x, y + 1);
      float nx = -dx * 2.5f, ny = -dy * 2.5f, nz = 1.0f;
      const float len = std::sqrt(nx * nx + ny * ny + nz * nz);
      out.Blend(x, y, {nx / len * 0.5f + 0.5f, ny / len * 0.5f + 0.5f, nz / len * 0.5f + 0.5f, 1},
                1);
    }
  return out;
}

Canvas SkinArt::Height() const {
  return Half(kTexture, [&](int x, int y) { return Grey(Clamp01(height_.at(x, y))); });
}

Canvas SkinArt::Occlusion() const {
  return Half(kTexture, [&](int x, int y) {
    // Grooves darken most, and heights below the middle level of 0.5 add a little. A full groove
    // on skin without relief has height 0.15, giving 1 - 0.6 - 0.14 = 0.26.
    return Grey(
        Clamp01(1 - 0.6f * groove_.at(x, y) - 0.4f * std::max(0.0f, 0.5f - height_.at(x, y))));
  });
}

Canvas SkinArt::DetailMask() const {
  return Half(kTexture, [&](int x, int y) {
    const float v = Smooth(0.3f, 0.8f, accent_.at(x, y));
    return Grey(v, v);
  });
}

namespace {
// Noise that tiles with the given period in both directions.
float TileNoise(float x, float y, int period, std::uint32_t seed) {
  const int ix = int(std::floor(x)), iy = int(std::floor(y));
  float tx = x - float(ix), ty = y - float(iy);
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  auto h = [&](int a, int b) {
    // Wrapping the lattice corners makes the noise repeat after `period` cells. The second
    // remainder brings negative coordinates into range: -1 with period 8 becomes 7.
    return Hash01(((a % period) + period) % period, ((b % period) + period) % period, seed);
  };
  const float a = h(ix, iy), b = h(ix + 1, iy), c = h(ix, iy + 1), d = h(ix + 1, iy + 1);
  return Lerp(Lerp(a, b, tx), Lerp(c, d, tx), ty);
}
float Grain(int x, int y, std::uint32_t seed) {
  // For each octave, divisor times period is 64, so the sum tiles across the 64-texel textures
  // below; changing one number means changing its partner. The weights add up to 1.
  return 0.55f * TileNoise(float(x) / 8, float(y) / 8, 8, seed) +
         0.3f * TileNoise(float(x) / 4, float(y) / 4, 16, seed + 1) +
         0.15f * TileNoise(float(x) / 2, float(y) / 2, 32, seed + 2);
}
}  // namespace

Canvas SkinArt::DetailAlbedo() const {
  Canvas out(64, 64);
  // Keeps the grey between 0.35 and 0.65, centred on 0.5, for grain between 0 and 1.
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) out.Blend(x, y, Grey(0.35f + 0.3f * Grain(x, y, style_.seed)), 1);
  return out;
}

Canvas SkinArt::DetailNormal() const {
  Canvas out(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      // Neighbours wrap around the 64-texel tile so the normals join at its borders. Adding 63
      // steps back by one without going negative.
      const float dx = Grain((x + 1) % 64, y, style_.seed) - Grain((x + 63) % 64, y, style_.seed);
      const float dy = Grain(x, (y + 63) % 64, style_.seed) - Grain(x, (y + 1) % 64, style_.seed);
      float nx = -dx * 2, ny = -dy * 2, nz = 1;
      const float len = std::sqrt(nx * nx + ny * ny + nz * nz);
      out.Blend(x, y, {nx / len * 0.5f + 0.5f, ny / len * 0.5f + 0.5f, nz / len * 0.5f + 0.5f, 1},
                1);
    }
  return out;
}

// ---- [SECTION] stickers, charms and fragments
namespace {

// For stickers the style's pattern names an emblem, not one of the patterns above. The order
// matters: glow, shadow, border, emblem, then a sheen over all of the cut shape.
void StickerOnto(Canvas& out, const SkinStyle& s, float cx, float cy, float size, float tiltDeg) {
  const Emblem e = MakeEmblem(s.pattern);
  const int w = out.width(), h = out.height();
  const Affine xf =
      Affine::Translate(cx, cy) * Affine::Rotate(tiltDeg) * UnitToPixels(0, 0, size * 0.36f);
  const Mask shape = EmblemMask(w, h, e, xf);
  // The border's width is 3.5% of the size but at least 3 pixels, so small stickers keep a visible
  // rim; size 120 gives 4.2.
  const Mask cut = Dilate(shape, std::max(3.0f, size * 0.035f));
  const bool gold = s.finish == "gold", holo = s.finish == "holo", voidf = s.finish == "void";
  if (voidf)
    out.Fill(Blur(Dilate(cut, size * 0.03f), int(size * 0.03f)), WithAlpha(s.colors[0], 0.8f));
  out.Fill(Shifted(Blur(cut, 2), 1, 2), {0, 0, 0, 0.35f});
  const Color border = gold ? Hex("#fff1c4") : voidf ? Hex("#06110e") : Hex("#f6f6f1");
  out.Fill(cut, border);
  Color inks[3] = {s.colors[0], s.colors[1], s.colors[2]};
  // The emblem is drawn on its own canvas so the holo and gold tints touch just its pixels, and
  // places it leaves empty show the border colour already on `out`.
  Canvas art(w, h);
  DrawEmblem(art, e, xf, inks);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Color c = art.Straight(x, y);
      if (c.a <= 0) continue;
      if (holo) {
        const float hue = (float(x) + float(y) * 0.6f) / (size * 0.9f);
        c = Mix(c, Hsv(hue, 0.55f, 1.0f), 0.35f);
      }
      if (gold)
        c = Mix(
            c,
            Mix(Hex("#b07d12"), Hex("#ffe48a"), Clamp01(1 - (float(y) - (cy - size / 2)) / size)),
            0.45f);
      out.Blend(x, y, WithAlpha(c, 1), c.a);
    }
  // A sheen across the vinyl.
  out.Paint(cut, [&](int x, int y) {
    const float d = (float(x) - cx) * 0.7f + (float(y) - cy);
    // The streak peaks at 14% opacity along a slanted line above the centre, where d is -0.2 times
    // the size, and falls to about 5% a tenth of the size away.
    return Color{1, 1, 1,
                 0.14f * std::exp(-(d + size * 0.2f) * (d + size * 0.2f) / (size * size * 0.01f))};
  });
}

}  // namespace

Canvas StickerImage(const SkinStyle& s, int size) {
  Canvas out(size, size);
  // The emblem's unit becomes 1.15 * 0.36 = 0.414 of the side, so it spans about 83% of the image
  // and leaves room for the border.
  StickerOnto(out, s, float(size) / 2, float(size) / 2, float(size) * 1.15f, 0);
  return out;
}

Canvas StickerSprite(const SkinStyle& s, bool preview) {
  Canvas out(256, 128);
  StickerOnto(out, s, 128, 64, preview ? 150.0f : 120.0f, preview ? -8.0f : 0.0f);
  return out;
}

Canvas CharmFace(const SkinStyle& s, int size) {
  Canvas out(size, size);
  const float c = float(size) / 2, r = float(size) * 0.48f;
  const Affine px = Affine::Translate(c, c) * Affine::Scale(1, -1);
  // The rim starts at 0.86 r and the disc ends at 0.87 r; the small overlap hides any gap between
  // their soft edges, as the rim is painted last.
  Mask rim = ShapeMask(size, size, RingS(0, 0, r * 0.86f, r), px);
  Mask disc = ShapeMask(size, size, One(EllipseC(0, 0, r * 0.87f, r * 0.87f, 64)), px);
  out.Paint(disc, [&](int x, int y) {
    return RadialGradient(float(x), float(y), c - r * 0.3f, c - r * 0.3f, r * 1.4f,
                          Lighten(s.colors[2], 0.25f), Darken(s.colors[2], 0.3f));
  });
  // The lighter of the first two colours carries the emblem, so it stands out on the dark face.
  const bool swap = Luma(s.colors[1]) > Luma(s.colors[0]);
  const Color inks[3] = {swap ? s.colors[1] : s.colors[0], swap ? s.colors[0] : s.colors[1],
                         s.colors[2]};
  // At 0.6 r a corner of the emblem's unit square lies 0.85 r from the centre, just inside the
  // rim.
  DrawEmblem(out, MakeEmblem(s.pattern), UnitToPixels(c, c, r * 0.6f), inks);
  out.Paint(rim, [&](int, int y) {
    const float t = Clamp01((float(y) - (c - r)) / (2 * r));
    return Mix(Hex("#f4f6f8"), Hex("#7b818a"), t);
  });
  return out;
}

Canvas CharmSprite(const SkinStyle& s, bool preview) {
  Canvas out(256, 128);
  const float disc = preview ? 100.0f : 84.0f;
  const float cx = 128, cy = preview ? 70.0f : 72.0f;
  // The loop and a short chain above the pendant.
  Mask chain(256, 128);
  const float top = cy - disc / 2;
  for (int i = 0; i < 3; ++i) {
    // Links are 11 pixels apart but 15.4 tall after the stretch, so they overlap into a chain. In
    // the preview the disc's top is at 20, and the centres at 12, 1 and -10 run it off the
    // picture.
    const float ly = top - 8 - float(i) * 11;
    Rasterize(chain, RingS(0, 0, 3.0f, 5.5f), Affine::Translate(cx, ly) * Affine::Scale(1, 1.4f));
  }
  out.Fill(Shifted(Blur(chain, 1), 1, 2), {0, 0, 0, 0.35f});
  out.Fill(Dilate(chain, 1), {0.05f, 0.05f, 0.07f, 0.9f});
  out.Fill(chain, Hex("#d3d8de"));
  Canvas face = CharmFace(s, 128);
  Mask shadow(256, 128);
  Rasterize(shadow, One(EllipseC(cx + 3, cy + 4, disc / 2, disc / 2, 48)), Affine{});
  // Filled after the chain and before the face, so the pendant's shadow falls on the chain but
  // stays under the pendant.
  out.Fill(Blur(shadow, 3), {0, 0, 0, 0.4f});
  out.Draw(face, cx - disc / 2, cy - disc / 2, disc, disc);
  return out;
}

Canvas FragmentSprite(const SkinStyle& s) {
  Canvas out(256, 128);
  const Color tier = s.colors[0];
  struct Crystal {
    // x and y are the middle of the crystal's base in pixels, and tilt is a rotation in degrees
    // about that point. Later entries are drawn in front, so the short crystals come last.
    float x, y, len, width, tilt;
  };
  const Crystal crystals[] = {{128, 104, 82, 30, 0},
                              {98, 108, 58, 22, -28},
                              {160, 108, 62, 22, 26},
                              {120, 112, 36, 16, -55},
                              {142, 112, 34, 14, 58}};
  Mask all(256, 128);
  std::vector<std::pair<Mask, Mask>> facets;
  for (const Crystal& c : crystals) {
    const float w = c.width / 2;
    const Affine xf = Affine::Translate(c.x, c.y) * Affine::Rotate(c.tilt);
    // A long hexagonal prism seen from the side: left and right faces meeting at a ridge.
    Contour left = PolyC({{-w, 0}, {-w, -c.len * 0.75f}, {0, -c.len}, {0, 0}});
    Contour right = PolyC({{0, 0}, {0, -c.len}, {w, -c.len * 0.75f}, {w, 0}});
    Mask l = ShapeMask(256, 128, One(left), xf), r = ShapeMask(256, 128, One(right), xf);
    for (size_t i = 0; i < all.data().size(); ++i)
      all.data()[i] = std::min(1.0f, all.data()[i] + l.data()[i] + r.data()[i]);
    facets.emplace_back(std::move(l), std::move(r));
  }
  out.Fill(Blur(Dilate(all, 4), 4), WithAlpha(tier, 0.55f));
  out.Fill(Dilate(all, 1.5f), {0.04f, 0.04f, 0.07f, 0.9f});
  // The masks were kept until now because the glow and outline need the union of all crystals and
  // must lie beneath them. The gradients follow the picture's y, so all crystals share one light.
  for (const auto& [l, r] : facets) {
    out.Paint(l, [&](int, int y) { return Mix(Lighten(tier, 0.55f), tier, float(y) / 128); });
    out.Paint(r, [&](int, int y) { return Mix(tier, Darken(tier, 0.45f), float(y) / 128); });
  }
  Mask sparkle(256, 128);
  Rasterize(sparkle, One(StarC(174, 30, 4, 12, 3)), Affine{});
  Rasterize(sparkle, One(StarC(84, 44, 4, 8, 2)), Affine{});
  out.Fill(sparkle, {1, 1, 1, 0.95f});
  return out;
}

}  // namespace assetgen
