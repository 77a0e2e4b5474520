// The music parts written below the full rate lose nothing: played through the mixer they match
// themselves synthesised at 44100 Hz, at the rate of the tests and at the sound device's, across
// the loop point too. And the parts still run in lock-step: each lasts exactly 16 s, and started
// by the music player they all wrap to their start on one output sample.
#include "audio_synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "music/dynamic_player.h"
#include "music/music_set.h"
#include "platform/assets/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/context.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "test_engine.h"

namespace {

constexpr int kFullRate = 44100;
constexpr int kLoopSeconds = 16;
const char* const kParts[] = {"Music/theme_drums", "Music/theme_bass", "Music/theme_lead",
                              "Music/theme_full"};

std::shared_ptr<const engine::AudioClip> Decode(const std::vector<std::uint8_t>& wav) {
  std::string error;
  auto clip = engine::AudioClip::DecodeWav(wav, &error);
  EXPECT_TRUE(clip.has_value()) << error;
  return clip ? std::make_shared<const engine::AudioClip>(std::move(*clip)) : nullptr;
}

// `clip` played from its start, looping, through a mixer at `rate`: `frames` frames of mono.
std::vector<float> Played(std::shared_ptr<const engine::AudioClip> clip, int rate, int frames) {
  testing_support::TestEngine env;
  engine::AudioSystem audio{rate};
  engine::Context context = env.eng.context();
  context.audio = &audio;
  engine::ContextScope scope{context};
  engine::AudioSource* source = nullptr;
  {
    engine::BuildScope build;
    source = engine::Object::Create("Part")->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    source->loop = true;
    source->clip = std::move(clip);
  }
  source->Play();
  std::vector<float> out(static_cast<std::size_t>(frames));
  constexpr int kBuffer = 1024;
  for (int at = 0; at < frames; at += kBuffer)
    audio.Mix(out.data() + at, std::min(kBuffer, frames - at), rate, 1);
  return out;
}

double Db(double ratio) {
  return 10.0 * std::log10(ratio);
}

}  // namespace

TEST(MusicParts, LowerRatePartsPlayAsTheFullRatePart) {
  // Error energy under the signal's, over the whole loop and one second past its wrap.
  constexpr double kMaxErrorDb = -60.0;
  int lowered = 0;
  for (const char* path : kParts) {
    const int rate = assetgen::SoundRate(path);
    if (rate == kFullRate) continue;
    ++lowered;
    const auto low = Decode(assetgen::SoundWavAt(path, rate));
    const auto full = Decode(assetgen::SoundWavAt(path, kFullRate));
    ASSERT_TRUE(low && full);
    ASSERT_EQ(low->length(), double(kLoopSeconds)) << path;
    ASSERT_EQ(full->length(), double(kLoopSeconds)) << path;
    // The rate the tests mix at, where the full-rate part plays sample for sample, and the rate
    // the sound device is opened at, where both are resampled.
    for (const int outRate : {kFullRate, engine::AudioSystem::kDefaultRate}) {
      const int frames = (kLoopSeconds + 1) * outRate;
      const std::vector<float> heard = Played(low, outRate, frames);
      const std::vector<float> meant = Played(full, outRate, frames);
      double signal = 0, error = 0, peakError = 0;
      for (std::size_t i = 0; i < heard.size(); ++i) {
        const double d = double(heard[i]) - double(meant[i]);
        signal += double(meant[i]) * double(meant[i]);
        error += d * d;
        peakError = std::max(peakError, std::fabs(d));
      }
      ASSERT_GT(signal, 0.0) << path;
      const double errorDb = Db(error / signal);
      std::printf("%s at %d Hz, mixed at %d Hz: error %.1f dB under the signal, peak %.1f dBFS\n",
                  path, rate, outRate, -errorDb, Db(peakError * peakError));
      EXPECT_LT(errorDb, kMaxErrorDb) << path << " mixed at " << outRate << " Hz";
    }
  }
  EXPECT_GT(lowered, 0) << "no music part is written below the full rate";
}

TEST(MusicParts, EveryPartLastsSixteenSecondsAndWrapsOnTheSameSample) {
  for (const char* path : kParts) {
    const auto clip = Decode(assetgen::SoundWavAt(path, assetgen::SoundRate(path)));
    ASSERT_TRUE(clip) << path;
    EXPECT_EQ(clip->samples(), kLoopSeconds * clip->frequency) << path;
    // A power-of-two fraction of the full rate: every part steps through its loop in the same
    // proportion, rounding included.
    const int ratio = kFullRate / clip->frequency;
    EXPECT_EQ(ratio * clip->frequency, kFullRate) << path;
    EXPECT_EQ(ratio & (ratio - 1), 0) << path;
  }

  // The authored layer set (every part audible), loaded from the build's assets and started by
  // the music player, at the tests' rate and at the device's.
  for (const int outRate : {kFullRate, engine::AudioSystem::kDefaultRate}) {
    testing_support::TestEngine env;
    std::shared_ptr<const MusicSet> layers;
    for (const auto& set : LoadMusicSets())
      if (!set->partSet) layers = set;
    ASSERT_TRUE(layers);
    DynamicPlayer* player = nullptr;
    {
      engine::BuildScope build(env.eng.scene());
      player = engine::Object::Create("Player")->AddComponent<DynamicPlayer>();
      player->musicSet = layers;
    }
    ASSERT_EQ(player->channels.size(), 3u);
    engine::AudioSystem& audio = env.eng.audio();
    const std::int64_t start =
        std::llround((audio.dspTime() + DynamicPlayer::START_DELAY) * outRate);
    const std::int64_t wrap = start + std::int64_t(kLoopSeconds) * outRate;
    // Mixed in buffers to shortly before the loop point, then frame by frame past it.
    std::vector<float> buffer(1024);
    std::int64_t mixed = 0;
    while (mixed + 1024 < wrap - 8) {
      audio.Mix(buffer.data(), 1024, outRate, 1);
      mixed += 1024;
    }
    std::vector<std::int64_t> wrappedAt(player->channels.size(), -1);
    std::vector<double> last(player->channels.size(), 0.0);
    for (std::size_t c = 0; c < player->channels.size(); ++c) last[c] = player->channels[c]->time();
    while (mixed < wrap + 8) {
      audio.Mix(buffer.data(), 1, outRate, 1);
      for (std::size_t c = 0; c < player->channels.size(); ++c) {
        const double t = player->channels[c]->time();
        // Read after a frame, the time is where the next frame plays from.
        if (t < last[c] && wrappedAt[c] < 0) wrappedAt[c] = mixed + 1;
        last[c] = t;
      }
      ++mixed;
    }
    for (std::size_t c = 0; c < player->channels.size(); ++c) {
      const std::string name = layers->ClipName(int(c));
      ASSERT_GE(wrappedAt[c], 0) << name << " did not wrap at " << outRate << " Hz";
      EXPECT_EQ(wrappedAt[c], wrappedAt[0]) << name << " wraps apart from the first part";
      EXPECT_NEAR(double(wrappedAt[c]), double(wrap), 1.0) << name << " at " << outRate << " Hz";
      // Not a sample apart, and not a fraction of one either.
      EXPECT_EQ(player->channels[c]->time(), player->channels[0]->time()) << name;
    }
  }
}
