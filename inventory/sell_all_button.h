// SellAllButton and the inventory's total value. The button on the inventory panel names the
// value of everything held in its caption, computed each time it is shown, and opens the
// sell-all confirmation when pressed.
#pragma once

#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace SellAll {

class SellAllItemPanel;

// The value of the inventory: for every entry, in storage order, the catalogue price of the
// first weapon whose id (as decimal text) equals its item id plus the value of the elements
// applied to it, or 0 when no weapon has that id. Fragments count at their records' prices,
// unsellable weapons at -1. Single precision.
float InventoryValue();

class SellAllButton : public engine::Component {
 public:
  engine::Ref<engine::Button> button;
  engine::Ref<engine::Text> text;  // its caption
  engine::Ref<SellAllItemPanel> sellAllItemPanel;

  void Awake() override;
  void OnEnable() override;

  TC_COMPONENT(SellAllButton)
};

}  // namespace SellAll
