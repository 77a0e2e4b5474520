// LocalizationText: a fixed label of the layout that carries its own text in each language and
// switches at once when the language changes while it is shown. A hidden label catches up with
// the current language when it is shown again.
#pragma once

#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/ui/text.h"
#include "shell/language_contoller.h"

// One authored text of a label: the language and the text in it (rich-text tags allowed).
struct LocalizationItem {
  SystemLanguage language = SystemLanguage::English;
  std::string text;
};

class LocalizationText : public engine::Component {
 public:
  std::vector<LocalizationItem> _localizationItems;  // authored; the first item of a language wins
  engine::Ref<engine::Text> _text;  // the label it drives; the label on its own object when unset

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // Shows the first item of `language`; a label without one keeps the text it has.
  void UpdateText(SystemLanguage language);

  TC_COMPONENT(LocalizationText)

 private:
  engine::Event<SystemLanguage>::Id _subscription = 0;
};
