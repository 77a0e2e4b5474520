// Shared by the music tests: a fresh engine whose audio clock the tests read by mixing it, the
// static holders (selected part, sound switches, language) back at their start, clips made in
// memory at the output rate whose samples tell where in the clip a channel is, and builders of a
// bare player and of the player view.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "finger.h"
#include "music/button_manager.h"
#include "music/dynamic_player.h"
#include "music/music_layout.h"
#include "music/music_set.h"
#include "platform/assets/audio_clip.h"
#include "platform/audio/audio_mixer_group.h"
#include "platform/audio/audio_system.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "shell/language_contoller.h"
#include "shell/settings.h"
#include "test_engine.h"

namespace music_test {

inline constexpr int RATE = engine::AudioSystem::kDefaultRate;
inline constexpr int RAMP_FRAMES = 4800;  // a tenth of a second at the output rate
inline constexpr float DT = 1.0f / 60.0f;

// A looping-friendly mono clip at the output rate whose k-th sample is amplitude * (k + 1) /
// RAMP_FRAMES: one sample heard names the clip position it came from.
inline std::shared_ptr<const engine::AudioClip> Ramp(const std::string& name, float amplitude) {
  auto clip = std::make_shared<engine::AudioClip>();
  clip->name = name;
  clip->frequency = RATE;
  clip->channels = 1;
  clip->data.resize(RAMP_FRAMES);
  for (int k = 0; k < RAMP_FRAMES; ++k) {
    clip->data[static_cast<std::size_t>(k)] = amplitude * static_cast<float>(k + 1) / RAMP_FRAMES;
  }
  return clip;
}

// What a ramp of `amplitude` plays `elapsed` samples after it started, looping.
inline float RampAt(float amplitude, std::int64_t elapsed) {
  return amplitude * static_cast<float>(elapsed % RAMP_FRAMES + 1) / RAMP_FRAMES;
}

inline constexpr float AMPLITUDES[3] = {0.1f, 0.2f, 0.4f};

// Three ramps of the amplitudes above, named "drums", "bass", "lead".
inline std::shared_ptr<const MusicSet> ThreeClips(bool partSet) {
  auto set = std::make_shared<MusicSet>();
  set->name = partSet ? "Three parts" : "Three layers";
  set->partSet = partSet;
  const char* names[3] = {"drums", "bass", "lead"};
  for (int i = 0; i < 3; ++i) set->audioClips.push_back(Ramp(names[i], AMPLITUDES[i]));
  return set;
}

class MusicFixture : public ::testing::Test {
 protected:
  MusicFixture() {
    canvas = engine::Object::CreateUI("Canvas");
    canvas->rectTransform()->Stretch();
  }
  ~MusicFixture() override { eng.scene().Clear(); }

  // A player on an object of its own, set up (and started, with playOnStart) as it is created.
  DynamicPlayer* Player(std::shared_ptr<const MusicSet> set, float fadeTime = 1.0f) {
    engine::BuildScope build(eng.scene());
    auto* player = engine::Object::Create("Player")->AddComponent<DynamicPlayer>();
    player->musicSet = std::move(set);
    player->fadeTime = fadeTime;
    return player;
  }
  // The player view over the canvas; returns its player.
  DynamicPlayer* View(std::shared_ptr<const MusicSet> set) {
    engine::BuildScope build(eng.scene());
    view = MusicLayout::BuildPlayerView(canvas, std::move(set), group);
    return view->GetComponentInChildren<DynamicPlayer>(true);
  }

  void Frame(int n = 1) { env.Frames(n, DT); }
  // The next `frames` samples of mono output (the clock moves on by as much).
  std::vector<float> Mix(int frames) {
    std::vector<float> out(static_cast<std::size_t>(frames));
    eng.audio().Mix(out.data(), frames, RATE, 1);
    return out;
  }
  float Peak(int frames) {
    float peak = 0.0f;
    for (float v : Mix(frames)) peak = std::max(peak, std::fabs(v));
    return peak;
  }
  std::int64_t ClockSample() const { return std::llround(eng.audio().dspTime() * RATE); }

  static std::vector<float> Volumes(const DynamicPlayer& player) {
    std::vector<float> out;
    for (const auto& channel : player.channels) out.push_back(channel ? channel->volume : -1.0f);
    return out;
  }

  // A finger on the middle of `o`: down in one frame, up in the next.
  void Tap(const engine::Object& o) { testing_support::TapAt(eng, o.worldRect().center()); }

  testing_support::TestEngine env;
  engine::Engine& eng = env.eng;
  engine::Object* canvas = nullptr;
  engine::Object* view = nullptr;
  std::shared_ptr<engine::AudioMixerGroup> group = std::make_shared<engine::AudioMixerGroup>();
};

}  // namespace music_test
