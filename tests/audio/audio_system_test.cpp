// The mixer and the audio clock: what each source contributes to a buffer (volume, mute, mixer
// group, looping, restarts, resampling), starts scheduled to the exact sample, the clock moved on
// by mixing or by frames, and sources stopped with their objects.
#include "platform/audio/audio_system.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/assets/audio_clip.h"
#include "platform/audio/audio_mixer_group.h"
#include "platform/audio/audio_source.h"
#include "platform/core/context.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/engine.h"
#include "test_engine.h"

namespace engine {
namespace {

std::shared_ptr<const AudioClip> Clip(std::vector<float> data, int rate = 1000, int channels = 1) {
  auto c = std::make_shared<AudioClip>();
  c->name = "test";
  c->frequency = rate;
  c->channels = channels;
  c->data = std::move(data);
  return c;
}

// An engine whose context carries an audio system mixing at 1000 frames a second, so that sample
// indices and times read alike.
struct AudioFixture {
  Engine eng{testing_support::TestOptions()};
  AudioSystem audio{1000};
  Context context = [this] {
    Context c = eng.context();
    c.audio = &audio;
    return c;
  }();
  ContextScope scope{context};

  AudioSource* Source(std::shared_ptr<const AudioClip> clip, const char* name = "Source") {
    AudioSource* s = nullptr;
    {
      BuildScope build;
      s = Object::Create(name)->AddComponent<AudioSource>();
      s->playOnAwake = false;
      s->clip = std::move(clip);
    }
    return s;
  }
  // Mono output, `frames` frames at the system's rate.
  std::vector<float> Mix(int frames) {
    std::vector<float> out(static_cast<std::size_t>(frames), -9.0f);
    audio.Mix(out.data(), frames, 1000, 1);
    return out;
  }
};

TEST(AudioSystem, VolumeMuteAndGroupScaleWhatASourceAdds) {
  struct Case {
    float volume;
    bool mute;
    float groupVolume;
    bool groupMute;
    float expected;
  };
  const std::vector<Case> cases = {
      {1.0f, false, 1.0f, false, 0.5f}, {0.5f, false, 1.0f, false, 0.25f},
      {2.0f, false, 1.0f, false, 0.5f},  // volume is clamped to 1
      {1.0f, true, 1.0f, false, 0.0f},  {1.0f, false, 0.5f, false, 0.25f},
      {1.0f, false, 1.0f, true, 0.0f},
  };
  for (const Case& c : cases) {
    AudioFixture f;
    AudioSource* s = f.Source(Clip(std::vector<float>(100, 0.5f)));
    auto group = std::make_shared<AudioMixerGroup>();
    group->volume = c.groupVolume;
    group->mute = c.groupMute;
    s->outputAudioMixerGroup = group;
    s->volume = c.volume;
    s->mute = c.mute;
    s->Play();
    const std::vector<float> out = f.Mix(10);
    for (float v : out) EXPECT_FLOAT_EQ(v, c.expected) << c.volume << " " << c.mute;
    // Silent or not, playback moves on.
    EXPECT_NEAR(s->time(), 0.010, 1e-9);
    EXPECT_TRUE(s->isPlaying());
  }
}

TEST(AudioSystem, SourcesAddUpAndStereoMapsToTheOutput) {
  AudioFixture f;
  f.Source(Clip({0.25f, 0.25f, 0.25f, 0.25f}))->Play();
  f.Source(Clip({0.5f, -0.25f, 0.5f, -0.25f, 0.5f, -0.25f, 0.5f, -0.25f}, 1000, 2))->Play();
  f.Source(Clip({0.9f, 0.9f}))->Play();
  std::vector<float> stereo(8);
  f.audio.Mix(stereo.data(), 4, 1000, 2);
  // Frame 0: 0.25 + 0.5 + 0.9 clamps to 1 on the left; right 0.25 - 0.25 + 0.9.
  EXPECT_FLOAT_EQ(stereo[0], 1.0f);
  EXPECT_FLOAT_EQ(stereo[1], 0.9f);
  // After the short clip ended: mono on both sides plus the stereo pair.
  EXPECT_FLOAT_EQ(stereo[4], 0.75f);
  EXPECT_FLOAT_EQ(stereo[5], 0.0f);
}

TEST(AudioSystem, LoopWrapsEndStopsAndPlayRestarts) {
  AudioFixture f;
  AudioSource* looping = f.Source(Clip({0.1f, 0.2f, 0.3f}));
  looping->loop = true;
  looping->Play();
  std::vector<float> out = f.Mix(7);
  EXPECT_EQ(out, (std::vector<float>{0.1f, 0.2f, 0.3f, 0.1f, 0.2f, 0.3f, 0.1f}));
  EXPECT_TRUE(looping->isPlaying());
  looping->Stop();

  AudioSource* once = f.Source(Clip({0.1f, 0.2f, 0.3f}));
  once->Play();
  out = f.Mix(5);
  EXPECT_EQ(out, (std::vector<float>{0.1f, 0.2f, 0.3f, 0.0f, 0.0f}));
  EXPECT_FALSE(once->isPlaying());
  EXPECT_EQ(once->time(), 0.0);

  // Play on a playing source starts it again from the beginning.
  once->Play();
  EXPECT_EQ(f.Mix(2), (std::vector<float>{0.1f, 0.2f}));
  once->Play();
  EXPECT_EQ(f.Mix(2), (std::vector<float>{0.1f, 0.2f}));
  // A new clip on a playing source that is shorter than the position reached ends it cleanly.
  once->clip = Clip({0.7f});
  EXPECT_EQ(f.Mix(2), (std::vector<float>{0.0f, 0.0f}));
  EXPECT_FALSE(once->isPlaying());
}

TEST(AudioSystem, ScheduledStartsFallOnTheirSampleAcrossBuffers) {
  AudioFixture f;
  f.Mix(3);  // the clock is no longer at zero
  ASSERT_DOUBLE_EQ(f.audio.dspTime(), 0.003);
  AudioSource* a = f.Source(Clip(std::vector<float>(50, 0.25f)), "A");
  AudioSource* b = f.Source(Clip(std::vector<float>(50, 0.25f)), "B");
  // Both start at clock time 0.013: sample 13, which is index 10 of what is mixed from now on.
  a->PlayScheduled(f.audio.dspTime() + 0.01);
  b->PlayScheduled(f.audio.dspTime() + 0.01);
  EXPECT_TRUE(a->isPlaying());
  EXPECT_TRUE(a->isScheduled());
  std::vector<float> all;
  for (int buffer = 0; buffer < 4; ++buffer) {
    const std::vector<float> out = f.Mix(4);
    all.insert(all.end(), out.begin(), out.end());
    if (buffer == 1) {
      EXPECT_TRUE(a->isScheduled()) << "not started before its sample";
    }
  }
  for (std::size_t i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(all[i], i < 10 ? 0.0f : 0.5f) << i;
  EXPECT_FALSE(a->isScheduled());
  EXPECT_NEAR(a->time(), b->time(), 1e-12);
  EXPECT_NEAR(a->time(), 0.006, 1e-9);

  // A time already past starts at once.
  AudioSource* late = f.Source(Clip({0.3f, 0.3f}), "Late");
  late->PlayScheduled(0.0);
  EXPECT_FLOAT_EQ(f.Mix(1)[0], 0.8f);
}

TEST(AudioSystem, ResamplesClipsOfAnotherRate) {
  AudioFixture f;
  // A clip at half the output rate: every other output sample lies between two clip samples.
  f.Source(Clip({0.0f, 0.4f, 0.8f}, 500))->Play();
  const std::vector<float> out = f.Mix(6);
  EXPECT_FLOAT_EQ(out[0], 0.0f);
  EXPECT_FLOAT_EQ(out[1], 0.2f);
  EXPECT_FLOAT_EQ(out[2], 0.4f);
  EXPECT_FLOAT_EQ(out[3], 0.6f);
  EXPECT_FLOAT_EQ(out[4], 0.8f);
  EXPECT_FLOAT_EQ(out[5], 0.4f);  // towards the silence after the end
}

TEST(AudioSystem, ClockMovesOnByMixingOrByFrames) {
  AudioFixture f;
  AudioSystem audio;  // the default rate, as the engine builds it
  Context c = f.context;
  c.audio = &audio;
  ContextScope scope(c);
  AudioSource* s = f.Source(Clip(std::vector<float>(24000, 0.1f), 48000));  // half a second
  s->Play();

  std::vector<float> buffer(2 * 480);
  audio.Mix(buffer.data(), 480, 48000, 2);
  EXPECT_DOUBLE_EQ(audio.dspTime(), 0.01);
  EXPECT_NEAR(s->time(), 0.01, 1e-9);

  // Without a device, frames move the clock on: sixty frames of 1/60 s are exactly one second more.
  for (int i = 0; i < 60; ++i) audio.AdvanceFrame(1.0 / 60);
  EXPECT_NEAR(audio.dspTime(), 1.01, 1e-6);
  EXPECT_FALSE(s->isPlaying());  // the half-second clip has ended

  // A source scheduled 0.2 s ahead starts after twelve frames, not before.
  AudioSource* music = f.Source(Clip(std::vector<float>(48000, 0.1f), 48000), "Music");
  music->PlayScheduled(audio.dspTime() + 0.2);
  for (int i = 0; i < 11; ++i) audio.AdvanceFrame(1.0 / 60);
  EXPECT_TRUE(music->isScheduled());
  audio.AdvanceFrame(1.0 / 60);
  audio.AdvanceFrame(1.0 / 60);
  EXPECT_FALSE(music->isScheduled());
  EXPECT_NEAR(music->time(), 1.0 / 60, 1e-3);

  // With a device driving the clock, frames leave it alone.
  audio.SetDeviceDriven(true);
  const double before = audio.dspTime();
  audio.AdvanceFrame(0.5);
  EXPECT_EQ(audio.dspTime(), before);
}

TEST(AudioSource, StopsWithItsObjectAndPlaysOnAwakeWhenShown) {
  AudioFixture f;
  AudioSource* s = nullptr;
  Object* holder = nullptr;
  {
    BuildScope build;
    holder = Object::Create("Holder");
    s = Object::Create("Source", holder)->AddComponent<AudioSource>();
    s->clip = Clip(std::vector<float>(100, 0.5f));
    s->loop = true;
  }
  EXPECT_TRUE(s->isPlaying());  // play on awake
  f.Mix(5);
  holder->SetActive(false);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(f.Mix(1)[0], 0.0f);
  {
    LogCapture log;
    s->Play();  // refused while hidden
    EXPECT_TRUE(log.Contains("hidden"));
  }
  EXPECT_FALSE(s->isPlaying());
  holder->SetActive(true);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(f.audio.playingCount(), 1);

  Object::Destroy(holder);
  f.eng.Frame(1.0f / 60);
  EXPECT_TRUE(f.audio.sources().empty());
  EXPECT_EQ(f.Mix(1)[0], 0.0f);
}

}  // namespace
}  // namespace engine
