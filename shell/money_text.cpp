// The currency label and its number format.
#include "shell/money_text.h"

#include <cmath>

#include "platform/core/number_text.h"
#include "state/storage.h"

void MoneyText::OnEnable() {
  _subscription = Storage::onUpdateStorage.Subscribe([this] { UpdateText(); }, this);
  UpdateText();
}

void MoneyText::OnDisable() {
  Storage::onUpdateStorage.Unsubscribe(_subscription);
  _subscription = 0;
}

void MoneyText::UpdateText() {
  if (!_moneyText) return;
  const float value = _moneyType == MoneyType::Gold ? Storage::Gold() : Storage::Coins();
  _moneyText->text = FormatMoney(value);
}

std::string MoneyText::FormatMoney(float value) {
  if (value == 0.0f) return "0.00";
  if (!std::isfinite(value))
    return std::isnan(value) ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");

  // Round the shortest decimal form of the float, the digits the player would read for it, so
  // that 2.345 shows as 2.35 although its binary value lies a hair below.
  std::string digits = engine::ShortestFixed(std::fabs(value));
  std::string whole = digits;
  std::string frac;
  if (const auto dot = digits.find('.'); dot != std::string::npos) {
    whole = digits.substr(0, dot);
    frac = digits.substr(dot + 1);
  }
  const bool roundUp = frac.size() > 2 && frac[2] >= '5';
  frac.resize(2, '0');
  // Whole part and two decimals as one digit string, incremented in place when rounding up.
  std::string all = whole + frac;
  if (roundUp) {
    int i = static_cast<int>(all.size()) - 1;
    for (; i >= 0; --i) {
      char& digit = all[static_cast<std::size_t>(i)];
      if (digit == '9') {
        digit = '0';
      } else {
        ++digit;
        break;
      }
    }
    if (i < 0) all.insert(all.begin(), '1');
  }
  whole = all.substr(0, all.size() - 2);
  frac = all.substr(all.size() - 2);
  while (!frac.empty() && frac.back() == '0') frac.pop_back();
  // "#" prints no zero before the point.
  std::size_t firstNonZero = whole.find_first_not_of('0');
  whole = firstNonZero == std::string::npos ? std::string() : whole.substr(firstNonZero);
  // A value that rounds to nothing at two decimals prints nothing, as the pattern does.
  std::string out = whole;
  if (!frac.empty()) out += "." + frac;
  if (value < 0 && !out.empty()) out.insert(out.begin(), '-');
  return out;
}
