// LanguageContoller: the static holder of the player's language. It keeps the chosen language,
// persists it under "Language" by the member's name, and announces every change to the labels and
// language buttons that are shown. Texts composed in code read CurrentLanguage when they are built.
#pragma once

#include <optional>
#include <string_view>

#include "platform/core/event.h"

// The platform's system-language values the game speaks; the numbers are the platform's own.
enum class SystemLanguage {
  English = 10,
  Russian = 30,
  Ukrainian = 38,
};

// The member name of a language ("English", "Russian", "Ukrainian"); empty for any other value.
std::string_view SystemLanguageName(SystemLanguage language);
// The language of a member name, exactly as SystemLanguageName writes it; nothing for other text.
std::optional<SystemLanguage> ParseSystemLanguage(std::string_view name);

class LanguageContoller {
 public:
  LanguageContoller() = delete;

  // Start-up: the stored language, or English (stored) for a new player. The device's own
  // language is deliberately not consulted.
  static void Init();

  static SystemLanguage CurrentLanguage() { return _currentLanguage; }

  // Sets, persists and announces a language.
  static void ChangeLanguage(SystemLanguage language);

  // Raised after every change, with the new language.
  static engine::Event<SystemLanguage> onLanguagChanged;

  // Back to the state before Init (English, nobody subscribed); tests start from here.
  static void Reset();

 private:
  static SystemLanguage _currentLanguage;
};
