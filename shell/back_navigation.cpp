// Finding the way back: the marked controls in drawing order, the topmost one a tap would reach.
#include "shell/back_navigation.h"

#include <vector>

#include "platform/ui/button.h"
#include "platform/ui/ui_flags.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_walk.h"

namespace BackNavigation {

namespace {

// The object a tap on `point` would click, as the UI delivers it: the topmost hit, then the first
// object up from it with an enabled click handler.
const engine::Object* ClickTargetAt(const engine::UISystem& ui, engine::Vec2 point) {
  const std::vector<engine::Object*> hits = ui.RaycastAll(point);
  if (hits.empty()) return nullptr;
  for (const engine::Object* o = hits.front(); o; o = o->parent()) {
    for (const auto& c : o->components()) {
      if (c->isActiveAndEnabled() && !c->destroying() &&
          (engine::UISystem::FlagsOf(*c) & engine::kHandlesPointerClick)) {
        return o;
      }
    }
  }
  return nullptr;
}

}  // namespace

engine::Button* Mark(engine::Button* button) {
  if (button && !button->gameObject().GetComponent<engine::BackControl>()) {
    button->gameObject().AddComponent<engine::BackControl>();
  }
  return button;
}

engine::Button* Target(const engine::UISystem& ui) {
  std::vector<engine::Object*> marked;
  engine::WalkUI(
      ui.scene(), false, [](const engine::Component& c) { return engine::UISystem::FlagsOf(c); },
      [&](const engine::UINode& n) {
        if (n.object->GetComponent<engine::BackControl>()) marked.push_back(n.object);
        return true;
      });
  // Drawing order is back to front: the topmost control comes last.
  for (auto it = marked.rbegin(); it != marked.rend(); ++it) {
    engine::Object* o = *it;
    auto* button = o->GetComponent<engine::Button>();
    if (!button || !button->IsInteractable() || !ui.IsVisible(*o)) continue;
    if (ClickTargetAt(ui, ui.CanvasRect(*o).center()) == o) return button;
  }
  return nullptr;
}

}  // namespace BackNavigation
