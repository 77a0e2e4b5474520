// ContextMenuController: a small menu that opens at the pointer (see ContextMenu). It publishes
// its rectangle, whose size places it beside the finger.
#pragma once

#include "platform/core/object.h"

namespace Inventory {

class ContextMenuController : public engine::Component {
 public:
  engine::Ref<engine::Object> _rectTransform;  // the menu's rectangle; its own object when unset

  engine::Object* RectTransform() const {
    return _rectTransform ? _rectTransform.get() : &gameObject();
  }

  TC_COMPONENT(ContextMenuController)
};

}  // namespace Inventory
