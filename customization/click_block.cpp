// Hit-testing the pointer against the drag-blocking UI elements.
#include "customization/click_block.h"

#include "platform/core/context.h"
#include "platform/ui/input.h"
#include "platform/ui/ui_system.h"

namespace EventSystemExtensions {

// Looks at every component of every hit, not just the topmost element, so a marker beneath another
// hit element still counts. Without a UI system or input it answers false: nothing blocks the
// drag.
bool CheckBlock(const engine::UISystem* eventSystem) {
  const engine::Input* input = engine::Ctx().input;
  if (!eventSystem || !input) return false;
  for (engine::Object* hit : eventSystem->RaycastAll(input->pointerPosition())) {
    for (const auto& c : hit->components()) {
      if (dynamic_cast<const IClickBlock*>(c.get())) return true;
    }
  }
  return false;
}

}  // namespace EventSystemExtensions
