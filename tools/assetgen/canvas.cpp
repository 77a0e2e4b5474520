// Colours, affine maps, the even-odd coverage rasteriser, mask filters, canvas compositing and PNG
// encoding of the asset generator.
#include "canvas.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// The deflate level of the pictures' PNG streams, set by SetPngCompression.
int g_pngLevel = 6;

// The PNG's deflate stream from zlib: a fifth fewer bytes than the image writer's own encoder
// for the same pixels (the pictures are most of the download of the web build), at about the same
// time. Returns null (the writer then fails the picture) when zlib cannot compress.
unsigned char* ZlibCompress(unsigned char* data, int size, int* outSize, int /*quality*/) {
  // compressBound gives the largest size zlib can need, so compress2 does not run out of room. The
  // image writer releases the returned block with free(), so it has to come from malloc.
  uLongf bound = compressBound(static_cast<uLong>(size));
  auto* out = static_cast<unsigned char*>(std::malloc(bound));
  if (!out) return nullptr;
  // bound goes in as the capacity of the buffer and comes back as the compressed length, which is
  // what the caller gets in *outSize.
  if (compress2(out, &bound, data, static_cast<uLong>(size), g_pngLevel) != Z_OK) {
    std::free(out);
    return nullptr;
  }
  *outSize = static_cast<int>(bound);
  return out;
}

}  // namespace

// These macros must stand before the include, because the header picks its compressor while its
// implementation is being compiled. ZlibCompress has to be declared by then as well.
#define STBIW_ZLIB_COMPRESS ZlibCompress
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

namespace assetgen {

// ---------------------------------------------------------------------------------------- colour
Color Hex(std::string_view text) {
  if (!text.empty() && text[0] == '#') text.remove_prefix(1);
  auto nibble = [](char ch) -> int {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
  };
  // Short forms such as "#fff" fail this length test and give magenta, like a bad digit further
  // down.
  if (text.size() != 6 && text.size() != 8) return {1, 0, 1, 1};
  float v[4] = {0, 0, 0, 1};
  for (size_t i = 0; i < text.size() / 2; ++i) {
    const int hi = nibble(text[2 * i]);
    const int lo = nibble(text[2 * i + 1]);
    if (hi < 0 || lo < 0) return {1, 0, 1, 1};
    // Two digits become one channel in 0..1: "80" is 8 * 16 + 0 = 128, so 128 / 255 = 0.502. With
    // six digits v[3] is not written and alpha keeps its initial 1.
    v[i] = float(hi * 16 + lo) / 255.0f;
  }
  return {v[0], v[1], v[2], v[3]};
}

Color Hsv(float hue, float sat, float val, float alpha) {
  // A full turn of hue is 1, not 360, and values outside wrap: 1.25 becomes 0.25 and -0.1 becomes
  // 0.9.
  hue = hue - std::floor(hue);
  const float h6 = hue * 6;
  // For a tiny negative hue the wrap above can round to exactly 1, making h6 equal to 6; the
  // modulo sends that back to sector 0.
  const int i = int(h6) % 6;
  const float f = h6 - std::floor(h6);
  // p is the lowest channel, q falls and t rises across a sector. Hue 0.25 with sat and val 1
  // gives h6 = 1.5, sector 1, f = 0.5, so q = 0.5 and the result is (0.5, 1, 0).
  const float p = val * (1 - sat), q = val * (1 - sat * f), t = val * (1 - sat * (1 - f));
  switch (i) {
    case 0:
      return {val, t, p, alpha};
    case 1:
      return {q, val, p, alpha};
    case 2:
      return {p, val, t, alpha};
    case 3:
      return {p, q, val, alpha};
    case 4:
      return {t, p, val, alpha};
    default:
      return {val, p, q, alpha};
  }
}

// -------------------------------------------------------------------------------------- affine
Affine Affine::Inverse() const {
  const float det = a * d - b * c;
  // A map with determinant 0 has no inverse; id = 0 then makes the result send each point to the
  // origin instead of dividing by zero.
  const float id = det != 0 ? 1 / det : 0;
  Affine r;
  r.a = d * id;
  r.b = -b * id;
  r.c = -c * id;
  r.d = a * id;
  // The inverse shift is the old shift taken through the inverted linear part, so r.a to r.d must
  // be set before these two lines.
  r.tx = -(r.a * tx + r.b * ty);
  r.ty = -(r.c * tx + r.d * ty);
  return r;
}

Affine Affine::Rotate(float degrees) {
  const float rad = degrees * 3.14159265f / 180.0f;
  const float cs = std::cos(rad), sn = std::sin(rad);
  // Rotate(90) sends (1, 0) to (0, 1): counter-clockwise with y up, but clockwise to the eye in
  // pixel space, where y points down.
  return {cs, -sn, sn, cs, 0, 0};
}

Affine operator*(const Affine& o, const Affine& i) {
  Affine r;
  r.a = o.a * i.a + o.b * i.c;
  r.b = o.a * i.b + o.b * i.d;
  r.c = o.c * i.a + o.d * i.c;
  r.d = o.c * i.b + o.d * i.d;
  // The inner shift passes through the outer linear part before the outer shift is added.
  // Translate * Rotate therefore turns about the origin first and then moves.
  r.tx = o.a * i.tx + o.b * i.ty + o.tx;
  r.ty = o.c * i.tx + o.d * i.ty + o.ty;
  return r;
}

Affine FitBox(float x0, float y0, float x1, float y1, float width, float height, float margin) {
  const float bw = x1 - x0, bh = y1 - y0;
  // The tighter direction decides the scale. A 2 x 1 box in 100 x 100 pixels with margin 10 gives
  // min(80 / 2, 80 / 1) = 40, so it covers 80 x 40 pixels.
  const float s = std::min((width - 2 * margin) / bw, (height - 2 * margin) / bh);
  const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
  // The negative d turns y up into y down. The shifts cancel s * cx and s * cy, so the middle of
  // the box lands on the middle of the pixel area.
  return {s, 0, 0, -s, width / 2 - s * cx, height / 2 + s * cy};
}

Affine UnitToPixels(float cx, float cy, float half) {
  return {half, 0, 0, -half, cx, cy};
}

Shape Transformed(const Shape& s, const Affine& m) {
  Shape out = s;
  for (Contour& c : out)
    for (Vec2& p : c) p = m.Apply(p);
  return out;
}

// ---------------------------------------------------------------------------------- rasteriser
namespace {

// One non-horizontal side of a contour, already in pixel coordinates.
struct Edge {
  float x0, y0, x1, y1;
};

// Adds the coverage of the horizontal span [a, b) with weight w to one row.
void AddSpan(std::vector<float>& row, float a, float b, float w) {
  const float width = float(row.size());
  a = std::max(a, 0.0f);
  b = std::min(b, width);
  if (b <= a) return;
  const int ia = int(a), ib = int(b);
  // A span within a single pixel adds just its own width; the code below assumes at least one
  // pixel boundary is crossed.
  if (ia == ib) {
    row[size_t(ia)] += (b - a) * w;
    return;
  }
  // Partial pixels at both ends get their covered fraction. For a = 1.25, b = 3.5, w = 0.2, pixel
  // 1 gets 0.15, pixel 2 gets 0.2 and pixel 3 gets 0.1. When b equals the row width, ib is one
  // past the end, hence the test before the last write.
  row[size_t(ia)] += (float(ia + 1) - a) * w;
  for (int i = ia + 1; i < ib; ++i) row[size_t(i)] += w;
  if (ib < int(row.size())) row[size_t(ib)] += (b - float(ib)) * w;
}

}  // namespace

void Rasterize(Mask& mask, const Shape& shape, const Affine& toPixels, Combine op) {
  std::vector<Edge> edges;
  float minx = 1e30f, miny = 1e30f, maxx = -1e30f, maxy = -1e30f;
  for (const Contour& c : shape) {
    const size_t n = c.size();
    // Fewer than three points enclose no area, so such a contour adds neither edges nor extent to
    // the box.
    if (n < 3) continue;
    for (size_t i = 0; i < n; ++i) {
      const Vec2 p = toPixels.Apply(c[i]);
      // The modulo joins the last point to the first, so contours need not repeat their starting
      // point.
      const Vec2 q = toPixels.Apply(c[(i + 1) % n]);
      minx = std::min(minx, p.x);
      maxx = std::max(maxx, p.x);
      miny = std::min(miny, p.y);
      maxy = std::max(maxy, p.y);
      // Horizontal edges are dropped because a sample line has no single crossing with them, and
      // the slope further down would divide by zero.
      if (p.y != q.y) edges.push_back({p.x, p.y, q.x, q.y});
    }
  }
  const int W = mask.width(), H = mask.height();
  const int y0 = std::max(0, int(std::floor(miny)));
  const int y1 = std::min(H, int(std::ceil(maxy)) + 1);
  const int x0 = std::max(0, int(std::floor(minx)));
  const int x1 = std::min(W, int(std::ceil(maxx)) + 1);
  // Outside the shape's box only Multiply changes anything: it clears.
  if (op == Combine::Multiply) {
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x)
        if (y < y0 || y >= y1 || x < x0 || x >= x1) mask.ref(x, y) = 0;
  }
  // A shape wholly off the mask ends up here with no rows or columns. Add and Subtract then leave
  // the mask as it was, while Multiply leaves it empty.
  if (edges.empty() || y0 >= y1 || x0 >= x1) {
    if (op == Combine::Multiply)
      for (float& v : mask.data()) v = 0;
    return;
  }
  // Five sample lines per pixel row. Coverage is exact along x but moves in steps of 1/5 along y.
  constexpr int kSub = 5;
  std::vector<float> row(size_t(x1 - x0));
  std::vector<float> xs;
  for (int py = y0; py < y1; ++py) {
    std::fill(row.begin(), row.end(), 0.0f);
    for (int s = 0; s < kSub; ++s) {
      // The lines run through the middle of each fifth, at 0.1, 0.3, 0.5, 0.7 and 0.9 of the row.
      const float sy = float(py) + (float(s) + 0.5f) / kSub;
      xs.clear();
      for (const Edge& e : edges) {
        const float lo = std::min(e.y0, e.y1), hi = std::max(e.y0, e.y1);
        // The range includes lo and excludes hi, so a vertex shared by two edges is not counted
        // twice where the outline passes through it. Double counting would upset the pairing of
        // crossings below.
        if (sy < lo || sy >= hi) continue;
        // Crossings are stored relative to x0 because row[0] stands for column x0.
        xs.push_back(e.x0 + (sy - e.y0) * (e.x1 - e.x0) / (e.y1 - e.y0) - float(x0));
      }
      // Sorted crossings are taken in pairs, which is the even-odd rule. A contour nested in
      // another gives four of them: the spans 0-1 and 2-3 are filled and 1-2 stays a hole.
      std::sort(xs.begin(), xs.end());
      for (size_t k = 0; k + 1 < xs.size(); k += 2) AddSpan(row, xs[k], xs[k + 1], 1.0f / kSub);
    }
    for (int px = x0; px < x1; ++px) {
      const float cov = std::min(1.0f, row[size_t(px - x0)]);
      float& m = mask.ref(px, py);
      switch (op) {
        case Combine::Add:
          // Coverages are summed, so two shapes that each half cover a pixel along a shared edge
          // fill it completely and leave no seam.
          m = std::min(1.0f, m + cov);
          break;
        case Combine::Subtract:
          m = m * (1 - cov);
          break;
        case Combine::Multiply:
          m = m * cov;
          break;
      }
    }
  }
}

Mask ShapeMask(int w, int h, const Shape& shape, const Affine& toPixels) {
  Mask m(w, h);
  Rasterize(m, shape, toPixels);
  return m;
}

namespace {

struct Tap {
  int dx, dy;
  float weight;  // soft falloff at the rim keeps a widened edge anti-aliased
};

std::vector<Tap> Disc(float radius) {
  const int r = int(std::ceil(radius));
  std::vector<Tap> taps;
  for (int dy = -r; dy <= r; ++dy)
    for (int dx = -r; dx <= r; ++dx) {
      const float dist = std::sqrt(float(dx * dx + dy * dy));
      // Weights fall from 1 to 0 over one pixel at the rim. For radius 1 the centre has 1, the
      // four direct neighbours 0.5 and the diagonals 1.5 - 1.414 = 0.086.
      const float w = Clamp01(radius + 0.5f - dist);
      if (w > 0) taps.push_back({dx, dy, w});
    }
  return taps;
}

// The box of pixels with coverage, or an empty box.
void CoveredBox(const Mask& m, int* x0, int* y0, int* x1, int* y1) {
  *x0 = m.width();
  *y0 = m.height();
  *x1 = -1;
  *y1 = -1;
  // A mask without coverage leaves x1 at -1, below x0, which is the state Dilate tests for.
  for (int y = 0; y < m.height(); ++y)
    for (int x = 0; x < m.width(); ++x)
      if (m.at(x, y) > 0) {
        *x0 = std::min(*x0, x);
        *x1 = std::max(*x1, x);
        *y0 = std::min(*y0, y);
        *y1 = std::max(*y1, y);
      }
}

}  // namespace

// Wide radii go through a blur and a threshold: a box blur run twice spreads an edge over twice its
// radius, and one radius away from a straight edge it reads about 1/8 (7/8 inside).
constexpr float kWideRadius = 2.5f;

Mask Dilate(const Mask& m, float radius) {
  if (radius > kWideRadius) {
    // The threshold's midpoint, (0.09 + 0.16) / 2 = 0.125, matches the 1/8 reading, so the new
    // edge sits about one radius outside the old one. The maximum with m keeps thin details that
    // the blur washes out.
    Mask b = Blur(m, int(std::lround(radius)));
    for (size_t i = 0; i < b.data().size(); ++i)
      b.data()[i] = std::max(m.data()[i], Smooth(0.09f, 0.16f, b.data()[i]));
    return b;
  }
  const std::vector<Tap> taps = Disc(radius);
  const int r = int(std::ceil(radius));
  Mask out(m.width(), m.height());
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  CoveredBox(m, &x0, &y0, &x1, &y1);
  if (x1 < x0) return out;
  for (int y = std::max(0, y0 - r); y <= std::min(m.height() - 1, y1 + r); ++y)
    for (int x = std::max(0, x0 - r); x <= std::min(m.width() - 1, x1 + r); ++x) {
      float best = 0;
      // Reads beyond the border give 0 through at(), so the taps need no bounds test here.
      for (const Tap& t : taps) best = std::max(best, m.at(x + t.dx, y + t.dy) * t.weight);
      out.ref(x, y) = best;
    }
  return out;
}

Mask Erode(const Mask& m, float radius) {
  if (radius > kWideRadius) {
    // The mirror image of Dilate: the midpoint 0.875 is the 7/8 reading one radius inside the
    // edge, and the minimum with m keeps the result from growing beyond the input.
    Mask b = Blur(m, int(std::lround(radius)));
    for (size_t i = 0; i < b.data().size(); ++i)
      b.data()[i] = std::min(m.data()[i], Smooth(0.84f, 0.91f, b.data()[i]));
    return b;
  }
  const std::vector<Tap> taps = Disc(radius);
  Mask out(m.width(), m.height());
  const int W = m.width(), H = m.height();
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      float v = m.at(x, y);
      if (v <= 0) continue;
      for (const Tap& t : taps) {
        const int sx = x + t.dx, sy = y + t.dy;
        // Pixels beyond the border count as filled, so shapes that run off the edge keep their rim.
        if (sx < 0 || sy < 0 || sx >= W || sy >= H) continue;
        // This is dilation of the empty part: a neighbour pulls the pixel down by its emptiness
        // times the tap's weight. A full pixel beside an empty one under weight 0.5 drops to 0.5.
        v = std::min(v, 1 - t.weight * (1 - m.at(sx, sy)));
      }
      out.ref(x, y) = v;
    }
  return out;
}

Mask Blur(const Mask& m, int radius) {
  if (radius <= 0) return m;
  Mask a = m;
  const int W = m.width(), H = m.height();
  for (int pass = 0; pass < 2; ++pass) {
    Mask t(W, H);
    for (int y = 0; y < H; ++y) {
      float acc = 0;
      for (int x = -radius; x <= radius; ++x) acc += a.at(x, y);
      for (int x = 0; x < W; ++x) {
        t.ref(x, y) = acc / float(2 * radius + 1);
        // The running sum moves on one pixel, so the cost does not grow with the radius. With
        // radius 1 at x = 4 the window 3..5 becomes 4..6: pixel 6 enters and pixel 3 leaves.
        // Outside pixels count as 0, so coverage fades towards the border.
        acc += a.at(x + radius + 1, y) - a.at(x - radius, y);
      }
    }
    Mask u(W, H);
    for (int x = 0; x < W; ++x) {
      float acc = 0;
      for (int y = -radius; y <= radius; ++y) acc += t.at(x, y);
      for (int y = 0; y < H; ++y) {
        u.ref(x, y) = acc / float(2 * radius + 1);
        acc += t.at(x, y + radius + 1) - t.at(x, y - radius);
      }
    }
    a = u;
  }
  return a;
}

Mask Shifted(const Mask& m, int dx, int dy) {
  Mask out(m.width(), m.height());
  for (int y = 0; y < m.height(); ++y)
    for (int x = 0; x < m.width(); ++x) out.ref(x, y) = m.at(x - dx, y - dy);
  return out;
}

Mask Ring(const Mask& m, float radius) {
  Mask e = Erode(m, radius);
  Mask out(m.width(), m.height());
  for (size_t i = 0; i < out.data().size(); ++i)
    out.data()[i] = std::max(0.0f, m.data()[i] - e.data()[i]);
  return out;
}

// --------------------------------------------------------------------------------------- canvas
void Canvas::Fill(const Mask& m, Color c) {
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      const float cov = m.at(x, y);
      if (cov > 0) Blend(x, y, c, cov);
    }
}

Color Canvas::Straight(int x, int y) const {
  const Color& p = at(x, y);
  // Nearly transparent pixels return early, because dividing by such a small alpha would blow up
  // the rounding noise in the colour.
  if (p.a <= 1e-6f) return {0, 0, 0, 0};
  return {p.r / p.a, p.g / p.a, p.b / p.a, p.a};
}

Color Canvas::Sample(float x, float y) const {
  // Pixel centres lie at half coordinates: x = 0.5 reads column 0 alone, and x = 1 mixes columns 0
  // and 1 equally.
  x -= 0.5f;
  y -= 0.5f;
  const float fx = std::floor(x), fy = std::floor(y);
  const float tx = x - fx, ty = y - fy;
  auto px = [&](int ix, int iy) -> Color {
    ix = std::clamp(ix, 0, w_ - 1);
    iy = std::clamp(iy, 0, h_ - 1);
    return at(ix, iy);
  };
  const int ix = int(fx), iy = int(fy);
  // The mix runs on premultiplied values and divides by alpha afterwards, so transparent
  // neighbours do not darken the edge of a picture.
  const Color c =
      Mix(Mix(px(ix, iy), px(ix + 1, iy), tx), Mix(px(ix, iy + 1), px(ix + 1, iy + 1), tx), ty);
  if (c.a <= 1e-6f) return {0, 0, 0, 0};
  return {c.r / c.a, c.g / c.a, c.b / c.a, c.a};
}

void Canvas::Draw(const Canvas& src, float x, float y, float w, float h, float opacity) {
  const int xa = std::max(0, int(std::floor(x))), xb = std::min(w_, int(std::ceil(x + w)));
  const int ya = std::max(0, int(std::floor(y))), yb = std::min(h_, int(std::ceil(y + h)));
  for (int py = ya; py < yb; ++py)
    for (int px = xa; px < xb; ++px) {
      // The centre of the target pixel is mapped back into source pixels. The loop bounds were
      // rounded outwards, so centres that fall outside the source are skipped below.
      const float u = (float(px) + 0.5f - x) / w * float(src.width());
      const float v = (float(py) + 0.5f - y) / h * float(src.height());
      if (u < 0 || v < 0 || u > float(src.width()) || v > float(src.height())) continue;
      Blend(px, py, src.Sample(u, v), opacity);
    }
}

Mask Canvas::AlphaMask() const {
  Mask m(w_, h_);
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) m.ref(x, y) = at(x, y).a;
  return m;
}

void FillShape(Canvas& canvas, const Shape& shape, const Affine& toPixels, Color c) {
  canvas.Fill(ShapeMask(canvas.width(), canvas.height(), shape, toPixels), c);
}

Color RadialGradient(float x, float y, float cx, float cy, float radius, Color inner, Color outer) {
  const float d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) / radius;
  return Mix(inner, outer, Clamp01(d));
}

Color VerticalGradient(float y, float y0, float y1, Color top, Color bottom) {
  // y0 and y1 must differ. Rows before y0 take the top colour and rows past y1 the bottom one.
  return Mix(top, bottom, Clamp01((y - y0) / (y1 - y0)));
}

// ------------------------------------------------------------------------------------------ PNG
namespace {
void AppendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(context);
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  // The image writer may deliver its output in pieces, so the bytes are appended rather than
  // assigned.
  out->insert(out->end(), bytes, bytes + size);
}
std::uint8_t ToByte(float v) {
  return std::uint8_t(std::lround(Clamp01(v) * 255.0f));
}
}  // namespace

void SetPngCompression(int level) {
  // Level 0, which stores without compressing, cannot be chosen: it is raised to 1.
  g_pngLevel = std::clamp(level, 1, 9);
  // One fixed row filter instead of trying all five per row: most of the encoding time saved.
  stbi_write_force_png_filter = 4;
}

std::vector<std::uint8_t> EncodePng(const Canvas& canvas) {
  const int w = canvas.width(), h = canvas.height();
  std::vector<std::uint8_t> rgba(size_t(w) * size_t(h) * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // PNG holds straight alpha, so the premultiplied canvas colour is divided out before it is
      // rounded to bytes.
      const Color c = canvas.Straight(x, y);
      std::uint8_t* p = &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
      const std::uint8_t a = ToByte(c.a);
      // Fully transparent pixels carry no colour, so equal pictures encode to equal bytes.
      p[0] = a ? ToByte(c.r) : 0;
      p[1] = a ? ToByte(c.g) : 0;
      p[2] = a ? ToByte(c.b) : 0;
      p[3] = a;
    }
  std::vector<std::uint8_t> out;
  // If compression fails, the writer does not call AppendBytes and the returned vector is empty.
  stbi_write_png_to_func(AppendBytes, &out, w, h, 4, rgba.data(), w * 4);
  return out;
}

}  // namespace assetgen
