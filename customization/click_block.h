// ClickBlock: the marker on UI elements above the 3D view that must neither start nor continue a
// sticker drag (the buttons and title of the inspection view). CheckBlock asks whether the pointer
// is over such an element now.
#pragma once

#include "platform/core/object.h"

namespace engine {
class UISystem;
}

// Implemented by the components that block a drag; it asks nothing of them.
class IClickBlock {
 public:
  virtual ~IClickBlock() = default;
};

class ClickBlock final : public engine::Component, public IClickBlock {
 public:
  TC_COMPONENT(ClickBlock)
};

namespace EventSystemExtensions {

// True when any UI element under the current pointer position carries a component implementing
// IClickBlock (hit-testing as a tap would, so hidden and switched-off parts do not count).
bool CheckBlock(const engine::UISystem* eventSystem);

}  // namespace EventSystemExtensions
