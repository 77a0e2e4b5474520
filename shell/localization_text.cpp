// A label's language switch.
#include "shell/localization_text.h"

void LocalizationText::Awake() {
  if (!_text) _text = gameObject().GetComponent<engine::Text>();
}

void LocalizationText::OnEnable() {
  _subscription =
      LanguageContoller::onLanguagChanged.Subscribe([this](SystemLanguage l) { UpdateText(l); });
  // While disabled the label is unsubscribed, so it reads the language itself on each enable.
  UpdateText(LanguageContoller::CurrentLanguage());
}

void LocalizationText::OnDisable() {
  LanguageContoller::onLanguagChanged.Unsubscribe(_subscription);
  _subscription = 0;
}

void LocalizationText::UpdateText(SystemLanguage language) {
  engine::Text* label = _text.get();
  if (!label) return;
  // Searched in authored order: with two English items, "Play" then "Go", the return stops at
  // "Play".
  for (const LocalizationItem& item : _localizationItems) {
    if (item.language == language) {
      label->text = item.text;
      return;
    }
  }
}
