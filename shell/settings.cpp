// The two sound switches and their keys.
#include "shell/settings.h"

#include "platform/core/context.h"
#include "platform/core/log.h"
#include "platform/core/static_state.h"
#include "platform/prefs/prefs_store.h"
#include "state/pref_keys.h"

// Holds the two sound flags in memory and mirrors them to the preferences store. Init fills both
// from the store, and ChangeStateSound flips one, writes it back and then raises onSoundChange.
// The store is looked up in the engine context on each of these calls, so a missing one costs
// persistence while the switch still works.
bool Settings::_isSoundEnable = true;
bool Settings::_isMusicEnable = true;
engine::Event<> Settings::onSoundChange;

namespace {
void Leftovers(std::vector<std::string>& out) {
  engine::StaticState::CountSubscribers(out, "Settings::onSoundChange", Settings::onSoundChange);
}
const bool kRegistered = engine::StaticState::Register("Settings", &Settings::Reset, &Leftovers);
}  // namespace

void Settings::Init() {
  const engine::PrefsStore* prefs = engine::Ctx().prefs;
  if (!prefs) {
    engine::LogError("settings: no preferences store installed; sound and music on");
    _isSoundEnable = true;
    _isMusicEnable = true;
    return;
  }
  _isSoundEnable = prefs->getInt(PrefKeys::SOUND, 1) == 1;
  _isMusicEnable = prefs->getInt(PrefKeys::MUSIC, 1) == 1;
}

void Settings::ChangeStateSound(SoundType soundType) {
  engine::PrefsStore* prefs = engine::Ctx().prefs;
  if (!prefs) engine::LogError("settings: no preferences store installed; the switch is not kept");
  if (soundType == SoundType::Sound) {
    _isSoundEnable = !_isSoundEnable;
    if (prefs) prefs->setInt(PrefKeys::SOUND, _isSoundEnable ? 1 : 0);
  } else {
    _isMusicEnable = !_isMusicEnable;
    if (prefs) prefs->setInt(PrefKeys::MUSIC, _isMusicEnable ? 1 : 0);
  }
  // Comes after the flag and the store are updated, so a subscriber that calls IsSoundEnable or
  // IsMusicEnable gets the new value.
  if (onSoundChange.HasSubscribers()) onSoundChange.Raise();
}

void Settings::Reset() {
  _isSoundEnable = true;
  _isMusicEnable = true;
  onSoundChange.Clear();
}
