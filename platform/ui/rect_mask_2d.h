// Clipping: everything below an object with an enabled RectMask2D (or Mask) is drawn and hit only
// inside that object's rect. Mask also decides whether its own graphic is drawn.
#pragma once

#include "platform/core/object.h"

namespace engine {

class RectMask2D : public Component {
 public:
  TC_COMPONENT(RectMask2D)
};

class Mask : public Component {
 public:
  bool showMaskGraphic = true;
  TC_COMPONENT(Mask)
};

}  // namespace engine
