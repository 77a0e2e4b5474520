// The slot view's three states and their status texts.
#include "rewards/rewarded_item.h"

#include "shell/language_contoller.h"

namespace DailyRewarded {

namespace {

// Writes a daily slot's status line and toggles its overlays. FadeItem, LockItem and SelectedItem
// share one label and write it only when their flag is true, so the last true call decides the
// text and a false one leaves it standing. The language is read at the moment of the call, so a
// later switch shows only after another call.
const char* StatusText(const char* russian, const char* ukrainian, const char* other) {
  switch (LanguageContoller::CurrentLanguage()) {
    case SystemLanguage::Russian:
      return russian;
    case SystemLanguage::Ukrainian:
      return ukrainian;
    default:
      return other;
  }
}

// The current day's status is in the accent colour; the others step back.
constexpr engine::Color CURRENT = engine::Color::Hex(0xF39A2E);
constexpr engine::Color COLLECTED = engine::Color::Hex(0x7FD38A);
constexpr engine::Color LATER = engine::Color::Hex(0x8A95A8);

void SetStatus(const engine::Ref<engine::Text>& label, const char* text, engine::Color color) {
  // A slot without a status label is skipped, so its overlays still work.
  if (!label) return;
  label->text = text;
  label->color = color;
}

}  // namespace

void RewardedItem::FadeItem(bool fade) {
  if (Fade) Fade->SetActive(fade);
  if (fade) SetStatus(Status, StatusText("Получено", "Оптиманно", "Collected"), COLLECTED);
}

void RewardedItem::LockItem(bool locks) {
  // The locked state has no overlay of its own, so false changes nothing.
  if (locks) SetStatus(Status, StatusText("Недоступно", "Недоступний", "Unavailable"), LATER);
}

void RewardedItem::SelectedItem(bool selected) {
  if (Selected) Selected->SetActive(selected);
  if (selected) SetStatus(Status, StatusText("Получить!", "Оптимати!", "Get!"), CURRENT);
}

}  // namespace DailyRewarded
