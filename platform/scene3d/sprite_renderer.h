// A picture drawn as a flat quad in a 3D scene (a background behind a model, a marker on a decal),
// facing along the object's forward axis, centred on the object.
#pragma once

#include "platform/assets/asset_ref.h"
#include "platform/core/color.h"
#include "platform/core/object.h"

namespace engine {

class SpriteRenderer final : public Component {
 public:
  TC_COMPONENT(SpriteRenderer)

  PictureRef sprite;             // none draws nothing
  Color color = Color::White();  // multiplies the picture
  Vec2 size{1, 1};               // quad size in the object's local units
  int sortingOrder = 0;          // among sprites, higher draws later
};

}  // namespace engine
