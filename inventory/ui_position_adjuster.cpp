// The menu placement.
#include "inventory/ui_position_adjuster.h"

#include "platform/core/math.h"
#include "platform/ui/text.h"

namespace Inventory {

// Falls back to the component's own object when rectTransform is unset.
float UIPositionAdjuster::ScreenY() const {
  const engine::Object* menu = rectTransform ? rectTransform.get() : &gameObject();
  return menu->transform().position().y;
}

void UIPositionAdjuster::SetInspected(bool /*inspected*/) {
  // Read before anchoredPosition is written below, because that write moves the same object
  // measured here.
  const float y = ScreenY();
  // Integer halving drops a remainder: a height of 1081 would give 540, and a y of exactly 540
  // takes the else branch.
  const int half = static_cast<int>(engine::kCanvasHeight) / 2;
  // Without rectTransform nothing is moved, but the group is still arranged.
  engine::RectTransform* rect = rectTransform ? rectTransform->rectTransform() : nullptr;
  engine::VerticalLayoutGroup* group = verticalLayoutGroup.get();
  if (y < static_cast<float>(half)) {
    if (rect) rect->anchoredPosition = {0.0f, 75.0f};
    if (group) {
      group->spacing = -120.0f;
      group->reverseArrangement = false;
      group->childAlignment = engine::TextAnchor::UpperCenter;
    }
  } else {
    if (rect) rect->anchoredPosition = {0.0f, 0.0f};
    if (group) {
      group->spacing = 0.0f;
      group->reverseArrangement = true;
      group->childAlignment = engine::TextAnchor::LowerCenter;
    }
  }
}

}  // namespace Inventory
