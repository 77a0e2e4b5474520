// ContextMenu: pressing its object opens a context menu with its top left corner at the pointer.
// Closing the menu is left to the menu's own controls.
#pragma once

#include "platform/core/object.h"
#include "platform/ui/pointer_event.h"

namespace Inventory {

class ContextMenuController;

class ContextMenu : public engine::Component {
 public:
  engine::Ref<ContextMenuController> _contextMenuController;  // the menu it opens

  void OnPointerDown(const engine::PointerEvent& e) override;

  TC_COMPONENT(ContextMenu)
};

}  // namespace Inventory
