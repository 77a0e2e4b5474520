// GraphicRaycaster: switches hit-testing for a part of the screen. While disabled, nothing in its
// object's subtree is found by UISystem::RaycastAll, so taps pass to what lies behind. Objects with
// no raycaster above them are always hit-tested.
#pragma once

#include "platform/core/object.h"

namespace engine {

class GraphicRaycaster : public Component {
 public:
  TC_COMPONENT(GraphicRaycaster)
};

}  // namespace engine
