// SellAllItemPanel: the confirmation of selling every weapon entry at once. When shown it names
// the inventory's value and the payout, a fifth less; confirming removes every weapon entry,
// pays the payout fixed when the panel was shown, and returns to a freshly built inventory.
// Cases, boxes, gifts and fragments stay.
#pragma once

#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace SellAll {

class SellAllItemPanel : public engine::Component {
 public:
  engine::Ref<engine::Button> close;
  engine::Ref<engine::Button> sell;
  engine::Ref<engine::Text> price;      // the inventory's value
  engine::Ref<engine::Text> realPrice;  // the payout
  float _real = 0.0f;                   // the payout computed when the panel was last shown

  void Awake() override;
  void OnEnable() override;

  void Sell();
  void Close();

  TC_COMPONENT(SellAllItemPanel)
};

}  // namespace SellAll
