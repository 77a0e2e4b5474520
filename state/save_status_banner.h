// SaveStatusBanner: a strip over the top of the screen that tells the player, in their language,
// whenever progress cannot be saved — the save was opened read-only, or writing fails (a full
// disk) — and, once saving works again, that it does, for a few seconds. It watches the
// preferences store's health every frame and never takes a tap.
#pragma once

#include <string>

#include "platform/core/object.h"
#include "platform/prefs/prefs_store.h"
#include "platform/ui/text.h"
#include "state/storage_recovery_prompt.h"

// The banner's text for a state, in a language; empty for Saving (see also `savedAgain`).
std::string SaveStatusText(engine::SaveHealth health, PromptLanguage language);
std::string SavedAgainText(PromptLanguage language);

class SaveStatusBanner : public engine::Component {
 public:
  static constexpr double SAVED_AGAIN_SECONDS = 4.0;  // real seconds the "saved again" note shows

  engine::Ref<engine::Object> _strip;  // hidden while all is well
  engine::Ref<engine::Text> _text;
  std::string systemLocale;  // read from the environment when the builder makes the banner

  void Awake() override;
  void Update() override;

  TC_COMPONENT(SaveStatusBanner)

 private:
  void Show(const std::string& text);

  engine::SaveHealth _shown = engine::SaveHealth::Saving;
  double _savedAgainUntil = -1.0;
};

// Builds the banner as a root object of its own ("SaveStatus", with "SaveStatus/Strip/Text"),
// drawn above everything built before it.
SaveStatusBanner* BuildSaveStatusBanner();
