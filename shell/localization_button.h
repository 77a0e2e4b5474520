// LocalizationButton: one button of the language chooser. Pressing it makes its language current
// and closes the chooser; while shown it marks whether its language is the current one.
#pragma once

#include "platform/assets/asset_ref.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "shell/language_contoller.h"

class LocalizationButton : public engine::Component {
 public:
  engine::Ref<engine::Button> _button;
  SystemLanguage _language = SystemLanguage::English;  // the language it selects
  engine::PictureRef _activeSprite;                    // while its language is the current one
  engine::PictureRef _inActiveSprite;                  // otherwise
  engine::Ref<engine::Object> _languagePanel;          // the chooser it closes

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // The button's image shows the active picture when `language` is this button's (as its override
  // picture).
  void UpdateSprite(SystemLanguage language);
  // The click: the click effect, the language change, the active picture, the chooser closed.
  void UpdateLanguage();

  TC_COMPONENT(LocalizationButton)

 private:
  engine::Event<SystemLanguage>::Id _subscription = 0;
  engine::UIEvent<>::Id _clickListener = 0;
};
