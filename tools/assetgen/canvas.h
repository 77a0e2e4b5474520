// The drawing core of the asset generator: colours, 2D affine maps, anti-aliased coverage masks of
// even-odd polygon shapes, a premultiplied RGBA canvas to composite them on, and PNG encoding.
// Everything here is plain float arithmetic on one thread, so the same input gives the same bytes.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace assetgen {

// ---------------------------------------------------------------------------------------- colour
struct Color {
  float r = 0, g = 0, b = 0, a = 1;
};

inline float Clamp01(float v) {
  return v < 0 ? 0 : (v > 1 ? 1 : v);
}
inline float Smooth(float e0, float e1, float x) {
  const float t = Clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}
inline float Lerp(float a, float b, float t) {
  return a + (b - a) * t;
}

Color Hex(std::string_view text);  // "#RRGGBB" or "#RRGGBBAA"; a malformed text yields magenta
inline Color Mix(Color a, Color b, float t) {
  return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}
// Scales r, g and b, keeps alpha.
inline Color Shade(Color c, float f) {
  return {c.r * f, c.g * f, c.b * f, c.a};
}
inline Color WithAlpha(Color c, float alpha) {
  return {c.r, c.g, c.b, alpha};
}
inline Color Lighten(Color c, float t) {
  return Mix(c, {1, 1, 1, c.a}, t);
}
inline Color Darken(Color c, float t) {
  return Mix(c, {0, 0, 0, c.a}, t);
}
inline float Luma(Color c) {
  return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}
Color Hsv(float hue, float sat, float val, float alpha = 1.0f);

// ------------------------------------------------------------------------------------ geometry
struct Vec2 {
  float x = 0, y = 0;
};
inline Vec2 operator+(Vec2 a, Vec2 b) {
  return {a.x + b.x, a.y + b.y};
}
inline Vec2 operator-(Vec2 a, Vec2 b) {
  return {a.x - b.x, a.y - b.y};
}
inline Vec2 operator*(Vec2 a, float s) {
  return {a.x * s, a.y * s};
}

using Contour = std::vector<Vec2>;
using Shape = std::vector<Contour>;  // contours filled with the even-odd rule

// x' = a x + b y + tx, y' = c x + d y + ty
struct Affine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  Vec2 Apply(Vec2 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
  Affine Inverse() const;
  static Affine Translate(float x, float y) { return {1, 0, 0, 1, x, y}; }
  static Affine Scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
  static Affine Rotate(float degrees);
};
Affine operator*(const Affine& outer, const Affine& inner);  // inner first

// Maps the model box [x0, x1] x [y0, y1] (y up) into a pixel box (y down) of the given size with a
// margin, keeping the aspect ratio and centring the result.
Affine FitBox(float x0, float y0, float x1, float y1, float width, float height, float margin);
// Unit space [-1, 1]^2 (y up) onto the pixel square centred at (cx, cy) with half-size `half`.
Affine UnitToPixels(float cx, float cy, float half);

Shape Transformed(const Shape& s, const Affine& m);

// ---------------------------------------------------------------------------------------- masks
class Mask {
 public:
  Mask() = default;
  Mask(int w, int h, float fill = 0) : w_(w), h_(h), v_(size_t(w) * size_t(h), fill) {}
  int width() const { return w_; }
  int height() const { return h_; }
  float at(int x, int y) const {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return 0;
    return v_[size_t(y) * size_t(w_) + size_t(x)];
  }
  float& ref(int x, int y) { return v_[size_t(y) * size_t(w_) + size_t(x)]; }
  std::vector<float>& data() { return v_; }
  const std::vector<float>& data() const { return v_; }

 private:
  int w_ = 0, h_ = 0;
  std::vector<float> v_;
};

enum class Combine { Add, Subtract, Multiply };

// Anti-aliased coverage of `shape` after `toPixels`, combined into `mask`: Add (clamped union),
// Subtract (cut out) or Multiply (intersect).
void Rasterize(Mask& mask, const Shape& shape, const Affine& toPixels, Combine op = Combine::Add);
Mask ShapeMask(int w, int h, const Shape& shape, const Affine& toPixels);
Mask Dilate(const Mask& m, float radius);
Mask Erode(const Mask& m, float radius);
Mask Blur(const Mask& m, int radius);  // two box passes
Mask Shifted(const Mask& m, int dx, int dy);
Mask Ring(const Mask& m, float radius);  // m minus its erosion: a band inside the border

// --------------------------------------------------------------------------------------- canvas
// Premultiplied RGBA floats, row 0 at the top.
class Canvas {
 public:
  Canvas() = default;
  Canvas(int w, int h) : w_(w), h_(h), px_(size_t(w) * size_t(h)) {
    for (Color& c : px_) c = {0, 0, 0, 0};
  }
  int width() const { return w_; }
  int height() const { return h_; }
  Color& at(int x, int y) { return px_[size_t(y) * size_t(w_) + size_t(x)]; }
  const Color& at(int x, int y) const { return px_[size_t(y) * size_t(w_) + size_t(x)]; }

  // Composites a straight-alpha colour over one pixel with extra coverage.
  void Blend(int x, int y, Color c, float coverage) {
    const float a = c.a * coverage;
    if (a <= 0) return;
    Color& d = at(x, y);
    const float k = 1 - a;
    d.r = c.r * a + d.r * k;
    d.g = c.g * a + d.g * k;
    d.b = c.b * a + d.b * k;
    d.a = a + d.a * k;
  }
  void Fill(const Mask& m, Color c);
  template <class Shader>
  void Paint(const Mask& m, Shader&& shader) {
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) {
        const float cov = m.at(x, y);
        if (cov > 0) Blend(x, y, shader(x, y), cov);
      }
  }
  template <class Shader>
  void PaintAll(Shader&& shader) {
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) Blend(x, y, shader(x, y), 1);
  }
  // Straight-alpha colour of a pixel (transparent black where nothing was drawn).
  Color Straight(int x, int y) const;
  // Bilinear sample in pixel coordinates, straight alpha, clamped to the edge.
  Color Sample(float x, float y) const;
  // Draws `src` scaled into the pixel rectangle (x, y, w, h) with bilinear sampling.
  void Draw(const Canvas& src, float x, float y, float w, float h, float opacity = 1);
  Mask AlphaMask() const;

 private:
  int w_ = 0, h_ = 0;
  std::vector<Color> px_;
};

void FillShape(Canvas& canvas, const Shape& shape, const Affine& toPixels, Color c);

// Radial and linear gradients as shaders.
Color RadialGradient(float x, float y, float cx, float cy, float radius, Color inner, Color outer);
Color VerticalGradient(float y, float y0, float y1, Color top, Color bottom);

std::vector<std::uint8_t> EncodePng(const Canvas& canvas);
// The zlib level (1 to 9) of every later encoding; call before any thread encodes.
void SetPngCompression(int level);

}  // namespace assetgen
