// A sound or music toggle.
#include "shell/sound_button.h"

#include "platform/ui/image.h"
#include "shell/sound_contoller.h"

// While enabled, the toggle listens on its button and mirrors one Settings switch through the
// button image's override picture. A press flips the switch first, so the redraw that follows
// reads the new state.
void SoundButton::OnEnable() {
  UpdateSprite();
  if (engine::Button* button = _button.get()) {
    _clickListener = button->onClick.AddListener([this] { Click(); });
    _listenedButton = button;
  }
}

void SoundButton::OnDisable() {
  // Removes the listener from the button that received it, even if _button was reassigned since.
  if (engine::Button* button = _listenedButton.get())
    button->onClick.RemoveListener(_clickListener);
  _listenedButton.reset();
  _clickListener = 0;
}

void SoundButton::UpdateSprite() {
  engine::Button* button = _button.get();
  engine::Image* image = button ? button->gameObject().GetComponent<engine::Image>() : nullptr;
  if (!image) return;
  const bool on =
      _soundType == SoundType::Sound ? Settings::IsSoundEnable() : Settings::IsMusicEnable();
  image->overrideSprite = on ? _activeSprite : _unActiveSprite;
}

void SoundButton::Click() {
  Settings::ChangeStateSound(_soundType);
  UpdateSprite();
  if (SoundContoller* sound = SoundContoller::instance.get()) sound->Click();
}
