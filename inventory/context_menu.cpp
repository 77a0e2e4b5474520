// Opening the context menu at the pointer.
#include "inventory/context_menu.h"

#include "inventory/context_menu_controller.h"

namespace Inventory {

void ContextMenu::OnPointerDown(const engine::PointerEvent& e) {
  ContextMenuController* menu = _contextMenuController.get();
  if (!menu) return;
  engine::Object* rect = menu->RectTransform();
  const engine::Vec2 size = rect->size();
  // Screen pixels are canvas units: the pointer's position is where the menu's corner goes.
  menu->gameObject().transform().SetPosition(
      {e.position.x + size.x * 0.5f, e.position.y - size.y * 0.5f, 0.0f});
  menu->gameObject().SetActive(true);
}

}  // namespace Inventory
