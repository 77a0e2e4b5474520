// Image geometry the renderer needs: the aspect-kept rect and the filled fraction.
#include "platform/ui/image.h"

#include <algorithm>

namespace engine {

Rect Image::DrawRect(const Rect& rect, Vec2 pictureSize) const {
  if (!preserveAspect || pictureSize.x <= 0 || pictureSize.y <= 0 || rect.width <= 0 ||
      rect.height <= 0) {
    return rect;
  }
  const float pictureAspect = pictureSize.x / pictureSize.y;
  const float rectAspect = rect.width / rect.height;
  Rect r = rect;
  if (pictureAspect > rectAspect) {
    r.height = rect.width / pictureAspect;
    r.y = rect.y + (rect.height - r.height) * 0.5f;
  } else {
    r.width = rect.height * pictureAspect;
    r.x = rect.x + (rect.width - r.width) * 0.5f;
  }
  return r;
}

Rect Image::FillFraction() const {
  if (type != ImageType::Filled) return {0, 0, 1, 1};
  const float f = std::clamp(fillAmount, 0.0f, 1.0f);
  switch (fillMethod) {
    case FillMethod::Horizontal:
      return fillOrigin == 1 ? Rect{1 - f, 0, f, 1} : Rect{0, 0, f, 1};
    case FillMethod::Vertical:
      return fillOrigin == 1 ? Rect{0, 1 - f, 1, f} : Rect{0, 0, 1, f};
    case FillMethod::Radial360:
      break;
  }
  // A radial fill covers the whole rect; the renderer cuts the sector.
  return {0, 0, 1, 1};
}

}  // namespace engine
