// SoundButton: the toggle of one sound switch on the settings panel. It shows whether its switch
// is on and flips it when pressed; turning effects on is confirmed by the click it plays after the
// switch, turning them off is silent.
#pragma once

#include "platform/assets/asset_ref.h"
#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "shell/settings.h"

class SoundButton : public engine::Component {
 public:
  SoundType _soundType = SoundType::Sound;  // effects for Sound, music for any other value
  engine::Ref<engine::Button> _button;
  engine::PictureRef _activeSprite;    // while the switch is on
  engine::PictureRef _unActiveSprite;  // while it is off

  void OnEnable() override;
  void OnDisable() override;

  // The button's image shows whether the switch is on (as its override picture).
  void UpdateSprite();
  // The press: toggle, show it, then the click effect.
  void Click();

  TC_COMPONENT(SoundButton)

 private:
  engine::UIEvent<>::Id _clickListener = 0;
  engine::Ref<engine::Button> _listenedButton;  // where _clickListener was added
};
