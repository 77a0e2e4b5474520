// DynamicPlayer: plays the clips of one music set on channels of their own, one audio source per
// clip on the player's object, all started on one sample of the audio clock so they run in
// lock-step for as long as they loop. Layers are mixed by setting each channel's volume; parts
// are switched by fading the chosen channel up and every other one down.
#pragma once

#include <memory>
#include <vector>

#include "music/music_set.h"
#include "platform/audio/audio_source.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace engine {
class AudioMixerGroup;
}

class DynamicPlayer : public engine::Component {
 public:
  // How far ahead of the audio clock the channels are scheduled, so that every one of them is
  // queued before the first starts.
  static constexpr double START_DELAY = 0.2;

  bool playOnStart = true;
  float fadeTime = 1.0f;                                      // seconds of a part cross-fade
  std::shared_ptr<const MusicSet> musicSet;                   // may be absent
  std::shared_ptr<engine::AudioMixerGroup> mixerGroupOutput;  // none: straight to the output
  std::vector<engine::Ref<engine::AudioSource>> channels;     // one per clip, made by Setup

  void Awake() override;

  // One looping source per clip, not started on creation; in a part set only the first is
  // audible.
  void Setup();
  // Schedules every channel to start on the same sample, START_DELAY after the audio clock.
  void PlayMusic();
  void StopMusic();
  // Sets one channel's volume at once; an id with no channel is ignored.
  void SetSourceVolume(int sourceID, float newVolume);
  // Stops the fades under way and fades channel `partID` to 1 and every other channel to 0,
  // each from the volume it has now.
  void SwitchParts(int partID);

  TC_COMPONENT(DynamicPlayer)

 private:
  engine::Routine Fade(engine::Ref<engine::AudioSource> channel, float target);
};
