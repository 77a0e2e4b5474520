// Image: a picture drawn into its object's rect, tinted by its colour. The override picture is
// drawn instead of the picture while set. A filled image shows only a part of itself (progress
// bars, radial timers); a sliced image keeps its corners unscaled (rounded cards); keeping the
// aspect fits the picture into the rect without stretching it.
#pragma once

#include "platform/assets/asset_ref.h"
#include "platform/ui/graphic.h"

namespace engine {

enum class ImageType { Simple = 0, Sliced = 1, Filled = 2 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 2 };
// Where a fill starts: Horizontal Left 0 / Right 1; Vertical Bottom 0 / Top 1; Radial360 Bottom 0,
// Right 1, Top 2, Left 3.
enum class FillOrigin { Left = 0, Right = 1, Bottom = 0, Top = 1 };

class Image : public Graphic {
 public:
  PictureRef sprite;          // the picture; an empty one draws a plain rectangle of `color`
  PictureRef overrideSprite;  // drawn instead of `sprite` while set
  ImageType type = ImageType::Simple;
  float fillAmount = 1.0f;  // 0..1, used when type is Filled
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;         // see FillOrigin
  bool fillClockwise = true;  // radial fills
  bool preserveAspect = false;
  // Sliced images: the unscaled border of the picture in its own pixels (left, bottom, right,
  // top), drawn at `sliceScale` canvas units per picture pixel.
  Vec4 sliceBorder{0, 0, 0, 0};
  float sliceScale = 1.0f;

  // The picture that is drawn: the override when set, else the picture.
  const PictureRef& activeSprite() const {
    return overrideSprite.empty() ? sprite : overrideSprite;
  }

  // The part of `rect` the picture covers when its aspect is kept (centred); `rect` otherwise.
  // `pictureSize` is the picture's size in pixels (the renderer knows it).
  Rect DrawRect(const Rect& rect, Vec2 pictureSize) const;
  // The filled part of a horizontal or vertical fill, as a fraction of the rect {x, y, w, h} in
  // 0..1 (the renderer maps it to both the quad and the picture's coordinates).
  Rect FillFraction() const;

  TC_COMPONENT(Image)
};

}  // namespace engine
