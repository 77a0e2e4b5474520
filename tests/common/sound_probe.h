// A sound controller whose effect pool a test can read back: built without music and without the
// build's clips, so a fixture hands it clips of its own and counts how many sources last played
// each one.
#pragma once

#include <string>

#include "platform/audio/audio_source.h"
#include "platform/core/object.h"
#include "shell/sound_contoller.h"

namespace testing_support {

// Builds the root "SoundContoller" with `effectSources` pool sources "Effect0", "Effect1", ...
// that stay quiet until played, and no clips. Call inside a build scope.
inline SoundContoller* BuildSoundProbe(int effectSources) {
  engine::Object* audio = engine::Object::Create("SoundContoller");
  for (int i = 0; i < effectSources; ++i) {
    engine::Object* effect = engine::Object::Create("Effect" + std::to_string(i), audio);
    effect->AddComponent<engine::AudioSource>()->playOnAwake = false;
  }
  return audio->AddComponent<SoundContoller>();
}

// How many pool sources hold `clip`, that is, played it since the pool was last forgotten (a pool
// larger than the plays a test makes never reuses a source).
inline int Plays(const SoundContoller& sound, const SoundContoller::Clip& clip) {
  int n = 0;
  for (const auto& source : sound._sources) n += source->clip == clip ? 1 : 0;
  return n;
}

// Empties every pool source and starts the pool again at its first source, so the next plays can
// be counted on their own.
inline void ForgetSounds(SoundContoller& sound) {
  for (const auto& source : sound._sources) source->clip.reset();
  sound.id = 0;
}

}  // namespace testing_support
