// Channel set-up, the sample-aligned start and the part cross-fades.
#include "music/dynamic_player.h"

#include <algorithm>
#include <string>

#include "platform/audio/audio_system.h"
#include "platform/core/context.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"

// Gives each clip of the set its own looping source and starts them together, so that changing
// parts is a matter of volume alone. Awake calls Setup before PlayMusic, which schedules only the
// channels already made. Silent channels keep running, and so a part faded in joins at the same
// place in the music. The set has to be assigned before Awake, or no channels are made.
void DynamicPlayer::Awake() {
  Setup();
  if (playOnStart && musicSet) PlayMusic();
}

void DynamicPlayer::Setup() {
  if (!musicSet) return;
  channels.clear();
  for (std::size_t i = 0; i < musicSet->audioClips.size(); ++i) {
    auto* source = gameObject().AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    source->loop = true;
    source->clip = musicSet->audioClips[i];
    source->outputAudioMixerGroup = mixerGroupOutput;
    // In a part set channel 0 alone is heard at first; in a layer set the sources keep the volume
    // they were created with.
    if (musicSet->partSet && i != 0) source->volume = 0.0f;
    channels.emplace_back(source);
  }
}

void DynamicPlayer::PlayMusic() {
  const engine::AudioSystem* audio = engine::Ctx().audio;
  // One start time for all: the mixer rounds it to the same sample for every source.
  const double start = (audio ? audio->dspTime() : 0.0) + START_DELAY;
  for (const engine::Ref<engine::AudioSource>& channel : channels) {
    if (engine::AudioSource* source = channel.get()) source->PlayScheduled(start);
  }
}

void DynamicPlayer::StopMusic() {
  for (const engine::Ref<engine::AudioSource>& channel : channels) {
    if (engine::AudioSource* source = channel.get()) source->Stop();
  }
}

void DynamicPlayer::SetSourceVolume(int sourceID, float newVolume) {
  if (sourceID < 0 || sourceID >= static_cast<int>(channels.size())) {
    engine::LogWarning("music: no channel " + std::to_string(sourceID) + " to set the volume of");
    return;
  }
  if (engine::AudioSource* source = channels[static_cast<std::size_t>(sourceID)].get()) {
    source->volume = newVolume;
  }
}

void DynamicPlayer::SwitchParts(int partID) {
  // The player runs no routine but its fades.
  StopAllCoroutines();
  // Channels are faded even if already at their target. A partID that matches no channel fades
  // them all to 0.
  for (std::size_t i = 0; i < channels.size(); ++i) {
    StartCoroutine(Fade(channels[i], static_cast<int>(i) == partID ? 1.0f : 0.0f));
  }
}

engine::Routine DynamicPlayer::Fade(engine::Ref<engine::AudioSource> channel, float target) {
  engine::AudioSource* source = channel.get();
  if (!source) co_return;
  const float start = source->volume;
  float t = 0.0f;
  // A fadeTime of 0 skips the loop, and with it the division, and goes straight to the target.
  // Fading from 0.4 to 0 over 1 s gives 0.4 + 0.25 * (0 - 0.4) = 0.3 after 0.25 s.
  while (t < fadeTime) {
    t += gameObject().scene().time.deltaTime;
    // Looked up again on each pass, since the source may have been destroyed while the routine
    // waited for the next frame.
    source = channel.get();
    if (!source) co_return;
    source->volume = start + std::clamp(t / fadeTime, 0.0f, 1.0f) * (target - start);
    co_await engine::NextFrame{};
  }
  // Sets the exact target, free of rounding from the blend.
  if ((source = channel.get())) source->volume = target;
}
