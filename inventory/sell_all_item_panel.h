// SellAllItemPanel: the confirmation of selling every weapon entry at once. When shown it names
// the value of the weapons and the payout, a fifth less; confirming removes every weapon entry
// and pays for exactly the entries it removed, valued at that moment. Cases, boxes, gifts and
// fragments stay. On the shown inventory the sold rows leave the list in place; otherwise the
// inventory is opened, freshly listed.
#pragma once

#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace Inventory {
class InventoryHandler;
}

namespace SellAll {

class SellAllItemPanel : public engine::Component {
 public:
  engine::Ref<engine::Button> close;
  engine::Ref<engine::Button> sell;
  engine::Ref<engine::Text> price;      // the inventory's value
  engine::Ref<engine::Text> realPrice;  // the payout
  float _real = 0.0f;                   // the payout shown when the panel was last shown
  // The inventory list the panel sits on, told of the sale when it is shown.
  engine::Ref<Inventory::InventoryHandler> inventory;

  void Awake() override;
  void OnEnable() override;

  void Sell();
  void Close();

  TC_COMPONENT(SellAllItemPanel)
};

}  // namespace SellAll
