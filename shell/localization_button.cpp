// A language button.
#include "shell/localization_button.h"

#include "platform/ui/image.h"
#include "shell/sound_contoller.h"

void LocalizationButton::Awake() {
  if (engine::Button* button = _button.get()) {
    // The id is kept because OnDestroy must take off this one listener and leave the button's
    // other listeners in place.
    _clickListener = button->onClick.AddListener([this] { UpdateLanguage(); });
  }
}

void LocalizationButton::OnEnable() {
  _subscription =
      LanguageContoller::onLanguagChanged.Subscribe([this](SystemLanguage l) { UpdateSprite(l); });
  // A language change made while this component was disabled did not reach it, so the picture is
  // set afresh on each enable.
  UpdateSprite(LanguageContoller::CurrentLanguage());
}

void LocalizationButton::OnDisable() {
  LanguageContoller::onLanguagChanged.Unsubscribe(_subscription);
  _subscription = 0;
}

// The button may sit on another object that outlives this one.
void LocalizationButton::OnDestroy() {
  if (engine::Button* button = _button.get()) button->onClick.RemoveListener(_clickListener);
}

void LocalizationButton::UpdateSprite(SystemLanguage language) {
  engine::Button* button = _button.get();
  // The image is looked up on the button's object, which need not be this component's own.
  engine::Image* image = button ? button->gameObject().GetComponent<engine::Image>() : nullptr;
  if (!image) return;
  image->overrideSprite = language == _language ? _activeSprite : _inActiveSprite;
}

void LocalizationButton::UpdateLanguage() {
  if (SoundContoller* sound = SoundContoller::instance.get()) sound->Click();
  LanguageContoller::ChangeLanguage(_language);
  // Marks this button directly, so its picture does not depend on the change event.
  UpdateSprite(_language);
  if (engine::Object* panel = _languagePanel.get()) panel->SetActive(false);
}
