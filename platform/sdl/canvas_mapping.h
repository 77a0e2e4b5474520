// Where the 1080 x 1920 canvas sits in a window of any size: scaled uniformly to fit, centred, with
// bars on the two sides that are too long (letter-boxing). Drawing maps canvas rects to pixels;
// input maps window points back to canvas units, so hit-testing follows the same fit.
#pragma once

#include "platform/core/math.h"

namespace engine::sdl {

class CanvasMapping {
 public:
  CanvasMapping()
      : CanvasMapping(static_cast<int>(kCanvasWidth), static_cast<int>(kCanvasHeight)) {}
  // `width` x `height`: the surface in pixels (or window points, for input).
  CanvasMapping(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  float scale() const { return scale_; }  // surface units per canvas unit
  // The canvas area on the surface, bottom-left origin, whole units.
  const Rect& viewport() const { return viewport_; }

  // Canvas point to surface coordinates with the origin at the bottom left (GL's convention).
  Vec2 CanvasToSurface(Vec2 canvas) const;
  Rect CanvasToSurface(const Rect& canvas) const;
  // A point in window coordinates (origin top left, y down, as windowing systems report the mouse)
  // to canvas units. Points on the bars map outside 0..1080 x 0..1920.
  Vec2 WindowToCanvas(Vec2 window) const;
  // Canvas point to window coordinates (origin top left).
  Vec2 CanvasToWindow(Vec2 canvas) const;

 private:
  int width_ = 0;
  int height_ = 0;
  float scale_ = 1;
  Rect viewport_;
};

}  // namespace engine::sdl
