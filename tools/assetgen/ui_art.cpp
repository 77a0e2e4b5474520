// Interface art under "UI/...": icons (coloured marks and white glyphs meant to be tinted), tab
// icons, reward pictures, panels, buttons, rank and battle-pass marks, advert pictures, the
// minigame's targets and the present art. Every path here is generated on every run.
//
// [SECTION] helpers
// [SECTION] icons
// [SECTION] panels and buttons
// [SECTION] rewards, rank, battle pass, adverts, present
// [SECTION] minigame
// [SECTION] the table of paths
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "noise.h"
#include "painters.h"
#include "shapes.h"

namespace assetgen {

// ---- [SECTION] helpers
namespace {

// Used by GearGlyph to place its points; the arcs built by ArcBandC take degrees instead, as in 0
// to 180 for a half circle.
constexpr float kPi = 3.14159265f;
// Glyphs are filled with pure white so that a tint multiplied over them gives exactly the tint
// colour. Any grey here would darken every tinted icon.
const Color kWhite{1, 1, 1, 1};
// The near-black that FillOutlined puts behind a shape. It also serves as a plain fill for small
// dark details such as the keyhole of the lock.
const Color kInk{0.06f, 0.07f, 0.09f, 1};
const Color kAccent = Hex("#FF8A1F");
const Color kSlate = Hex("#222B3A");

using Shapes = std::vector<Shape>;

// Unit space ([-1, 1], y up) of a square icon of `size` pixels with a small margin.
Affine IconSpace(int size) {
  // The scale is 0.44 of the size rather than 0.5, which leaves the margin. For 128 pixels one
  // unit is 56.3 pixels, so a shape reaching from -1 to 1 covers about 7.7 to 120.3 and a 3 pixel
  // outline still fits on the canvas.
  return UnitToPixels(float(size) / 2, float(size) / 2, float(size) * 0.44f);
}

// Rasterizes all the shapes into one mask the size of the canvas. The callers then colour that
// mask in a single step, so a list of shapes acts as one silhouette: parts that need different
// colours must go in separate calls.
Mask MaskOf(int w, int h, const Shapes& shapes, const Affine& xf) {
  Mask m(w, h);
  for (const Shape& s : shapes) Rasterize(m, s, xf);
  return m;
}
void Fill(Canvas& c, const Shapes& s, const Affine& xf, Color col) {
  c.Fill(MaskOf(c.width(), c.height(), s, xf), col);
}
// Paints the shapes with a dark rim. The outline width is in pixels because the finished mask is
// widened, not the geometry, so it does not grow with the scale in xf. Since the list shares one
// mask, the rim runs around the joined silhouette and not around each part.
void FillOutlined(Canvas& c, const Shapes& s, const Affine& xf, Color col, float outline = 3) {
  const Mask m = MaskOf(c.width(), c.height(), s, xf);
  // The widened mask covers the shape as well as the rim, so the ink has to go down first; in the
  // other order it would hide the colour.
  c.Fill(Dilate(m, outline), kInk);
  c.Fill(m, col);
}
// Fills the shapes with a vertical blend. The blend runs over the full canvas height, not the
// height of the shapes, so a shape that covers only part of the canvas shows only that part of the
// range between the two colours.
void FillGradient(Canvas& c, const Shapes& s, const Affine& xf, Color top, Color bottom) {
  const Mask m = MaskOf(c.width(), c.height(), s, xf);
  c.Paint(
      m, [&](int, int y) { return VerticalGradient(float(y), 0, float(c.height()), top, bottom); });
}
// Wraps a single contour in a Shape. This and the next few helpers exist so that icon code can
// list its parts in braces; x and y are the centre, in whatever space the transform passed to the
// fill maps from.
Shape Circ(float x, float y, float r) {
  return One(EllipseC(x, y, r, r, 40));
}
Shape Box(float x0, float y0, float x1, float y1) {
  return One(RectC(x0, y0, x1, y1));
}
Shape RBox(float x0, float y0, float x1, float y1, float r) {
  return One(RoundRectC(x0, y0, x1, y1, r));
}
Shape Poly(std::initializer_list<Vec2> p) {
  return One(PolyC(p));
}
// Returns a list and not a single Shape, because that is what Stroke yields. To mix strokes with
// single shapes, wrap the latter in braces and pass both to Join.
Shapes Line(std::initializer_list<Vec2> p, float w) {
  return Stroke(std::vector<Vec2>(p), w);
}
// Concatenates the lists in the order given. The result is meant for one fill in one colour, so
// the order has no layering effect there.
Shapes Join(std::initializer_list<Shapes> parts) {
  Shapes out;
  for (const Shapes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// A glyph icon: white shapes on transparency, ready to be tinted by the interface.
Canvas Glyph(const Shapes& s, int size = 128) {
  Canvas c(size, size);
  Fill(c, s, IconSpace(size), kWhite);
  return c;
}

// Builds the mark around the origin, about 0.77 up and 0.75 down, then scales it by k and moves it
// to (cx, cy). The polygon bridges the open end of the hook and the stem. The reward pictures pass
// 0, 0, 1 and place the mark through UnitToPixels instead.
Shapes QuestionMark(float cx, float cy, float k) {
  // The right-hand factor applies first, so the mark is scaled about its own origin and then
  // moved. Swapping the two would scale the offset as well.
  const Affine t = Affine::Translate(cx, cy) * Affine::Scale(k, k);
  Shapes s{One(ArcBandC(0, 0.35f, 0.2f, 0.42f, -60, 200, 20)), Box(-0.1f, -0.38f, 0.1f, 0.02f),
           Poly({{0.05f, 0.2f}, {0.3f, 0.07f}, {0.1f, -0.05f}, {-0.1f, -0.05f}}),
           Circ(0, -0.62f, 0.13f)};
  for (Shape& x : s) x = Transformed(x, t);
  return s;
}

// A coin seen face on, used by the gold and coin icons.
void Coin(Canvas& c, const Affine& xf, float x, float y, float r, Color light, Color dark) {
  FillOutlined(c, {Circ(x, y, r)}, xf, dark, 2.5f);
  // The face has 0.8 of the radius and sits 0.04 of the radius higher, so the dark rim left around
  // it is thicker below than above and reads as the edge of the coin.
  const Mask face = MaskOf(c.width(), c.height(), {Circ(x, y + r * 0.04f, r * 0.8f)}, xf);
  c.Paint(face, [&](int, int py) {
    return VerticalGradient(float(py), 0, float(c.height()), light, dark);
  });
  Fill(c, {One(StarC(x, y, 4, r * 0.45f, r * 0.17f, 90))}, xf, Lighten(light, 0.5f));
}

// Redraws the whole source picture into a square canvas. The target is always size by size, so a
// source that is not square would come out squashed.
Canvas Downscaled(const Canvas& big, int size) {
  Canvas c(size, size);
  c.Draw(big, 0, 0, float(size), float(size));
  return c;
}

// Plain painted styles for the weapon pictures that the interface needs (not catalogue skins).
SkinStyle PlainStyle(const char* base, const char* second, const char* accent, const char* pattern,
                     const char* finish) {
  // Fills just the fields that the interface pictures need and leaves the rest at their defaults.
  // The seed is a constant, so the pattern does not vary between runs.
  SkinStyle s;
  s.pattern = pattern;
  s.colors[0] = Hex(base);
  s.colors[1] = Hex(second);
  s.colors[2] = Hex(accent);
  s.seed = 4242;
  s.finish = finish;
  return s;
}

// ---- [SECTION] icons
Canvas GoldIcon() {
  Canvas c(128, 128);
  Coin(c, IconSpace(128), 0, 0, 0.95f, Hex("#FFE27A"), Hex("#C98A12"));
  return c;
}
Canvas CoinsIcon() {
  Canvas c(128, 128);
  const Affine xf = IconSpace(128);
  // The upper right coin is drawn first so that the lower left one overlaps it. The offset and
  // radius add up to 0.94, which keeps both discs inside the unit square.
  Coin(c, xf, 0.28f, 0.28f, 0.66f, Hex("#F4F7FA"), Hex("#8E99A8"));
  Coin(c, xf, -0.28f, -0.28f, 0.66f, Hex("#F4F7FA"), Hex("#8E99A8"));
  return c;
}
Canvas AdvertIcon() {
  Canvas c(128, 128);
  const Affine xf = IconSpace(128);
  FillOutlined(c, {RBox(-0.95f, -0.7f, 0.95f, 0.7f, 0.2f)}, xf, kAccent);
  Fill(c, {Poly({{-0.28f, -0.4f}, {0.45f, 0.0f}, {-0.28f, 0.4f}})}, xf, kWhite);
  return c;
}
Canvas LockIcon() {
  Canvas c(128, 128);
  const Affine xf = IconSpace(128);
  // The shackle is a half ring plus two straight legs in one list, so the outline follows the
  // whole bow without seams where the legs meet the arc. It is drawn before the body, whose top at
  // 0.08 covers the feet of the legs at 0.
  FillOutlined(c,
               {One(ArcBandC(0, 0.2f, 0.32f, 0.5f, 0, 180, 20)), Box(-0.5f, 0.0f, -0.32f, 0.2f),
                Box(0.32f, 0.0f, 0.5f, 0.2f)},
               xf, Hex("#C9D1DB"));
  FillOutlined(c, {RBox(-0.72f, -0.92f, 0.72f, 0.08f, 0.14f)}, xf, Hex("#F2B640"));
  // The slot starts at -0.34, inside the circle that reaches down to -0.45, so the two parts join
  // into one keyhole.
  Fill(c, {Circ(0, -0.32f, 0.13f), Box(-0.05f, -0.7f, 0.05f, -0.34f)}, xf, kInk);
  return c;
}
Canvas TickIcon() {
  Canvas c(128, 128);
  const Affine xf = IconSpace(128);
  FillOutlined(c, {Circ(0, 0, 0.95f)}, xf, Hex("#2ECC71"));
  Fill(c, Line({{-0.48f, 0.02f}, {-0.14f, -0.34f}, {0.5f, 0.36f}}, 0.22f), xf, kWhite);
  return c;
}
Canvas StatTrackIcon() {
  Canvas c(128, 128);
  const Affine xf = IconSpace(128);
  FillOutlined(c, {RBox(-0.95f, -0.6f, 0.95f, 0.6f, 0.22f)}, xf, Hex("#FFAD41"));
  Fill(c, {RBox(-0.72f, -0.38f, 0.72f, 0.38f, 0.08f)}, xf, Hex("#2A1A05"));
  // Each pass draws one light digit block, 0.37 to the right of the last, and then a small mark on
  // it in the colour of the dark plate. The mark must come second, and must keep the plate's
  // colour, to look like a gap in the digit.
  for (int i = 0; i < 4; ++i) {
    const float x = -0.56f + 0.37f * float(i);
    Fill(c, {Box(x, -0.24f, x + 0.2f, 0.24f)}, xf, Hex("#FFD07A"));
    Fill(c, {Box(x + 0.05f, -0.02f, x + 0.15f, 0.02f)}, xf, Hex("#2A1A05"));
  }
  return c;
}
Canvas FragmentIcon() {
  Canvas c(128, 128);
  const Affine xf = IconSpace(128);
  FillOutlined(
      c, {Poly({{0.0f, 0.98f}, {0.45f, 0.3f}, {0.3f, -0.9f}, {-0.3f, -0.9f}, {-0.45f, 0.3f}})}, xf,
      Hex("#B36BFF"));
  // The lighter facet reuses the left-hand corners of the crystal and runs down its middle line,
  // so it never spills over the outline. If the corners of the crystal move, these must move with
  // them.
  Fill(c, {Poly({{0.0f, 0.98f}, {0.0f, -0.9f}, {-0.3f, -0.9f}, {-0.45f, 0.3f}})}, xf,
       Hex("#E0B8FF"));
  return c;
}
// Gives the two states of one star with the same centre and outer radii, so that swapping the
// pictures does not make the star jump. The lit one is outlined and has a brighter core; the unlit
// one is a flat grey rim.
Canvas StarIcon(bool on) {
  Canvas c(128, 128);
  const Affine xf = IconSpace(128);
  if (on) {
    FillOutlined(c, {One(StarC(0, 0.05f, 5, 1.0f, 0.45f))}, xf, Hex("#FFD23F"));
    Fill(c, {One(StarC(0, 0.05f, 5, 0.55f, 0.25f))}, xf, Hex("#FFE98A"));
  } else {
    // Both contours belong to a single Shape, which makes the inner star a hole and leaves the
    // middle transparent. As two separate shapes they would merge into a solid star.
    Fill(c, {Shape{StarC(0, 0.05f, 5, 1.0f, 0.45f), StarC(0, 0.05f, 5, 0.78f, 0.33f)}}, xf,
         Hex("#8A93A3"));
  }
  return c;
}
Canvas NotificationIcon() {
  Canvas c(64, 64);
  const Affine xf = IconSpace(64);
  // The rim is a larger white disc under the red one, not an ink outline. At 64 pixels a unit is
  // about 28 pixels, so the 0.22 left showing is a rim of roughly 6 pixels.
  Fill(c, {Circ(0, 0, 1.0f)}, xf, kWhite);
  Fill(c, {Circ(0, 0, 0.78f)}, xf, Hex("#FF3B3B"));
  return c;
}
Canvas NewIcon() {
  Canvas c(128, 128);
  const Affine xf = IconSpace(128);
  FillOutlined(c, {One(StarC(0, 0, 12, 1.0f, 0.72f))}, xf, Hex("#2ECC71"));
  Fill(c, {One(StarC(0, 0, 4, 0.45f, 0.14f))}, xf, kWhite);
  return c;
}
Canvas CloseIcon() {
  Canvas c(128, 128);
  const Affine xf = IconSpace(128);
  Fill(c, {Circ(0, 0, 0.95f)}, xf, Hex("#2B3446"));
  // Each stroke comes back as a list, so the two are joined and filled together, which gives the
  // cross one even colour where they overlap.
  Fill(c,
       Join({Line({{-0.4f, -0.4f}, {0.4f, 0.4f}}, 0.2f),
             Line({{-0.4f, 0.4f}, {0.4f, -0.4f}}, 0.2f)}),
       xf, kWhite);
  return c;
}

// The base shared by both sound icons. It stops at x 0.05, which leaves the right-hand side free
// for the sound waves that the switched-on icon adds.
Shapes Speaker() {
  return {Poly({{-0.85f, -0.3f},
                {-0.45f, -0.3f},
                {0.05f, -0.75f},
                {0.05f, 0.75f},
                {-0.45f, 0.3f},
                {-0.85f, 0.3f}})};
}
Shapes Note() {
  return {Circ(-0.42f, -0.58f, 0.26f), Circ(0.48f, -0.42f, 0.26f), Box(-0.22f, -0.58f, -0.1f, 0.7f),
          Box(0.68f, -0.42f, 0.8f, 0.86f),
          Poly({{-0.22f, 0.58f}, {0.8f, 0.86f}, {0.8f, 0.62f}, {-0.22f, 0.34f}})};
}
// Walks once round the circle in 32 steps of 11.25 degrees and changes radius after every two
// points. Steps 0 and 1 lie at 0.72, steps 2 and 3 at 0.95, steps 4 and 5 at 0.72 again, which
// makes eight flat-topped teeth. The number of steps must stay a multiple of four, or the last
// tooth will not match the first.
Shapes GearGlyph() {
  Contour teeth;
  for (int i = 0; i < 32; ++i) {
    const float a = 2 * kPi * float(i) / 32;
    const float r = ((i / 2) % 2) ? 0.95f : 0.72f;
    teeth.push_back({r * std::cos(a), r * std::sin(a)});
  }
  // The ellipse is a second contour of the same Shape, so it cuts the hole for the axle out of the
  // gear.
  return {Shape{teeth, EllipseC(0, 0, 0.32f, 0.32f)}};
}
Shapes Person() {
  // An inner radius of 0 turns the arc band into a solid half disc for the shoulders. It tops out
  // at -0.1 and the head ends at 0.04, so a clear gap keeps the two apart in a single colour.
  return {Circ(0, 0.42f, 0.38f), One(ArcBandC(0, -0.95f, 0, 0.85f, 0, 180, 24))};
}
Shapes GiftGlyph() {
  return {Box(-0.75f, -0.9f, -0.1f, 0.15f),
          Box(0.1f, -0.9f, 0.75f, 0.15f),
          Box(-0.88f, 0.25f, -0.1f, 0.5f),
          Box(0.1f, 0.25f, 0.88f, 0.5f),
          One(Transformed(EllipseC(0, 0, 0.3f, 0.16f),
                          Affine::Translate(-0.28f, 0.72f) * Affine::Rotate(-25))),
          One(Transformed(EllipseC(0, 0, 0.3f, 0.16f),
                          Affine::Translate(0.28f, 0.72f) * Affine::Rotate(25)))};
}
Shapes Backpack() {
  return {RBox(-0.7f, -0.95f, 0.7f, 0.6f, 0.3f), One(ArcBandC(0, 0.6f, 0.18f, 0.34f, 0, 180, 16)),
          Shape{RoundRectC(-0.42f, -0.7f, 0.42f, -0.15f, 0.1f),
                RoundRectC(-0.3f, -0.58f, 0.3f, -0.27f, 0.05f)}};
}
// Used white for the game tab and red for the minigame's crosshair, so a change here alters both.
// The arms run from 0.3 to 1.0 and cross the ring, while the space between them and the centre dot
// stays open.
Shapes CrosshairGlyph() {
  return {RingS(0, 0, 0.55f, 0.72f),        Box(-0.07f, 0.3f, 0.07f, 1.0f),
          Box(-0.07f, -1.0f, 0.07f, -0.3f), Box(0.3f, -0.07f, 1.0f, 0.07f),
          Box(-1.0f, -0.07f, -0.3f, 0.07f), Circ(0, 0, 0.12f)};
}

// Builds the on or off version of an icon from the same base, so the two line up when swapped. The
// extra marks are used only when on is true; when it is false they are ignored and a red slash is
// laid across. An empty list of marks, as for music, leaves the plain base as the on state.
Canvas ToggleIcon(const Shapes& base, bool on, const Shapes& onMarks) {
  Shapes s = base;
  if (on) s.insert(s.end(), onMarks.begin(), onMarks.end());
  Canvas c = Glyph(s);
  if (!on) {
    // The size here is fixed at 128 and has to match the default size of Glyph, since the slash is
    // laid over the glyph pixel for pixel.
    Canvas slash(128, 128);
    Fill(slash, Line({{-0.8f, 0.8f}, {0.8f, -0.8f}}, 0.26f), IconSpace(128), Hex("#FF4D4D"));
    c.Draw(slash, 0, 0, 128, 128);
  }
  return c;
}

// Renders a weapon model in a plain style and returns its tilted view at the given size. The model
// name must be one that FindModel knows, because the result is used straight away.
Canvas KnifeIcon(int size, const char* base, const char* finish) {
  const WeaponModel* m = FindModel("broadmaw");
  SkinArt art(*m, PlainStyle(base, "#FFF4C2", "#FFFFFF", "fade", finish));
  return art.Tilted(size);
}

// ---- [SECTION] panels and buttons
Canvas Panel(int w, int h, float radius, Color fill, Color border, float borderWidth) {
  Canvas c(w, h);
  const Mask m =
      ShapeMask(w, h, One(RoundRectC(1, 1, float(w) - 1, float(h) - 1, radius, 10)), Affine{});
  c.Paint(m, [&](int, int y) {
    return VerticalGradient(float(y), 0, float(h), Lighten(fill, 0.04f), Darken(fill, 0.08f));
  });
  if (borderWidth > 0) c.Fill(Ring(m, borderWidth), border);
  return c;
}
// Stacks shadow, body, gloss and rim, in that order. For a height of 128 the body covers y 2 to
// 120 and the shadow 8 to 126, so the shadow shows below the body. The canvas size includes the
// shadow, which means the visible button is 8 pixels shorter and narrower than w and h suggest at
// its edges.
Canvas Button(int w, int h, Color fill) {
  Canvas c(w, h);
  const float r = float(h) / 2 - 2;
  const Mask shadow =
      ShapeMask(w, h, One(RoundRectC(4, 8, float(w) - 4, float(h) - 2, r, 12)), Affine{});
  c.Fill(Blur(shadow, 3), {0, 0, 0, 0.4f});
  const Mask m =
      ShapeMask(w, h, One(RoundRectC(4, 2, float(w) - 4, float(h) - 8, r, 12)), Affine{});
  c.Paint(m, [&](int, int y) {
    // The gradient limits match the top and bottom of the body, not the canvas, so the full range
    // of colour falls on the button itself.
    return VerticalGradient(float(y), 2, float(h) - 8, Lighten(fill, 0.18f), Darken(fill, 0.12f));
  });
  const Mask gloss = ShapeMask(
      w, h, One(RoundRectC(16, 8, float(w) - 16, float(h) * 0.42f, r * 0.6f, 10)), Affine{});
  c.Fill(gloss, {1, 1, 1, 0.16f});
  // The rim is drawn after the gloss so that the highlight cannot wash it out.
  c.Fill(Ring(m, 2), WithAlpha(Darken(fill, 0.35f), 0.9f));
  return c;
}
// Paints an opaque backdrop from three parts: a vertical gradient, faint diagonal stripes and a
// darkening towards the edges. Alpha is set to 1 at the end, whatever the alpha of the two
// colours.
Canvas Background(int w, int h, Color top, Color bottom) {
  Canvas c(w, h);
  c.PaintAll([&](int x, int y) {
    Color base = VerticalGradient(float(y), 0, float(h), top, bottom);
    // The stripes follow x + y, so they run diagonally and alternate every 28 steps. A sum of 10
    // gives 0.36 and is lightened, 30 gives 1.07 and is not, and 60 wraps round to 0.14 and is
    // lightened again.
    const float stripe = std::fmod(float(x + y) / 28.0f, 2.0f) < 1.0f ? 0.012f : 0.0f;
    const float dx = (float(x) - float(w) / 2) / float(w),
                dy = (float(y) - float(h) * 0.4f) / float(h);
    // The brightest point lies at 40 percent of the height, not in the middle. A bottom corner has
    // dx 0.5 and dy 0.6, giving 1 - 0.61 * 1.6 = 0.024 and a shade factor of about 0.80, against
    // 1.0 at the bright point.
    const float vignette = Clamp01(1 - (dx * dx + dy * dy) * 1.6f);
    return WithAlpha(Lighten(Shade(base, 0.8f + 0.2f * vignette), stripe), 1);
  });
  return c;
}
Canvas Pill(int w, int h, Color top, Color bottom) {
  Canvas c(w, h);
  const Mask m = ShapeMask(
      w, h, One(RoundRectC(1, 1, float(w) - 1, float(h) - 1, float(h) / 2 - 1, 10)), Affine{});
  c.Paint(m, [&](int, int y) { return VerticalGradient(float(y), 0, float(h), top, bottom); });
  return c;
}
// Draws count white beams around the centre on a transparent square. The cosine of the angle times
// count peaks count times per turn, and Smooth sharpens those peaks into beams with clear gaps
// between them.
Canvas Rays(int size, int count) {
  Canvas c(size, size);
  c.PaintAll([&](int x, int y) {
    const float dx = float(x) - float(size) / 2, dy = float(y) - float(size) / 2;
    const float r = std::sqrt(dx * dx + dy * dy) / (float(size) / 2);
    const float a = std::atan2(dy, dx);
    const float ray = Smooth(0.55f, 0.9f, 0.5f + 0.5f * std::cos(a * float(count)));
    // Two terms share the alpha: the beams, which fade to nothing at the edge of the circle, and a
    // round core that ends at r = 1 / 2.2, about 0.45. Both are zero in the corners, so the square
    // canvas does not show.
    return Color{1, 1, 1, ray * Clamp01(1 - r) * 0.8f + Clamp01(1 - r * 2.2f) * 0.5f};
  });
  return c;
}
Canvas Glow(int size) {
  Canvas c(size, size);
  c.PaintAll([&](int x, int y) {
    const float dx = float(x) - float(size) / 2, dy = float(y) - float(size) / 2;
    const float r = std::sqrt(dx * dx + dy * dy) / (float(size) / 2);
    // Squaring the fade makes the glow soft: halfway out the alpha is 0.25 rather than 0.5. The
    // clamp has to come before the squaring, since in the corners 1 - r is negative and its square
    // would bring the light back.
    return Color{1, 1, 1, Clamp01(1 - r) * Clamp01(1 - r)};
  });
  return c;
}

// ---- [SECTION] rewards, rank, battle pass, adverts, present
Canvas RandomCaseReward() {
  PaletteStyle s{"star", {Hex("#3A4A66"), Hex("#5A7BFF"), Hex("#FFD23F")}};
  // The mark is painted on its own 256 pixel canvas and laid over at full size, centred near the
  // top right at (196, 70). Those coordinates assume that the picture underneath is 256 pixels
  // square too.
  Canvas c = CaseArt(s, true);
  Canvas mark(256, 256);
  FillOutlined(mark, QuestionMark(0, 0, 1), UnitToPixels(196, 70, 48), Hex("#FFD23F"), 4);
  c.Draw(mark, 0, 0, 256, 256);
  return c;
}
Canvas RandomBoxReward() {
  PaletteStyle s{"star", {Hex("#8D6A44"), Hex("#E0C48F"), Hex("#FFD23F")}};
  Canvas c = BoxArt(s, true);
  Canvas mark(256, 256);
  FillOutlined(mark, QuestionMark(0, 0, 1), UnitToPixels(200, 64, 48), Hex("#FFD23F"), 4);
  c.Draw(mark, 0, 0, 256, 256);
  return c;
}
Canvas RandomKnifeReward() {
  Canvas c(256, 256);
  c.PaintAll([&](int x, int y) {
    // Distance from the centre as a share of 128, so the golden halo starts at alpha 0.6 and is
    // gone where it would touch the edge of the canvas. It is painted first so that the knife and
    // the question mark sit on top of it.
    const float r = std::sqrt(float((x - 128) * (x - 128) + (y - 128) * (y - 128))) / 128;
    return WithAlpha(Hex("#FFC02E"), Clamp01(1 - r) * 0.6f);
  });
  const WeaponModel* m = FindModel("sickleback");
  SkinArt art(*m, PlainStyle("#E0A020", "#FFC02E", "#FFF1B0", "fade", "gold"));
  c.Draw(art.RankPreview(), 0, 0, 256, 256);
  Canvas mark(256, 256);
  FillOutlined(mark, QuestionMark(0, 0, 1), UnitToPixels(204, 60, 44), kWhite, 4);
  c.Draw(mark, 0, 0, 256, 256);
  return c;
}
// Draws three piles of coins with one large coin in front. The same geometry serves both
// currencies, and the two colours alone tell them apart.
Canvas CoinStack(Color light, Color dark) {
  Canvas c(256, 256);
  const Affine xf = UnitToPixels(128, 128, 112);
  for (int col = 0; col < 3; ++col) {
    const float x = -0.55f + 0.55f * float(col);
    // The formula gives piles of 2, 5 and 2 coins: the outer columns get 4 - 2, and the middle one
    // 4 - 0 plus one extra.
    const int height = 4 - std::abs(col - 1) * 2 + (col == 1 ? 1 : 0);
    for (int k = 0; k < height; ++k) {
      const float y = -0.7f + 0.16f * float(k);
      // Each coin is a dark side, made of a lower ellipse and a short box, with a light top
      // ellipse laid over it. Going from the bottom up lets each coin cover the one below;
      // reversing the loop would turn the pile inside out.
      FillOutlined(
          c,
          {One(EllipseC(x, y - 0.06f, 0.36f, 0.14f, 32)), Box(x - 0.36f, y - 0.06f, x + 0.36f, y)},
          xf, dark, 2);
      Fill(c, {One(EllipseC(x, y, 0.36f, 0.14f, 32))}, xf, light);
    }
  }
  Coin(c, xf, 0.1f, 0.45f, 0.42f, light, dark);
  return c;
}
// Builds both pass pictures from one layout, and the flag switches the colours and the emblem. The
// limits 504 and 248 are the canvas size less the 8 pixel margin, and must be changed along with w
// and h.
Canvas PassBanner(bool gold) {
  const int w = 512, h = 256;
  Canvas c(w, h);
  const Color top = gold ? Hex("#FFE27A") : Hex("#E6EBF2"),
              bottom = gold ? Hex("#B9770E") : Hex("#7D8796");
  const Mask m = ShapeMask(w, h, One(RoundRectC(8, 8, 504, 248, 36, 10)), Affine{});
  c.Paint(m, [&](int, int y) { return VerticalGradient(float(y), 8, 248, top, bottom); });
  c.Fill(Ring(m, 5), WithAlpha(Darken(bottom, 0.3f), 0.9f));
  // The beams fill a 256 pixel square in the middle of the banner, at about a third of their
  // strength, and go under the emblem drawn afterwards.
  c.Draw(Rays(256, 10), 128, 0, 256, 256, 0.35f);
  const Color inks[3] = {gold ? Hex("#FFF6C9") : Hex("#FFFFFF"),
                         gold ? Hex("#C98A12") : Hex("#9AA4B2"), Hex("#FF4FD2")};
  DrawEmblem(c, MakeEmblem(gold ? "crown" : "star"), UnitToPixels(256, 128, 80), inks);
  return c;
}
Canvas LockOverlay() {
  // The fill is partly transparent so that whatever lies beneath stays visible, and the border
  // width of 0 leaves out the border. The lock is centred: 72 + 112 + 72 makes 256.
  Canvas c = Panel(256, 256, 32, WithAlpha(Hex("#0B0E14"), 0.72f), {0, 0, 0, 0}, 0);
  c.Draw(LockIcon(), 72, 72, 112, 112);
  return c;
}
Canvas LevelBadge() {
  Canvas c(128, 128);
  // Passes 6 as the last argument where Circ passes 40. The inner plate uses the same value, and
  // the two have to stay equal for its edge to run parallel to the outer one.
  FillOutlined(c, {One(EllipseC(0, 0, 0.95f, 0.95f, 6))}, IconSpace(128), kAccent);
  Fill(c, {One(EllipseC(0, 0, 0.72f, 0.72f, 6))}, IconSpace(128), Darken(kAccent, 0.25f));
  return c;
}
Canvas HouseAdvert() {
  const int w = 540, h = 960;
  Canvas c = Background(w, h, Hex("#2B1B4A"), Hex("#0C0A18"));
  // The beams are 512 wide and start at 14, which centres them in 540; the case below is centred
  // the same way with 110 + 320 + 110.
  c.Draw(Rays(512, 14), 14, 180, 512, 512, 0.4f);
  PaletteStyle s{"crown", {Hex("#1B1306"), Hex("#E8B931"), Hex("#FFF4C2")}};
  c.Draw(CaseArt(s, false), 110, 260, 320, 320);
  c.Draw(AdvertIcon(), 206, 640, 128, 128);
  Canvas sparkle(w, h);
  for (int i = 0; i < 14; ++i) {
    // The index and a fixed seed decide the scatter, so the stars land in the same places on each
    // run. The second argument, 0, 1 or 2, gives x, y and size their own values, which stops them
    // from moving in step.
    const float x = 40 + 460 * Hash01(i, 0, 99), y = 80 + 800 * Hash01(i, 1, 99);
    Fill(sparkle, {One(StarC(x, y, 4, 10 + 10 * Hash01(i, 2, 99), 3))}, Affine{}, {1, 1, 1, 0.8f});
  }
  c.Draw(sparkle, 0, 0, float(w), float(h));
  return c;
}
Canvas Banner() {
  // The icon ends at x 92 and the case starts at 540, which leaves the stretch between them empty.
  Canvas c = Panel(640, 100, 20, Hex("#3A1F6B"), Hex("#FF8A1F"), 3);
  c.Draw(AdvertIcon(), 20, 14, 72, 72);
  PaletteStyle s{"bolt", {Hex("#14161C"), Hex("#FFCC00"), Hex("#FF5A36")}};
  c.Draw(CaseArt(s, false), 540, 4, 92, 92);
  return c;
}

// ---- [SECTION] minigame
Canvas Enemy(int v) {
  Canvas c(256, 256);
  const Affine xf = UnitToPixels(128, 128, 112);
  Fill(c, {One(EllipseC(0, -0.92f, 0.6f, 0.08f, 32))}, xf, {0, 0, 0, 0.35f});
  switch (v) {
    case 0:  // paper target on a stand
      // The post goes first and reaches up to -0.3, behind the disc whose lower edge is at -0.48,
      // so no gap can show between them.
      FillOutlined(c, {Box(-0.05f, -0.92f, 0.05f, -0.3f), Box(-0.4f, -0.95f, 0.4f, -0.88f)}, xf,
                   Hex("#8D6A44"));
      FillOutlined(c, {Circ(0, 0.2f, 0.68f)}, xf, Hex("#F4F1E8"));
      Fill(c, {RingS(0, 0.2f, 0.42f, 0.56f)}, xf, Hex("#E63946"));
      Fill(c, {RingS(0, 0.2f, 0.18f, 0.3f)}, xf, Hex("#E63946"));
      Fill(c, {Circ(0, 0.2f, 0.08f)}, xf, Hex("#E63946"));
      break;
    case 1:  // quad drone
      // The masts and rotors are drawn before the arm and the body, which cover the lower ends of
      // the masts.
      for (float x : {-0.62f, 0.62f}) {
        FillOutlined(c, {Box(x - 0.05f, 0.0f, x + 0.05f, 0.3f)}, xf, Hex("#495057"));
        FillOutlined(c, {One(EllipseC(x, 0.32f, 0.34f, 0.06f, 24))}, xf, Hex("#ADB5BD"));
      }
      FillOutlined(c, {Box(-0.62f, -0.05f, 0.62f, 0.05f)}, xf, Hex("#495057"));
      FillOutlined(c, {RBox(-0.34f, -0.34f, 0.34f, 0.16f, 0.14f)}, xf, Hex("#3A86FF"));
      Fill(c, {Circ(0, -0.1f, 0.12f)}, xf, Hex("#FF3B3B"));
      break;
    case 2:  // boxy robot
      FillOutlined(c, {RBox(-0.45f, -0.9f, 0.45f, -0.05f, 0.12f)}, xf, Hex("#6C757D"));
      FillOutlined(c, {RBox(-0.38f, 0.0f, 0.38f, 0.6f, 0.12f)}, xf, Hex("#ADB5BD"));
      Fill(c, {RBox(-0.28f, 0.22f, 0.28f, 0.4f, 0.06f)}, xf, Hex("#212529"));
      Fill(c, {Circ(-0.12f, 0.31f, 0.06f), Circ(0.12f, 0.31f, 0.06f)}, xf, Hex("#FF3B3B"));
      FillOutlined(c, {Box(-0.03f, 0.6f, 0.03f, 0.82f)}, xf, Hex("#495057"));
      Fill(c, {Circ(0, 0.86f, 0.07f)}, xf, Hex("#FFD23F"));
      break;
    case 3:  // blob creature
      FillOutlined(c, {One(EllipseC(0, -0.2f, 0.7f, 0.62f, 40))}, xf, Hex("#52B788"));
      Fill(c, {Circ(-0.24f, 0.0f, 0.16f), Circ(0.24f, 0.0f, 0.16f)}, xf, kWhite);
      // The pupils are set 0.04 closer to the middle than the whites, which makes the creature
      // look straight ahead at the player.
      Fill(c, {Circ(-0.2f, -0.02f, 0.07f), Circ(0.2f, -0.02f, 0.07f)}, xf, kInk);
      Fill(c, {One(ArcBandC(0, -0.25f, 0.22f, 0.3f, 200, 340, 16))}, xf, kInk);
      break;
    default:  // armoured bot with a visor
      FillOutlined(c, {Poly({{-0.6f, -0.9f}, {0.6f, -0.9f}, {0.5f, 0.1f}, {-0.5f, 0.1f}})}, xf,
                   Hex("#343A40"));
      // An inner radius of 0 makes a solid dome. Its radius of 0.5 and its base at y 0.1 match the
      // top edge of the body, so the head meets the shoulders exactly.
      FillOutlined(c, {One(ArcBandC(0, 0.1f, 0, 0.5f, 0, 180, 24))}, xf, Hex("#495057"));
      Fill(c, {RBox(-0.4f, 0.18f, 0.4f, 0.36f, 0.08f)}, xf, Hex("#FF8A1F"));
      Fill(c, {Box(-0.3f, -0.55f, 0.3f, -0.45f)}, xf, Hex("#FF8A1F"));
      break;
  }
  return c;
}
Canvas MinigameWeapon() {
  // The model name must be known to FindModel, whose result is used without further checks. The
  // sprite is then fitted to 512 by 256, which would stretch it if its own proportions were not
  // two to one.
  const WeaponModel* m = FindModel("longreach");
  SkinArt art(*m, PlainStyle("#3D4A3D", "#6B7F5B", "#FF8A1F", "camo", "satin"));
  Canvas big = art.Sprite();
  Canvas c(512, 256);
  c.Draw(big, 0, 0, 512, 256);
  return c;
}
Canvas Flash() {
  Canvas c(256, 256);
  c.Draw(Glow(256), 0, 0, 256, 256, 0.9f);
  const Mask star = ShapeMask(256, 256, One(StarC(128, 128, 8, 120, 34, 0)), Affine{});
  c.Paint(star, [&](int x, int y) {
    // The gradient radius equals the outer radius of the star, so the colour goes from white in
    // the middle to full amber right at the tips.
    return RadialGradient(float(x), float(y), 128, 128, 120, Hex("#FFFFFF"), Hex("#FFB23F"));
  });
  return c;
}
// Paints the shooting range in layers: a wall of graded blue above y 560, a noisy floor below it,
// six panels standing on that line and an orange strip over the seam.
Canvas Range() {
  const int w = 540, h = 960;
  Canvas c(w, h);
  c.PaintAll([&](int x, int y) {
    if (y < 560) return VerticalGradient(float(y), 0, 560, Hex("#1E2A44"), Hex("#3B4F6B"));
    // Dividing x by 30 but y by 12 stretches the noise sideways, so the floor shows flat streaks
    // rather than round blotches.
    const float n = ValueNoise(float(x) / 30, float(y) / 12, 5);
    return Shade(VerticalGradient(float(y), 560, 960, Hex("#4A4036"), Hex("#231E1A")),
                 0.9f + 0.2f * n);
  });
  for (int i = 0; i < 6; ++i) {
    // The panels start every 96 pixels, at 12, 108 and so on up to 492. The last one would end at
    // 562, so the right edge of the canvas cuts it off.
    const float x = float(i) * 96 + 12;
    const Mask wall = ShapeMask(w, h, One(RectC(x, 420, x + 70, 560)), Affine{});
    c.Paint(wall, [&](int, int y) {
      return VerticalGradient(float(y), 420, 560, Hex("#5C677D"), Hex("#33415C"));
    });
  }
  // Covers y 556 to 566 and so hides the line at 560 where the panels, the back wall and the floor
  // meet. It must be painted after them.
  c.Fill(ShapeMask(w, h, One(RectC(0, 556, 540, 566)), Affine{}), Hex("#FF8A1F"));
  return c;
}

// ---- [SECTION] the table of paths
using Painter = std::function<Canvas()>;

// Maps each asset path to the function that paints it. The map is built once, on the first call,
// and holds only functions, so nothing is painted until an entry is called. std::less<> lets the
// lookups below search with a string_view without making a string. Paths must be unique: a
// repeated key would silently keep a single entry.
const std::map<std::string, Painter, std::less<>>& Table() {
  static const std::map<std::string, Painter, std::less<>> table = {
      {"UI/Icons/gold", GoldIcon},
      {"UI/Icons/coins", CoinsIcon},
      {"UI/Icons/advert", AdvertIcon},
      {"UI/Icons/lock", LockIcon},
      {"UI/Icons/tick", TickIcon},
      {"UI/Icons/arrow",
       [] {
         return Glyph({Poly({{-0.8f, -0.35f},
                             {0.0f, 0.5f},
                             {0.8f, -0.35f},
                             {0.55f, -0.6f},
                             {0.0f, -0.02f},
                             {-0.55f, -0.6f}})});
       }},
      {"UI/Icons/arrow_down",
       [] {
         // The arrow above flipped top to bottom. The points are listed in a different order so
         // that they still run clockwise.
         return Glyph({Poly({{-0.8f, 0.35f},
                             {-0.55f, 0.6f},
                             {0.0f, 0.02f},
                             {0.55f, 0.6f},
                             {0.8f, 0.35f},
                             {0.0f, -0.5f}})});
       }},
      {"UI/Icons/back",
       [] {
         return Glyph(Join({Line({{0.8f, 0.0f}, {-0.6f, 0.0f}}, 0.22f),
                            Line({{-0.1f, 0.55f}, {-0.7f, 0.0f}, {-0.1f, -0.55f}}, 0.22f)}));
       }},
      {"UI/Icons/stattrack", StatTrackIcon},
      {"UI/Icons/fragment", FragmentIcon},
      {"UI/Icons/star_on", [] { return StarIcon(true); }},
      {"UI/Icons/star_off", [] { return StarIcon(false); }},
      {"UI/Icons/gift",
       [] { return Downscaled(GiftArt(Hex("#E63946"), Hex("#FFD23F"), false), 128); }},
      {"UI/Icons/case",
       [] {
         // The colours and emblem repeat those of the random case reward, so the small icon
         // matches the large picture. The box entry below does the same with the random box
         // reward.
         return Downscaled(
             CaseArt({"star", {Hex("#3A4A66"), Hex("#5A7BFF"), Hex("#FFD23F")}}, false), 128);
       }},
      {"UI/Icons/box",
       [] {
         return Downscaled(
             BoxArt({"star", {Hex("#8D6A44"), Hex("#E0C48F"), Hex("#FFD23F")}}, false), 128);
       }},
      {"UI/Icons/knife", [] { return KnifeIcon(128, "#C9D1DB", "satin"); }},
      {"UI/Icons/notification", NotificationIcon},
      {"UI/Icons/new", NewIcon},
      {"UI/Icons/close", CloseIcon},
      {"UI/Icons/settings", [] { return Glyph(GearGlyph()); }},
      {"UI/Icons/sound_on",
       [] {
         // Both waves are bands 0.12 thick around one centre just right of the speaker, each
         // spanning 50 degrees up and down, so they look like rings spreading from it.
         return ToggleIcon(Speaker(), true,
                           {One(ArcBandC(0.1f, 0, 0.35f, 0.47f, -50, 50, 12)),
                            One(ArcBandC(0.1f, 0, 0.62f, 0.74f, -50, 50, 12))});
       }},
      {"UI/Icons/sound_off", [] { return ToggleIcon(Speaker(), false, {}); }},
      {"UI/Icons/music_on", [] { return ToggleIcon(Note(), true, {}); }},
      {"UI/Icons/music_off", [] { return ToggleIcon(Note(), false, {}); }},
      {"UI/Icons/filter",
       [] {
         return Glyph({Poly({{-0.9f, 0.8f},
                             {0.9f, 0.8f},
                             {0.15f, -0.1f},
                             {0.15f, -0.85f},
                             {-0.15f, -0.65f},
                             {-0.15f, -0.1f}})});
       }},
      {"UI/Icons/sort",
       [] {
         return Glyph({Poly({{-0.75f, 0.2f}, {-0.4f, 0.8f}, {-0.05f, 0.2f}}),
                       Box(-0.5f, -0.8f, -0.3f, 0.25f),
                       Poly({{0.05f, -0.2f}, {0.4f, -0.8f}, {0.75f, -0.2f}}),
                       Box(0.3f, -0.25f, 0.5f, 0.8f)});
       }},
      {"UI/Icons/trash",
       [] {
         return Glyph({Box(-0.8f, 0.5f, 0.8f, 0.66f), Box(-0.25f, 0.66f, 0.25f, 0.82f),
                       Poly({{-0.62f, 0.4f}, {0.62f, 0.4f}, {0.5f, -0.9f}, {-0.5f, -0.9f}})});
       }},
      {"UI/Icons/leaderboard",
       [] {
         return Glyph({Box(-0.9f, -0.85f, -0.35f, 0.1f), Box(-0.28f, -0.85f, 0.28f, 0.55f),
                       Box(0.35f, -0.85f, 0.9f, -0.2f), One(StarC(0, 0.8f, 5, 0.2f, 0.09f))});
       }},
      {"UI/Icons/chat",
       [] {
         return Glyph({RBox(-0.9f, -0.4f, 0.9f, 0.8f, 0.3f),
                       Poly({{-0.5f, -0.3f}, {-0.1f, -0.3f}, {-0.6f, -0.85f}})});
       }},
      {"UI/Icons/promo",
       [] {
         return Glyph({Shape{RoundRectC(-0.95f, -0.55f, 0.95f, 0.55f, 0.12f),
                             EllipseC(-0.95f, 0, 0.2f, 0.2f), EllipseC(0.95f, 0, 0.2f, 0.2f)}});
       }},
      {"UI/Icons/sell",
       [] {
         // The small ellipse is a second contour inside the tag, which makes it the hole for the
         // string.
         return Glyph({Shape{
             PolyC({{-0.9f, 0.1f}, {-0.1f, 0.9f}, {0.85f, 0.9f}, {0.85f, -0.05f}, {0.05f, -0.85f}}),
             EllipseC(0.5f, 0.55f, 0.14f, 0.14f)}});
       }},
      {"UI/Icons/market",
       [] {
         // The market tab further down holds its own copy of these numbers, so a change to the
         // cart has to be made in both places.
         return Glyph(
             Join({Line({{-0.95f, 0.75f}, {-0.65f, 0.75f}, {-0.4f, -0.35f}, {0.7f, -0.35f}}, 0.14f),
                   {Poly({{-0.58f, 0.45f}, {0.9f, 0.45f}, {0.75f, -0.15f}, {-0.45f, -0.15f}}),
                    Circ(-0.3f, -0.7f, 0.15f), Circ(0.55f, -0.7f, 0.15f)}}));
       }},
      {"UI/Icons/craft",
       [] {
         // The head is turned about its own centre and then moved to the top of the handle; the
         // other order would swing it around the icon's centre.
         return Glyph(
             Join({{One(Transformed(RoundRectC(-0.55f, -0.2f, 0.55f, 0.2f, 0.06f),
                                    Affine::Translate(-0.12f, 0.5f) * Affine::Rotate(-30)))},
                   Line({{-0.05f, 0.4f}, {0.55f, -0.85f}}, 0.2f)}));
       }},
      {"UI/Icons/inspect",
       [] {
         // The inner circle of radius 0.42 is a hole in the eye, while the pupil is a separate
         // shape and therefore stays solid inside that hole.
         return Glyph(
             {Shape{EllipseC(0, 0, 0.95f, 0.55f), EllipseC(0, 0, 0.42f, 0.42f)}, Circ(0, 0, 0.2f)});
       }},
      {"UI/Icons/use",
       [] {
         return Glyph({
             Poly({{-0.8f, -0.8f}, {-0.8f, 0.8f}, {0.8f, 0.8f}, {0.8f, -0.2f}, {0.2f, -0.8f}}),
         });
       }},
      {"UI/Icons/upgrade",
       [] {
         return Glyph(Join({Line({{-0.7f, -0.1f}, {0.0f, 0.6f}, {0.7f, -0.1f}}, 0.24f),
                            Line({{-0.7f, -0.7f}, {0.0f, 0.0f}, {0.7f, -0.7f}}, 0.24f)}));
       }},
      {"UI/Icons/create",
       [] {
         return Glyph({One(StarC(-0.2f, 0.1f, 4, 0.8f, 0.22f)), Box(0.45f, 0.4f, 0.6f, 0.95f),
                       Box(0.25f, 0.6f, 0.8f, 0.75f)});
       }},
      {"UI/Icons/plus",
       [] {
         return Glyph({Box(-0.12f, -0.8f, 0.12f, 0.8f), Box(-0.8f, -0.12f, 0.8f, 0.12f)});
       }},
      {"UI/Icons/decal_marker",
       [] {
         // Four corner brackets around the sticker being placed.
         return Glyph({Box(-0.95f, 0.55f, -0.8f, 0.95f), Box(-0.95f, 0.8f, -0.55f, 0.95f),
                       Box(0.8f, 0.55f, 0.95f, 0.95f), Box(0.55f, 0.8f, 0.95f, 0.95f),
                       Box(-0.95f, -0.95f, -0.8f, -0.55f), Box(-0.95f, -0.95f, -0.55f, -0.8f),
                       Box(0.8f, -0.95f, 0.95f, -0.55f), Box(0.55f, -0.95f, 0.95f, -0.8f)});
       }},
      {"UI/Icons/minus", [] { return Glyph({Box(-0.8f, -0.12f, 0.8f, 0.12f)}); }},
      {"UI/Icons/rotate",
       [] {
         return Glyph({One(ArcBandC(0, 0, 0.55f, 0.75f, 30, 320, 30)),
                       Poly({{0.45f, 0.15f}, {0.95f, 0.25f}, {0.75f, 0.75f}})});
       }},
      {"UI/Icons/crown",
       [] {
         Canvas c(128, 128);
         const Color inks[3] = {Hex("#FFD54A"), Hex("#C98A12"), Hex("#FF4FD2")};
         DrawEmblem(c, MakeEmblem("crown"), IconSpace(128), inks);
         return c;
       }},
      {"UI/Icons/xp",
       [] {
         Canvas c(128, 128);
         const Color inks[3] = {Hex("#4CC9F0"), Hex("#3A86FF"), Hex("#E0F7FF")};
         DrawEmblem(c, MakeEmblem("diamond"), IconSpace(128), inks);
         return c;
       }},
      {"UI/Icons/battlepass",
       [] {
         Canvas c(128, 128);
         const Color inks[3] = {kAccent, Hex("#FFD23F"), kWhite};
         DrawEmblem(c, MakeEmblem("shield"), IconSpace(128), inks);
         return c;
       }},
      {"UI/Icons/rank", [] { return Downscaled(RankEmblem(9), 128); }},
      {"UI/Icons/missions",
       [] {
         return Glyph(Join({{Shape{RoundRectC(-0.8f, -0.95f, 0.8f, 0.85f, 0.12f),
                                   RoundRectC(-0.62f, -0.78f, 0.62f, 0.68f, 0.06f)}},
                            Line({{-0.45f, 0.3f}, {-0.3f, 0.15f}, {-0.05f, 0.45f}}, 0.1f),
                            {Box(0.05f, 0.25f, 0.45f, 0.35f), Box(-0.45f, -0.2f, 0.45f, -0.1f),
                             Box(-0.45f, -0.5f, 0.45f, -0.4f)}}));
       }},
      {"UI/Icons/shop",
       [] {
         // The shop tab repeats this bag with the same numbers, so the two must be edited together
         // to stay alike.
         return Glyph({Shape{RoundRectC(-0.75f, -0.9f, 0.75f, 0.4f, 0.12f)},
                       One(ArcBandC(0, 0.4f, 0.28f, 0.42f, 0, 180, 16))});
       }},
      {"UI/Icons/profile", [] { return Glyph(Person()); }},
      {"UI/Icons/info",
       [] {
         return Glyph({Shape{EllipseC(0, 0, 0.95f, 0.95f), EllipseC(0, 0, 0.78f, 0.78f)},
                       Circ(0, 0.42f, 0.11f), Box(-0.09f, -0.55f, 0.09f, 0.22f)});
       }},
      {"UI/Icons/timer",
       [] {
         return Glyph(Join({{RingS(0, -0.05f, 0.72f, 0.9f), Box(-0.15f, 0.9f, 0.15f, 1.0f)},
                            Line({{0, -0.05f}, {0, 0.45f}}, 0.12f),
                            Line({{0, -0.05f}, {0.35f, -0.25f}}, 0.12f)}));
       }},
      {"UI/Tabs/profile", [] { return Glyph(Person()); }},
      {"UI/Tabs/inventory", [] { return Glyph(Backpack()); }},
      {"UI/Tabs/present", [] { return Glyph(GiftGlyph()); }},
      {"UI/Tabs/settings", [] { return Glyph(GearGlyph()); }},
      {"UI/Tabs/game", [] { return Glyph(CrosshairGlyph()); }},
      {"UI/Tabs/shop",
       [] {
         return Glyph({Shape{RoundRectC(-0.75f, -0.9f, 0.75f, 0.4f, 0.12f)},
                       One(ArcBandC(0, 0.4f, 0.28f, 0.42f, 0, 180, 16))});
       }},
      {"UI/Tabs/market",
       [] {
         return Glyph(
             Join({Line({{-0.95f, 0.75f}, {-0.65f, 0.75f}, {-0.4f, -0.35f}, {0.7f, -0.35f}}, 0.14f),
                   {Poly({{-0.58f, 0.45f}, {0.9f, 0.45f}, {0.75f, -0.15f}, {-0.45f, -0.15f}}),
                    Circ(-0.3f, -0.7f, 0.15f), Circ(0.55f, -0.7f, 0.15f)}}));
       }},
      {"UI/Tabs/battlepass", [] { return Glyph({One(StarC(0, 0.05f, 5, 1.0f, 0.45f))}); }},
      {"UI/Tabs/rank",
       [] {
         // One chevron drawn three times, 0.6 apart in height. The stroke width of 0.26 leaves
         // clear gaps between them.
         return Glyph(Join({Line({{-0.7f, 0.3f}, {0.0f, 0.8f}, {0.7f, 0.3f}}, 0.26f),
                            Line({{-0.7f, -0.3f}, {0.0f, 0.2f}, {0.7f, -0.3f}}, 0.26f),
                            Line({{-0.7f, -0.9f}, {0.0f, -0.4f}, {0.7f, -0.9f}}, 0.26f)}));
       }},
      {"UI/Rewards/random_case", RandomCaseReward},
      {"UI/Rewards/random_box", RandomBoxReward},
      {"UI/Rewards/random_knife", RandomKnifeReward},
      {"UI/Rewards/gold", [] { return CoinStack(Hex("#FFE27A"), Hex("#C98A12")); }},
      {"UI/Rewards/coins", [] { return CoinStack(Hex("#F4F7FA"), Hex("#8E99A8")); }},
      {"UI/Backgrounds/main", [] { return Background(540, 960, Hex("#1E2636"), Hex("#0C1017")); }},
      {"UI/Backgrounds/opening",
       [] { return Background(540, 960, Hex("#25203A"), Hex("#0B0A14")); }},
      {"UI/Panels/card", [] { return Panel(256, 256, 40, kSlate, Hex("#364360"), 2); }},
      {"UI/Panels/card_dark",
       [] { return Panel(256, 256, 40, Hex("#151B26"), Hex("#263145"), 2); }},
      {"UI/Panels/tile", [] { return Panel(256, 256, 28, Hex("#2A3548"), Hex("#3E4C68"), 2); }},
      {"UI/Panels/tile_selected", [] { return Panel(256, 256, 28, Hex("#2A3548"), kAccent, 5); }},
      {"UI/Panels/dialog", [] { return Panel(512, 512, 48, Hex("#1B2230"), Hex("#3E4C68"), 3); }},
      {"UI/Panels/topbar", [] { return Panel(1080, 180, 0, Hex("#151B26"), Hex("#263145"), 0); }},
      {"UI/Panels/tabbar", [] { return Panel(1080, 200, 0, Hex("#111620"), Hex("#263145"), 0); }},
      {"UI/Panels/chip", [] { return Pill(192, 96, Hex("#33405A"), Hex("#253047")); }},
      {"UI/Panels/input", [] { return Panel(512, 128, 28, Hex("#0F141D"), Hex("#3E4C68"), 3); }},
      {"UI/Panels/strip_cell",
       [] { return Panel(256, 320, 20, Hex("#1A2130"), Hex("#3A4660"), 3); }},
      {"UI/Panels/strip_marker",
       [] {
         Canvas c(48, 420);
         // Works in pixels with y pointing down, because the transform is the identity. The
         // arrowheads point inwards with tips at y 28 and 392, and the bar from 20 to 400 overlaps
         // both, so the outline runs round one joined marker.
         FillOutlined(c,
                      {Box(20, 20, 28, 400), Poly({{4, 0}, {44, 0}, {24, 28}}),
                       Poly({{4, 420}, {44, 420}, {24, 392}})},
                      Affine{}, Hex("#FFD23F"), 2);
         return c;
       }},
      {"UI/Panels/win_rays", [] { return Rays(512, 16); }},
      {"UI/Panels/glow", [] { return Glow(256); }},
      {"UI/Panels/shade",
       [] {
         // A flat colour has no detail to lose, so a small canvas is enough and can be stretched
         // over any area.
         Canvas c(32, 32);
         c.PaintAll([](int, int) { return Color{0.02f, 0.03f, 0.05f, 0.7f}; });
         return c;
       }},
      {"UI/Panels/divider", [] { return Pill(512, 8, Hex("#3E4C68"), Hex("#2A3548")); }},
      {"UI/Panels/progress_bg", [] { return Pill(512, 48, Hex("#0F141D"), Hex("#1A2130")); }},
      {"UI/Panels/progress_fill",
       [] { return Pill(512, 48, Lighten(kAccent, 0.2f), Darken(kAccent, 0.15f)); }},
      {"UI/Panels/slider_handle",
       [] {
         Canvas c(96, 96);
         FillOutlined(c, {Circ(0, 0, 0.95f)}, IconSpace(96), kWhite, 2);
         Fill(c, {Circ(0, 0, 0.45f)}, IconSpace(96), kAccent);
         return c;
       }},
      {"UI/Buttons/primary", [] { return Button(384, 128, kAccent); }},
      {"UI/Buttons/secondary", [] { return Button(384, 128, Hex("#3E4C68")); }},
      {"UI/Buttons/one_item", [] { return Button(768, 128, kAccent); }},
      {"UI/Buttons/disabled", [] { return Button(384, 128, Hex("#5B616B")); }},
      {"UI/Buttons/danger", [] { return Button(384, 128, Hex("#E5383B")); }},
      {"UI/Buttons/success", [] { return Button(384, 128, Hex("#2ECC71")); }},
      {"UI/Buttons/gold", [] { return Button(384, 128, Hex("#E8B931")); }},
      {"UI/Buttons/round",
       [] {
         Canvas c(128, 128);
         FillGradient(c, {Circ(0, 0, 0.95f)}, IconSpace(128), Lighten(kAccent, 0.2f),
                      Darken(kAccent, 0.2f));
         return c;
       }},
      {"UI/Rank/line_passed", [] { return Pill(256, 24, Lighten(kAccent, 0.15f), kAccent); }},
      {"UI/Rank/line_not_passed", [] { return Pill(256, 24, Hex("#4A5568"), Hex("#343C4C")); }},
      {"UI/Rank/arrow",
       [] {
         Canvas c(64, 64);
         // In pixel coordinates y grows downwards, so a base at y 10 and a tip at 56 make the
         // arrow point down.
         FillOutlined(c, {Poly({{6, 10}, {58, 10}, {32, 56}})}, Affine{}, kAccent, 2);
         return c;
       }},
      {"UI/Rank/no_rank",
       [] {
         Canvas c(128, 128);
         FillOutlined(c, {Circ(0, 0, 0.9f)}, IconSpace(128), Hex("#5B616B"));
         Fill(c, {Box(-0.45f, -0.1f, 0.45f, 0.1f)}, IconSpace(128), Hex("#C9D1DB"));
         return c;
       }},
      {"UI/BattlePass/gold_pass", [] { return PassBanner(true); }},
      {"UI/BattlePass/free_pass", [] { return PassBanner(false); }},
      {"UI/BattlePass/lock_overlay", LockOverlay},
      {"UI/BattlePass/level_badge", LevelBadge},
      {"UI/Ads/house_advert", HouseAdvert},
      {"UI/Ads/banner", Banner},
      {"UI/Minigame/enemy_0", [] { return Enemy(0); }},
      {"UI/Minigame/enemy_1", [] { return Enemy(1); }},
      {"UI/Minigame/enemy_2", [] { return Enemy(2); }},
      {"UI/Minigame/enemy_3", [] { return Enemy(3); }},
      {"UI/Minigame/enemy_4", [] { return Enemy(4); }},
      {"UI/Minigame/weapon", MinigameWeapon},
      {"UI/Minigame/flash", Flash},
      {"UI/Minigame/background", Range},
      {"UI/Minigame/crosshair",
       [] {
         Canvas c(128, 128);
         Fill(c, CrosshairGlyph(), IconSpace(128), Hex("#FF3B3B"));
         return c;
       }},
      {"UI/Present/present", [] { return GiftArt(Hex("#3A86FF"), Hex("#FFD23F"), true); }},
      {"UI/Present/present_rare", [] { return GiftArt(Hex("#8338EC"), Hex("#FF4FD2"), true); }},
      {"Gifts/gift", [] { return GiftArt(Hex("#E63946"), Hex("#FFD23F"), false); }},
  };
  return table;
}

}  // namespace

bool HasUiArt(std::string_view path) {
  // The table alone decides membership, not the prefix: the gift picture is listed here although
  // its path does not start with "UI/".
  return Table().count(path) > 0;
}

// Paints the picture for a path, or returns a default-constructed Canvas if the path is not in the
// table. Results are not kept, so each call paints again; callers that need a picture twice should
// hold on to it.
Canvas UiArt(std::string_view path) {
  auto it = Table().find(path);
  return it == Table().end() ? Canvas{} : it->second();
}

// Returns the paths in sorted order, since the map keeps its keys that way, so the list does not
// depend on the order of the entries above. No picture is painted here.
std::vector<std::string> UiArtPaths() {
  std::vector<std::string> out;
  for (const auto& [path, painter] : Table()) out.push_back(path);
  return out;
}

}  // namespace assetgen
