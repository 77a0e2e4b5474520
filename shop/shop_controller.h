// ShopController: the purchase dialog of one currency. It shows the chosen container, lets the
// player pick an amount with the slider, shows the total and warns while it exceeds the balance;
// buying charges the total and adds one inventory entry per unit, or, short of money, closes the
// dialog and opens the add-money panel instead. One controller sits on each of the two dialogs.
#pragma once

#include <optional>
#include <string>

#include "catalogue/box.h"
#include "catalogue/case.h"
#include "catalogue/item_type.h"
#include "platform/core/object.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

// The currency a dialog charges: gold, or coins.
enum class CoinsType { Gold = 1, Coins = 2 };

class ShopController : public engine::Component {
 public:
  engine::Ref<engine::Text> _amountCount;       // chosen amount
  engine::Ref<engine::Text> _priceText;         // total price
  engine::Ref<engine::Slider> _slider;          // chosen amount; its range is layout data
  engine::Ref<engine::Image> _caseLogo;         // container picture
  engine::Ref<engine::Text> _caseName;          // container name
  engine::Ref<engine::Object> _notEnoughMoney;  // shown while the total exceeds the balance
  engine::Ref<engine::Object> _addMoneyPanel;   // shown when a purchase is refused
  CoinsType _coinsType = CoinsType::Gold;       // the currency charged
  std::optional<Case> currentCase;              // the case being bought; none when not found
  std::optional<Box> currentBox;                // the box being bought; none when not found
  ItemType _itemType = ItemType::Case;          // Case or Box
  float _currentPrice = 0.0f;                   // total of the last price update

  void Awake() override;

  // Prepares the dialog for the offer `id` of `itemType`, with the amount back at one.
  void Init(const std::string& id, ItemType itemType);
  // Recomputes the amount, the total and the warning from the slider.
  void UpdateSlider();
  // The buy button.
  void Buy();

  TC_COMPONENT(ShopController)

 private:
  float UnitPrice() const;
  float Balance() const;
  float Amount() const;
  void HideDialog();
};
