// Pictures of containers and marks: cases (wide hard cases with a handle), boxes (cubes seen from a
// corner), gifts (wrapped, with a bow), collection logos and backgrounds, rarity gradients and
// backgrounds, rank emblems and avatars. All are drawn in pixel space (y down) on 256 x 256.
//
// [SECTION] helpers
// [SECTION] cases, boxes and gifts
// [SECTION] collections and rarities
// [SECTION] ranks
// [SECTION] avatars
#include <algorithm>
#include <cmath>

#include "noise.h"
#include "painters.h"
#include "shapes.h"

namespace assetgen {

// ---- [SECTION] helpers
namespace {

// The literal coordinates of the 256-pixel pictures below are written for this size, with 128 as
// the middle; a new value would need them changed as well.
constexpr int kSize = 256;
// The identity map, so contours passed with it have y pointing down. Emblems go through
// UnitToPixels instead, which flips y.
const Affine kPx{};  // contours already in pixels

Mask M(const Shape& s) {
  return ShapeMask(kSize, kSize, s, kPx);
}
Mask M(const Contour& c) {
  return M(One(c));
}
// The masks are added by flat index without a size check, so each must be kSize x kSize. The
// clamped sum also closes the faint seam between shapes that share an anti-aliased edge.
Mask Union(std::initializer_list<const Mask*> ms) {
  Mask out(kSize, kSize);
  for (const Mask* m : ms)
    for (size_t i = 0; i < out.data().size(); ++i)
      out.data()[i] = std::min(1.0f, out.data()[i] + m->data()[i]);
  return out;
}
void Outline(Canvas& c, const Mask& m, float r = 2.5f, float alpha = 0.9f) {
  // This fills the whole widened shape, interior included, so it must be called before the object
  // itself is painted. The default 2.5 still uses Dilate's exact taps; 3 and more take its blur
  // route.
  c.Fill(Dilate(m, r), {0.04f, 0.045f, 0.06f, alpha});
}
void Shadow(Canvas& c, float cx, float cy, float rx, float ry) {
  c.Fill(Blur(M(EllipseC(cx, cy, rx, ry)), 6), {0, 0, 0, 0.45f});
}
void Vertical(Canvas& c, const Mask& m, float y0, float y1, Color top, Color bottom) {
  c.Paint(m, [&](int, int y) { return VerticalGradient(float(y), y0, y1, top, bottom); });
}
// Glints in the corners, where the object does not cover them.
void Sparkles(Canvas& c, Color col) {
  Mask m(kSize, kSize);
  const float spots[4][3] = {{34, 34, 13}, {222, 40, 9}, {226, 214, 7}, {30, 206, 6}};
  // Each row holds a position and a size, and the second size handed over is a quarter of the
  // first, 13 giving 3.25. All four go into one mask and are filled together.
  for (const auto& s : spots) Rasterize(m, One(StarC(s[0], s[1], 4, s[2], s[2] * 0.25f)), kPx);
  c.Fill(m, col);
}
// The rounded tile behind a shop picture.
void ShopTile(Canvas& c, Color glow) {
  Mask tile = M(RoundRectC(6, 6, 250, 250, 40));
  // The glow is centred at y = 110, a little above the middle of the tile, and reaches the dark
  // outer colour 170 pixels away.
  c.Paint(tile, [&](int x, int y) {
    return RadialGradient(float(x), float(y), 128, 110, 170, Lighten(glow, 0.1f), Hex("#161b26"));
  });
  // Ring lies inside the tile's border, so the light rim does not spill into the 6-pixel margin.
  c.Fill(Ring(tile, 3), WithAlpha(Lighten(glow, 0.4f), 0.8f));
  Sparkles(c, {1, 1, 1, 0.6f});
}

}  // namespace

// ---- [SECTION] cases, boxes and gifts
Canvas CaseArt(const PaletteStyle& s, bool shop) {
  Canvas c(kSize, kSize);
  // The tile has to come first, since everything after it is composited on top.
  if (shop) ShopTile(c, s.colors[1]);
  Shadow(c, 128, 222, 104, 13);
  // The second contour cuts the grip hole by the even-odd rule. It reaches down to 90, past the
  // handle's own 82, so a strip from 82 to 90 is filled again; the body starts at 70 and is
  // painted later, which hides it.
  const Mask handle = M(Shape{RoundRectC(94, 36, 162, 82, 16), RoundRectC(108, 50, 148, 90, 7)});
  const Mask body = M(RoundRectC(22, 70, 234, 214, 22));
  // One outline around the union leaves no dark line where the handle meets the body.
  Outline(c, Union({&handle, &body}), 3);
  c.Paint(handle, [&](int, int y) {
    return VerticalGradient(float(y), 36, 82, Hex("#5b626d"), Hex("#1f2329"));
  });
  // The shell in a dark tint of the second colour, the lid in the second colour itself.
  const Color shell = Mix(s.colors[1], s.colors[0], 0.55f);
  Vertical(c, body, 70, 214, Lighten(shell, 0.12f), Darken(shell, 0.3f));
  // The lid: the upper part of the body in the second colour.
  Mask lid = M(RoundRectC(22, 70, 234, 170, 22));
  // Multiplying by a rectangle that ends at 128 keeps the rounded upper corners and gives the lid
  // a straight lower edge. Its own rounded bottom at 170 is cut away.
  Rasterize(lid, One(RectC(0, 0, 256, 128)), kPx, Combine::Multiply);
  Vertical(c, lid, 70, 128, Lighten(s.colors[1], 0.15f), Darken(s.colors[1], 0.2f));
  // The dark band from 126 to 132 covers the cut edge of the lid at 128.
  c.Fill(M(RectC(22, 126, 234, 132)), Hex("#101318"));
  c.Fill(M(RectC(22, 194, 234, 200)), WithAlpha(s.colors[2], 0.8f));
  // Corner guards and latches in metal.
  const Color metal = Hex("#c5ccd6");
  // Each guard is a 32-pixel square flush with a corner of the body: 22 + 32 = 54 on the left, 202
  // + 32 = 234 on the right and 182 + 32 = 214 at the bottom.
  for (Vec2 p : {Vec2{22, 70}, Vec2{202, 70}, Vec2{22, 182}, Vec2{202, 182}}) {
    const Mask g = M(RoundRectC(p.x, p.y, p.x + 32, p.y + 32, 14));
    c.Paint(g, [&](int, int y) {
      return VerticalGradient(float(y), p.y, p.y + 32, metal, Hex("#59606b"));
    });
  }
  // The latches cover 56..80 and 176..200, mirrored about 128, and run from 114 to 144 so that
  // they bridge the band between lid and shell.
  for (float x : {56.0f, 176.0f}) {
    const Mask l = M(RoundRectC(x, 114, x + 24, 144, 5));
    Outline(c, l, 1.5f);
    c.Paint(
        l, [&](int, int y) { return VerticalGradient(float(y), 114, 144, metal, Hex("#6b727d")); });
  }
  // The emblem plate.
  const Mask plate = M(One(EllipseC(128, 166, 36, 36, 48)));
  Outline(c, plate, 2.5f);
  // The gradient's centre is 10 pixels left of and 12 above the plate's, which makes the plate
  // look lit from the upper left.
  c.Paint(plate, [&](int x, int y) {
    return RadialGradient(float(x), float(y), 118, 154, 48, Lighten(s.colors[2], 0.3f),
                          Darken(s.colors[2], 0.25f));
  });
  const Color inks[3] = {Darken(s.colors[0], 0.2f), s.colors[1], Hex("#ffffff")};
  // Half-size 24 puts the corners of the emblem's unit square about 34 pixels from the centre,
  // still inside the plate's radius of 36.
  DrawEmblem(c, MakeEmblem(s.emblem), UnitToPixels(128, 166, 24), inks);
  // Gloss along the top of the lid.
  c.Fill(M(RoundRectC(34, 76, 222, 86, 5)), {1, 1, 1, 0.22f});
  return c;
}

Canvas BoxArt(const PaletteStyle& s, bool shop) {
  Canvas c(kSize, kSize);
  if (shop) ShopTile(c, s.colors[1]);
  Shadow(c, 128, 228, 96, 16);
  // Seven corners describe the visible cube. The sides drop by 106 pixels at all three lower
  // corners, so every face is a parallelogram and can be addressed by fractions of its two sides.
  const Vec2 back{128, 34}, left{28, 84}, right{228, 84}, front{128, 134}, leftB{28, 190},
      rightB{228, 190}, frontB{128, 240};
  const Mask top = M(PolyC({back, right, front, left}));
  const Mask lface = M(PolyC({left, front, frontB, leftB}));
  const Mask rface = M(PolyC({front, right, rightB, frontB}));
  // The outline uses the joined silhouette and is drawn before the faces, so no thick line runs
  // along the inner edges.
  Outline(c, Union({&top, &lface, &rface}), 3);
  const Color side = Mix(s.colors[1], s.colors[0], 0.45f);
  // The three faces get separate tones, the top lightest and the right face darkest, which is what
  // gives the flat polygons their depth.
  Vertical(c, top, 34, 134, Lighten(side, 0.3f), Lighten(side, 0.1f));
  Vertical(c, lface, 84, 240, side, Darken(side, 0.2f));
  Vertical(c, rface, 84, 240, Darken(side, 0.3f), Darken(side, 0.5f));
  // Parcel tape across the lid and down the front-right face.
  auto onTop = [&](float sx, float ty) { return left + (back - left) * sx + (front - left) * ty; };
  // Fractions along the upper edge and down the right face. onRight(0.42, 0) is (170, 113), the
  // same point as onTop(0.42, 1), so the two pieces of tape meet exactly at the edge of the box.
  auto onRight = [&](float sx, float ty) {
    return front + (right - front) * sx + (frontB - front) * ty;
  };
  const Mask tapeTop =
      M(PolyC({onTop(0.42f, 0), onTop(0.58f, 0), onTop(0.58f, 1), onTop(0.42f, 1)}));
  const Mask tapeFront = M(
      PolyC({onRight(0.42f, 0), onRight(0.58f, 0), onRight(0.58f, 0.55f), onRight(0.42f, 0.55f)}));
  c.Fill(tapeTop, Lighten(s.colors[2], 0.1f));
  c.Fill(tapeFront, Darken(s.colors[2], 0.25f));
  // The emblem printed on the front-left face.
  const Vec2 a = front - left, b = leftB - left;
  // Maps the unit square onto the slanted left face. The columns are 0.3 of the face's sides, so
  // -1..1 covers its middle 60 percent, and b is negated because unit y points up. The centre
  // lands at (28 + 50, 84 + 25 + 53) = (78, 162).
  const Affine face{a.x * 0.3f,
                    -b.x * 0.3f,
                    a.y * 0.3f,
                    -b.y * 0.3f,
                    left.x + a.x * 0.5f + b.x * 0.5f,
                    left.y + a.y * 0.5f + b.y * 0.5f};
  const Color inks[3] = {Lighten(s.colors[2], 0.2f), Darken(s.colors[0], 0.1f), Hex("#ffffff")};
  DrawEmblem(c, MakeEmblem(s.emblem), face, inks);
  // Edges: a light ridge along the top edges, dark creases between faces.
  for (const auto& seg : Stroke({left, front, right}, 2.5f)) c.Fill(M(seg), {1, 1, 1, 0.35f});
  for (const auto& seg : Stroke({front, frontB}, 2.0f)) c.Fill(M(seg), {0, 0, 0, 0.4f});
  return c;
}

Canvas GiftArt(Color wrap, Color ribbon, bool glow) {
  Canvas c(kSize, kSize);
  if (glow) {
    c.PaintAll([&](int x, int y) {
      // Distance from (128, 140) in units of 128 pixels. Alpha falls linearly from 0.55 to 0
      // there, so 64 pixels out it is 0.275 and the corners of the picture stay transparent.
      const float r = std::sqrt(float((x - 128) * (x - 128) + (y - 140) * (y - 140))) / 128;
      return WithAlpha(Lighten(ribbon, 0.3f), Clamp01(1 - r) * 0.55f);
    });
    Sparkles(c, {1, 1, 1, 0.8f});
  }
  Shadow(c, 128, 228, 92, 12);
  const Mask body = M(RoundRectC(52, 118, 204, 228, 10));
  const Mask lid = M(RoundRectC(40, 94, 216, 130, 10));
  // The loop is built around the origin, turned and then moved; turning it after the move would
  // swing it around the corner of the picture. The right loop mirrors it about x = 128, with 96
  // against 160 and the opposite angle.
  const Shape loopL =
      One(Transformed(EllipseC(0, 0, 36, 19), Affine::Translate(96, 76) * Affine::Rotate(-28)));
  const Shape loopR =
      One(Transformed(EllipseC(0, 0, 36, 19), Affine::Translate(160, 76) * Affine::Rotate(28)));
  const Mask loopLm = M(loopL), loopRm = M(loopR);
  const Mask bow = Union({&loopLm, &loopRm});
  // Box, lid and bow are outlined together before any of them is painted, so the line follows the
  // outer silhouette.
  Outline(c, Union({&body, &lid, &bow}), 3);
  Vertical(c, body, 118, 228, wrap, Darken(wrap, 0.3f));
  // Dots printed on the paper.
  Mask dots(kSize, kSize);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x)
      Rasterize(dots,
                One(EllipseC(66 + float(x) * 31 + float(y % 2) * 15, 138 + float(y) * 24, 4.5f,
                             4.5f, 16)),
                kPx);
  // Odd rows are shifted by 15, about half the spacing of 31, so their last dot is centred at 66 +
  // 124 + 15 = 205, past the paper's edge at 204. Multiplying by the body cuts off what sticks
  // out.
  for (size_t i = 0; i < dots.data().size(); ++i) dots.data()[i] *= body.data()[i];
  c.Fill(dots, {1, 1, 1, 0.3f});
  Vertical(c, lid, 94, 130, Lighten(wrap, 0.2f), wrap);
  const Mask vband = M(RectC(114, 94, 142, 228));
  Mask hband = M(RectC(52, 160, 204, 180));
  // The horizontal band goes first so that the vertical one crosses over it. Both follow the lid,
  // since the vertical band starts at the lid's top, 94.
  c.Fill(hband, Darken(ribbon, 0.1f));
  Vertical(c, vband, 94, 228, Lighten(ribbon, 0.15f), Darken(ribbon, 0.2f));
  c.Paint(bow, [&](int x, int y) {
    return RadialGradient(float(x), float(y), 128, 70, 70, Lighten(ribbon, 0.25f),
                          Darken(ribbon, 0.15f));
  });
  // A smaller ellipse at the loop's own angle, moved 4 pixels towards the middle, darkens the
  // inside so that the loop looks open. The next call mirrors it.
  c.Fill(M(Transformed(EllipseC(0, 0, 16, 7), Affine::Translate(100, 78) * Affine::Rotate(-28))),
         Darken(ribbon, 0.45f));
  c.Fill(M(Transformed(EllipseC(0, 0, 16, 7), Affine::Translate(156, 78) * Affine::Rotate(28))),
         Darken(ribbon, 0.45f));
  // The knot is painted after the loops to cover the place where they come together.
  const Mask knot = M(One(EllipseC(128, 90, 15, 13, 32)));
  Outline(c, knot, 2);
  c.Fill(knot, Lighten(ribbon, 0.1f));
  c.Fill(M(RoundRectC(52, 120, 204, 126, 3)), {0, 0, 0, 0.25f});
  return c;
}

// ---- [SECTION] collections and rarities
Canvas CollectionLogo(const PaletteStyle& s) {
  Canvas c(kSize, kSize);
  // Radii 122 and 102 leave a rim 20 pixels wide. The outer disc spans 6 to 250, the same rows as
  // its gradient.
  const Mask outer = M(One(EllipseC(128, 128, 122, 122, 64)));
  const Mask inner = M(One(EllipseC(128, 128, 102, 102, 64)));
  c.Paint(outer, [&](int, int y) {
    return VerticalGradient(float(y), 6, 250, Lighten(s.colors[1], 0.35f),
                            Darken(s.colors[1], 0.3f));
  });
  c.Fill(Ring(outer, 2.5f), Hex("#0b0d12"));
  // The dark edge spreads 3 pixels onto the rim; the part inside the inner disc is painted over
  // next.
  Outline(c, inner, 3, 0.85f);
  c.Paint(inner, [&](int x, int y) {
    return RadialGradient(float(x), float(y), 110, 100, 150, Lighten(s.colors[0], 0.25f),
                          Darken(s.colors[0], 0.4f));
  });
  const Color inks[3] = {s.colors[1], s.colors[2], Lighten(s.colors[1], 0.5f)};
  // With half-size 70 the corners of the emblem's square are about 99 pixels out, just within the
  // inner radius of 102.
  DrawEmblem(c, MakeEmblem(s.emblem), UnitToPixels(128, 128, 70), inks);
  return c;
}

Canvas CollectionBackground(const PaletteStyle& s) {
  Canvas c(kSize, kSize);
  c.PaintAll([&](int x, int y) {
    Color base =
        VerticalGradient(float(y), 0, 256, Lighten(s.colors[0], 0.12f), Darken(s.colors[0], 0.6f));
    // A glow of the second colour around (128, 120): at most 35 percent at its centre and none
    // from 150 pixels outwards.
    const float r = std::sqrt(float((x - 128) * (x - 128) + (y - 120) * (y - 120))) / 150;
    return Mix(base, s.colors[1], Clamp01(1 - r) * 0.35f);
  });
  const Emblem e = MakeEmblem(s.emblem);
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      // Each emblem gets its own layer so that the 0.09 opacity applies to the finished emblem.
      // Drawn straight onto the canvas at low alpha, overlapping parts would build up.
      Canvas layer(kSize, kSize);
      // Three equal inks turn the emblem into a one-colour silhouette.
      const Color inks[3] = {s.colors[1], s.colors[1], s.colors[1]};
      // Read from right to left: scale to 30 pixels around the origin, turn, then move into the
      // grid. The middle row is shifted by 20, so its centres are at 62, 148 and 234, and the last
      // one may run off the right edge.
      DrawEmblem(layer, e,
                 Affine::Translate(42 + 86 * float(i) + float(j % 2) * 20, 42 + 86 * float(j)) *
                     Affine::Rotate(float(i * 25 - j * 15)) * UnitToPixels(0, 0, 30),
                 inks);
      c.Draw(layer, 0, 0, kSize, kSize, 0.09f);
    }
  return c;
}

Canvas RarityGradient(Color col) {
  // This picture is 128 x 128, so the 63.5, 64 and 127 below belong to that size and not to kSize.
  Canvas c(128, 128);
  c.PaintAll([&](int x, int y) {
    const float t = float(y) / 127;
    // Side falloff: close to 1 in the middle columns and 1 - 0.25 * (63.5 / 64)^2, about 0.75, at
    // the left and right edges.
    const float side = 1 - 0.25f * std::pow(std::fabs(float(x) - 63.5f) / 64, 2.0f);
    // The last seven rows, 121 to 127, form a solid bar that ignores both the fade and the side
    // falloff.
    if (y >= 121) return WithAlpha(Lighten(col, 0.15f), 1);
    // Opacity grows with the square of the height fraction: 0.12 at the top, about 0.32 at row 64
    // and about 0.82 at row 120, just above the bar.
    return WithAlpha(Mix(Darken(col, 0.35f), col, t), (0.12f + 0.78f * t * t) * side);
  });
  return c;
}

Canvas RarityBackground(Color col) {
  Canvas c(kSize, kSize);
  c.PaintAll([&](int x, int y) {
    const float dx = float(x) - 128, dy = float(y) - 118;
    const float r = std::sqrt(dx * dx + dy * dy) / 180;
    // Eight bright rays, 45 degrees apart. The factor has to stay a whole number, or a seam would
    // show on the left where atan2 jumps from pi to -pi.
    const float ray = 0.5f + 0.5f * std::cos(std::atan2(dy, dx) * 8);
    Color base = Mix(Lighten(col, 0.2f), Darken(col, 0.8f), Clamp01(r));
    // The rays add at most 8 percent white and fade out with the distance, so none are left at 180
    // pixels.
    base = Lighten(base, ray * 0.08f * Clamp01(1 - r));
    // Forces the background opaque, whatever alpha the given colour carries.
    return WithAlpha(base, 1);
  });
  return c;
}

// ---- [SECTION] ranks
namespace {
struct Tier {
  Color dark, light;
};
Tier TierOf(int tier) {
  static const char* const kColors[5][2] = {{"#8a4f23", "#f0b07a"},
                                            {"#6f7a88", "#f1f5f9"},
                                            {"#b27c12", "#fff0a8"},
                                            {"#1b8fb0", "#c8f6ff"},
                                            {"#6a22c9", "#f1c6ff"}};
  // The clamp keeps the table lookup in range for any tier, which RankGradient relies on when it
  // passes tier - 1.
  tier = std::clamp(tier, 0, 4);
  return {Hex(kColors[tier][0]), Hex(kColors[tier][1])};
}
}  // namespace

Canvas RankEmblem(int index) {
  Canvas c(kSize, kSize);
  // Four steps make a tier: index 13 is tier 3, step 1. From 20 upwards the tier stays at 4 while
  // the step keeps cycling through 0 to 3.
  const int tier = std::clamp(index / 4, 0, 4), step = index % 4;
  const Tier t = TierOf(tier);
  Mask wings(kSize, kSize);
  // Tiers 2 and up have three feathers on each side, mirrored by the sign of side. They shorten
  // from 64 to 52 to 40; the longest tip is at 128 + 60 + 64 = 252, just inside the picture.
  if (tier >= 2) {
    for (float side : {-1.0f, 1.0f})
      for (int k = 0; k < 3; ++k) {
        const float y = 96 + float(k) * 26;
        const float len = 64 - float(k) * 12;
        Rasterize(wings,
                  One(PolyC({{128 + side * 60, y},
                             {128 + side * (60 + len), y - 16},
                             {128 + side * (56 + len), y + 6},
                             {128 + side * 60, y + 20}})),
                  kPx);
      }
  }
  Shape body;
  // Tiers 1 and 2 share the shield; the wings and the colours tell them apart.
  switch (tier) {
    case 0:
      body = One(EllipseC(128, 128, 100, 100, 6));
      break;
    case 1:
    case 2:
      body = One(
          PolyC({{48, 44}, {208, 44}, {206, 136}, {180, 188}, {128, 224}, {76, 188}, {50, 136}}));
      break;
    case 3:
      body = One(StarC(128, 130, 8, 104, 78, 90));
      break;
    default:
      body = One(PolyC({{128, 22}, {214, 118}, {128, 234}, {42, 118}}));
      break;
  }
  const Mask bm = M(body);
  Outline(c, Union({&bm, &wings}), 3.5f);
  // The wings are painted before the body, which then hides their roots wherever the two overlap.
  c.Paint(wings, [&](int, int y) { return VerticalGradient(float(y), 80, 160, t.light, t.dark); });
  c.Paint(bm, [&](int, int y) { return VerticalGradient(float(y), 30, 230, t.light, t.dark); });
  c.Fill(Ring(bm, 7), WithAlpha(Lighten(t.light, 0.3f), 0.55f));
  // Eroding by 9 first moves the 3-pixel dark line inwards, leaving about 2 pixels between it and
  // the 7-pixel light rim.
  c.Fill(Ring(Erode(bm, 9), 3), {0, 0, 0, 0.35f});
  // One to four chevrons for the step within the tier.
  const float total = float(step + 1) * 26;
  for (int k = 0; k <= step; ++k) {
    // The stack is placed around the middle, with a small shift down. Step 0 puts its one chevron
    // at y = 119; step 3 has total 104 and puts them at 80, 106, 132 and 158.
    const float y = 128 - total / 2 + float(k) * 26 + 4;
    const Mask chev =
        M(PolyC({{84, y}, {128, y + 22}, {172, y}, {172, y + 14}, {128, y + 36}, {84, y + 14}}));
    // Outlined and filled one at a time, so each chevron keeps its own dark edge.
    Outline(c, chev, 2);
    c.Fill(chev, Hex("#fbfbf7"));
  }
  if (tier == 4) {
    const Color inks[3] = {Hex("#ffd54a"), Hex("#fff3b8"), Hex("#ff5ea8")};
    // Centred at y = 40 with half-size 30, the crown's square spans 10 to 70 and sits over the
    // upper point of the body at 22.
    DrawEmblem(c, MakeEmblem("crown"), UnitToPixels(128, 40, 30), inks);
  }
  return c;
}

Canvas RankGradient(int tier) {
  Canvas c(kSize, kSize);
  // Tiers count from 1 here, whereas RankEmblem works from 0, hence the subtraction. A tier of 0
  // is clamped to the first.
  const Tier t = TierOf(tier - 1);
  c.PaintAll([&](int x, int y) {
    const float r = std::sqrt(float((x - 128) * (x - 128) + (y - 128) * (y - 128))) / 128;
    // Opacity follows 1 - r^2, so it stays strong near the middle and reaches 0 at 128 pixels:
    // half way out it is 0.75 * 0.9 = 0.675.
    return WithAlpha(Mix(t.light, t.dark, Clamp01(r)), Clamp01(1 - r * r) * 0.9f);
  });
  return c;
}

// ---- [SECTION] avatars
Canvas Avatar(int index) {
  static const char* const kBg[] = {"#3a86ff", "#ff006e", "#8338ec", "#fb5607",
                                    "#06d6a0", "#ffbe0b", "#118ab2", "#ef476f",
                                    "#2a9d8f", "#e76f51", "#6d597a", "#43aa8b"};
  static const char* const kSkin[] = {"#f1c27d", "#e0ac69", "#c68642",
                                      "#8d5524", "#ffdbac", "#a16e4b"};
  static const char* const kGear[] = {"#2b2d42", "#e63946", "#264653",
                                      "#f4a261", "#1d3557", "#6a994e"};
  const int n = 12;
  // The second modulo brings negative indices into 0..11, so -1 gives 11, and 12 starts again at
  // 0.
  const int v = ((index % n) + n) % n;
  // Skin and gear both repeat after six, so v and v + 6 share them and differ by background and
  // headwear. The factor 5 walks the gear list backwards: 0, 5, 4, 3, 2, 1.
  const Color bg = Hex(kBg[v]), skin = Hex(kSkin[v % 6]), gear = Hex(kGear[(v * 5) % 6]);
  Canvas c(kSize, kSize);
  const Mask disc = M(One(EllipseC(128, 128, 124, 124, 64)));
  c.Paint(disc, [&](int x, int y) {
    return RadialGradient(float(x), float(y), 110, 90, 180, Lighten(bg, 0.25f), Darken(bg, 0.35f));
  });
  Mask clip = disc;
  auto fill = [&](const Shape& s, Color col) {
    Mask m = M(s);
    // Multiplying by the disc keeps every part inside the round picture, with the disc's soft
    // edge. Parts can thus be drawn larger than the space they show in.
    for (size_t i = 0; i < m.data().size(); ++i) m.data()[i] *= clip.data()[i];
    c.Fill(m, col);
  };
  auto shapeC = [](Contour k) { return One(std::move(k)); };
  // Hood and hair sit behind the head.
  if (v == 3) fill(shapeC(EllipseC(128, 128, 84, 96, 48)), gear);
  // Variant 11 gets this hair too and later reaches the default case of the switch.
  if (v == 8 || v == 11)
    fill(shapeC(PolyC({{64, 120},
                       {70, 60},
                       {96, 70},
                       {110, 40},
                       {130, 64},
                       {156, 36},
                       {166, 70},
                       {192, 58},
                       {192, 120}})),
         Darken(gear, 0.2f));
  // The shoulders' ellipse is centred below the picture, at y = 268, so just its upper part from
  // 190 down shows. The neck is painted over it and the head over the neck.
  fill(shapeC(EllipseC(128, 268, 108, 78, 48)), Darken(gear, 0.1f));
  fill(shapeC(RectC(110, 160, 146, 200)), Darken(skin, 0.15f));
  // This variant has its own complete head and returns here. That is why the switch has no case 5;
  // without the return it would get the default headphones.
  if (v == 5) {
    fill(shapeC(RoundRectC(72, 56, 184, 180, 18)), Hex("#9aa5b1"));
    fill(shapeC(RectC(124, 24, 132, 58)), Hex("#6c757d"));
    fill(shapeC(EllipseC(128, 24, 9, 9, 16)), Hex("#ff5a5f"));
    fill(shapeC(RoundRectC(88, 100, 118, 120, 4)), Hex("#7df9ff"));
    fill(shapeC(RoundRectC(138, 100, 168, 120, 4)), Hex("#7df9ff"));
    fill(shapeC(RectC(98, 146, 158, 154)), Hex("#495057"));
    return c;
  }
  fill(shapeC(EllipseC(128, 118, 54, 64, 48)), v == 9 ? Hex("#f2f2f2") : skin);
  const Color eye = v == 9 ? Hex("#111111") : Hex("#1b1b1f");
  fill(shapeC(EllipseC(108, 118, v == 9 ? 14.0f : 6.0f, v == 9 ? 16.0f : 7.0f, 20)), eye);
  fill(shapeC(EllipseC(148, 118, v == 9 ? 14.0f : 6.0f, v == 9 ? 16.0f : 7.0f, 20)), eye);
  // No mouth for the variants whose mask, bandana or helmet covers it, nor for 9, which draws its
  // own teeth.
  if (v != 4 && v != 7 && v != 9 && v != 10)
    fill(shapeC(RoundRectC(114, 148, 142, 154, 3)), Darken(skin, 0.4f));
  switch (v) {
    case 0:  // helmet with a visor
      fill(shapeC(ArcBandC(128, 118, 0, 66, 0, 180, 24)), gear);
      fill(shapeC(RoundRectC(76, 98, 180, 134, 14)), Hex("#14213d"));
      fill(shapeC(RoundRectC(86, 104, 130, 112, 4)), {1, 1, 1, 0.45f});
      break;
    case 1:  // beanie with a bobble
      fill(shapeC(RoundRectC(70, 48, 186, 104, 40)), gear);
      fill(shapeC(RoundRectC(66, 88, 190, 108, 6)), Darken(gear, 0.25f));
      fill(shapeC(EllipseC(128, 46, 15, 15, 20)), Lighten(gear, 0.4f));
      break;
    case 2:  // cap with a brim
      fill(shapeC(ArcBandC(128, 96, 0, 58, 0, 180, 24)), gear);
      fill(shapeC(EllipseC(168, 96, 50, 10, 24)), Darken(gear, 0.3f));
      break;
    case 3:  // hood opening
      // Two contours make a band with an open middle. The outer ellipse repeats the hood drawn
      // behind the head, and the 58 x 70 opening leaves the 54 x 64 face visible.
      fill(Shape{EllipseC(128, 128, 84, 96, 48), EllipseC(128, 122, 58, 70, 48)},
           Darken(gear, 0.15f));
      break;
    case 4:  // gas mask
      fill(shapeC(RoundRectC(86, 124, 170, 180, 24)), Hex("#5c677d"));
      fill(shapeC(EllipseC(128, 168, 18, 18, 24)), Hex("#33415c"));
      // An even-odd ring 6 pixels wide, so the eye painted earlier still shows through the middle.
      // The next line does the same for the other eye.
      fill(Shape{EllipseC(108, 116, 18, 18, 24), EllipseC(108, 116, 12, 12, 24)}, Hex("#33415c"));
      fill(Shape{EllipseC(148, 116, 18, 18, 24), EllipseC(148, 116, 12, 12, 24)}, Hex("#33415c"));
      break;
    case 6:  // helmet with ears
      // The ears come before the dome so that it covers their lower ends.
      fill(shapeC(PolyC({{76, 84}, {86, 30}, {116, 64}})), gear);
      fill(shapeC(PolyC({{180, 84}, {170, 30}, {140, 64}})), gear);
      fill(shapeC(ArcBandC(128, 110, 0, 60, 0, 180, 24)), gear);
      break;
    case 7:  // bandana over the mouth
      fill(shapeC(PolyC({{72, 130}, {184, 130}, {176, 160}, {128, 186}, {80, 160}})), gear);
      fill(shapeC(ArcBandC(128, 104, 0, 58, 0, 180, 24)), Darken(skin, 0.6f));
      break;
    case 8:  // goggles on the forehead
      fill(shapeC(RectC(70, 86, 186, 100)), Hex("#222222"));
      fill(shapeC(EllipseC(106, 90, 18, 14, 20)), Hex("#4cc9f0"));
      fill(shapeC(EllipseC(150, 90, 18, 14, 20)), Hex("#4cc9f0"));
      break;
    case 9:  // skull mask
      fill(shapeC(PolyC({{128, 132}, {120, 146}, {136, 146}})), eye);
      // Five teeth 3 pixels wide and 10 apart, from 106 to 149, which centres the row on the face
      // at about 128.
      for (int k = 0; k < 5; ++k)
        fill(shapeC(RectC(106 + float(k) * 10, 158, 109 + float(k) * 10, 172)), eye);
      break;
    case 10:  // visored full helmet
      // The shell covers the face and eyes already painted, so the visor slit and the middle bar
      // have to follow it.
      fill(shapeC(RoundRectC(70, 52, 186, 184, 40)), Hex("#adb5bd"));
      fill(shapeC(RectC(82, 110, 174, 124)), Hex("#212529"));
      fill(shapeC(RectC(124, 128, 132, 170)), Hex("#6c757d"));
      break;
    // With 5 gone early and the other values listed above, variant 11 is the one that arrives
    // here.
    default:  // headphones
      fill(shapeC(ArcBandC(128, 118, 62, 72, 0, 180, 24)), gear);
      fill(shapeC(RoundRectC(58, 104, 80, 148, 8)), Darken(gear, 0.2f));
      fill(shapeC(RoundRectC(176, 104, 198, 148, 8)), Darken(gear, 0.2f));
      break;
  }
  return c;
}

}  // namespace assetgen
