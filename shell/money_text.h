// MoneyText: one currency label of the top bars. While shown it follows every save of the
// storage and shows the gold or the coin balance with at most two decimals.
#pragma once

#include <string>

#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/ui/text.h"

class MoneyText : public engine::Component {
 public:
  enum class MoneyType {
    Gold = 1,
    Coins = 2,
  };

  MoneyType _moneyType = MoneyType::Gold;
  engine::Ref<engine::Text> _moneyText;

  void OnEnable() override;
  void OnDisable() override;

  void UpdateText();

  // A balance as the labels show it: "0.00" for exactly 0, otherwise rounded to two decimals
  // with no trailing zeros, no point for whole numbers and no digit before the point below 1
  // (12.5, 3, .25, 2.35); the point is the decimal separator.
  static std::string FormatMoney(float value);

  TC_COMPONENT(MoneyText)

 private:
  engine::Event<>::Id _subscription = 0;
};
