// Settings: the static holder of the two sound switches, effects and music. Both are read once at
// start-up from "Sound" and "Music" (1 means on, anything else off), change only by toggling, are
// stored at once, and announce every toggle so the audio sources re-mute.
#pragma once

#include "platform/core/event.h"

enum class SoundType {
  Sound = 1,
  Music = 2,
};

class Settings {
 public:
  Settings() = delete;

  // Start-up: reads both switches (on when a key is missing); writes nothing.
  static void Init();

  static bool IsSoundEnable() { return _isSoundEnable; }
  static bool IsMusicEnable() { return _isMusicEnable; }

  // Toggles effects for Sound and music for any other value, stores it as 1 or 0 and announces it.
  static void ChangeStateSound(SoundType soundType);

  // Raised after every toggle.
  static engine::Event<> onSoundChange;

  // Back to the state before Init (both on, nobody subscribed); tests start from here.
  static void Reset();

 private:
  static bool _isSoundEnable;
  static bool _isMusicEnable;
};
