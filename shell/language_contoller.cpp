// The chosen language, its stored name and its change event.
#include "shell/language_contoller.h"

#include <string>

#include "platform/core/context.h"
#include "platform/core/log.h"
#include "platform/core/static_state.h"
#include "platform/prefs/prefs_store.h"
#include "state/pref_keys.h"

namespace {

struct LanguageEntry {
  SystemLanguage language;
  std::string_view name;
};

// Both conversions scan this one table, so a name written by SystemLanguageName reads back through
// ParseSystemLanguage as the same value. The names view string literals, so a returned view stays
// valid for the whole run.
constexpr LanguageEntry LANGUAGES[] = {
    {SystemLanguage::English, "English"},
    {SystemLanguage::Russian, "Russian"},
    {SystemLanguage::Ukrainian, "Ukrainian"},
};

}  // namespace

std::string_view SystemLanguageName(SystemLanguage language) {
  for (const LanguageEntry& e : LANGUAGES) {
    if (e.language == language) return e.name;
  }
  return {};
}

std::optional<SystemLanguage> ParseSystemLanguage(std::string_view name) {
  for (const LanguageEntry& e : LANGUAGES) {
    if (e.name == name) return e.language;
  }
  return std::nullopt;
}

SystemLanguage LanguageContoller::_currentLanguage = SystemLanguage::English;
engine::Event<SystemLanguage> LanguageContoller::onLanguagChanged;

namespace {
void Leftovers(std::vector<std::string>& out) {
  engine::StaticState::CountSubscribers(out, "LanguageContoller::onLanguagChanged",
                                        LanguageContoller::onLanguagChanged);
}
// The constant exists for the call in its initialiser, which hands Reset and the leftover check to
// StaticState during static initialisation, before anyone calls Init.
const bool kRegistered =
    engine::StaticState::Register("LanguageContoller", &LanguageContoller::Reset, &Leftovers);
}  // namespace

void LanguageContoller::Init() {
  // English goes in first, so the early returns below leave a valid language. Init assigns the
  // field directly and raises no event.
  _currentLanguage = SystemLanguage::English;
  engine::PrefsStore* prefs = engine::Ctx().prefs;
  if (!prefs) {
    engine::LogError("language: no preferences store installed; speaking English");
    return;
  }
  if (!prefs->has(PrefKeys::LANGUAGE)) {
    prefs->setString(PrefKeys::LANGUAGE, SystemLanguageName(SystemLanguage::English));
    return;
  }
  const std::string stored = prefs->getString(PrefKeys::LANGUAGE);
  if (const std::optional<SystemLanguage> language = ParseSystemLanguage(stored)) {
    _currentLanguage = *language;
  } else {
    // Only this game writes the key, so this is a damaged value: speak English and leave the
    // stored text alone until the player chooses a language.
    engine::LogError("language: stored \"" + stored + "\" names no language; speaking English");
  }
}

void LanguageContoller::ChangeLanguage(SystemLanguage language) {
  // The field changes before the event is raised, so a listener that reads CurrentLanguage already
  // gets the new value.
  _currentLanguage = language;
  const std::string_view name = SystemLanguageName(language);
  // A value outside the table, say 11, is logged and not stored, yet it stays current and is
  // announced. The preference keeps the earlier name, which the next Init reads.
  if (name.empty()) {
    engine::LogError("language: value " + std::to_string(static_cast<int>(language)) +
                     " has no name to store");
  } else if (engine::PrefsStore* prefs = engine::Ctx().prefs) {
    prefs->setString(PrefKeys::LANGUAGE, name);
  } else {
    engine::LogError("language: no preferences store installed; the choice is not kept");
  }
  if (onLanguagChanged.HasSubscribers()) onLanguagChanged.Raise(language);
}

// The stored preference is untouched, so a later Init picks the saved language up again.
void LanguageContoller::Reset() {
  _currentLanguage = SystemLanguage::English;
  onLanguagChanged.Clear();
}
