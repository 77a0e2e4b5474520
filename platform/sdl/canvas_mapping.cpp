// Letter-box fit of the canvas.
#include "platform/sdl/canvas_mapping.h"

#include <algorithm>
#include <cmath>

namespace engine::sdl {

// Fits the canvas by the smaller of the two axis ratios and centres it; the mapping functions
// share that scale and viewport offset, and the window variants also flip y. A 1080 x 2400 surface
// gives scale 1 and a viewport starting at y 240.
CanvasMapping::CanvasMapping(int width, int height)
    : width_(std::max(width, 1)), height_(std::max(height, 1)) {
  const float surfaceWidth = static_cast<float>(width_);
  const float surfaceHeight = static_cast<float>(height_);
  scale_ = std::min(surfaceWidth / kCanvasWidth, surfaceHeight / kCanvasHeight);
  // Whole-unit edges keep the bars and the canvas border crisp.
  const float w = std::round(kCanvasWidth * scale_);
  const float h = std::round(kCanvasHeight * scale_);
  viewport_ = {std::floor((surfaceWidth - w) * 0.5f), std::floor((surfaceHeight - h) * 0.5f), w, h};
}

Vec2 CanvasMapping::CanvasToSurface(Vec2 c) const {
  return {viewport_.x + c.x * scale_, viewport_.y + c.y * scale_};
}

Rect CanvasMapping::CanvasToSurface(const Rect& c) const {
  const Vec2 p = CanvasToSurface(Vec2{c.x, c.y});
  return {p.x, p.y, c.width * scale_, c.height * scale_};
}

Vec2 CanvasMapping::WindowToCanvas(Vec2 w) const {
  // Window y runs down, so it is flipped over the full surface height before the bar's offset is
  // taken off.
  const float yUp = static_cast<float>(height_) - w.y;
  return {(w.x - viewport_.x) / scale_, (yUp - viewport_.y) / scale_};
}

Vec2 CanvasMapping::CanvasToWindow(Vec2 c) const {
  const Vec2 s = CanvasToSurface(c);
  return {s.x, static_cast<float>(height_) - s.y};
}

}  // namespace engine::sdl
