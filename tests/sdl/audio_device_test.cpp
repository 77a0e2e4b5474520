// The sound output: the dummy driver stands in when there is no sound device (or when asked for),
// and the audio clock then runs in real time with the samples the device takes, sources playing on.
#include "platform/sdl/audio_device.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "platform/assets/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/context.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/engine.h"
#include "render_fixture.h"

namespace sdl_test {
namespace {

using engine::sdl::AudioDevice;

// A source playing a two-second tone, in an engine whose context carries `audio`.
struct Player {
  engine::Engine eng;
  engine::AudioSystem audio;
  std::unique_ptr<engine::ContextScope> scope;
  engine::AudioSource* source = nullptr;

  Player() {
    engine::Context c = eng.context();
    c.audio = &audio;
    scope = std::make_unique<engine::ContextScope>(c);
    auto clip = std::make_shared<engine::AudioClip>();
    clip->frequency = 48000;
    clip->channels = 1;
    clip->data.assign(96000, 0.25f);
    engine::BuildScope build(eng.scene());
    source = engine::Object::Create("Speaker")->AddComponent<engine::AudioSource>();
    source->clip = clip;
    source->playOnAwake = false;
  }
};

TEST(AudioDevice, DummyDriverKeepsTheClockRunningInRealTime) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  AudioDevice device;
  std::string message;
  ASSERT_TRUE(device.Open(&message)) << message;
  EXPECT_EQ(device.driver(), "dummy");
  Player p;
  p.source->Play();

  device.Feed(p.audio, 1.0 / 60.0);
  const double primed = p.audio.dspTime();
  EXPECT_NEAR(primed, AudioDevice::kLatencySeconds, 0.002) << "the first frame fills the queue";

  const auto start = std::chrono::steady_clock::now();
  double elapsed = 0;
  while (elapsed < 0.3) {
    std::this_thread::sleep_for(std::chrono::milliseconds(16));
    device.Feed(p.audio, 1.0 / 60.0);
    elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  // The clock moved on with what the device took: about the real time that passed, never more
  // than that plus what is queued ahead.
  const double moved = p.audio.dspTime() - primed;
  EXPECT_GT(moved, elapsed * 0.5);
  EXPECT_LT(moved, elapsed + AudioDevice::kMaxQueueSeconds);
  EXPECT_TRUE(p.source->isPlaying());
  EXPECT_NEAR(p.source->time(), p.audio.dspTime(), 0.03) << "the source plays on the same clock";
  EXPECT_LE(device.queuedFrames(), static_cast<int>(AudioDevice::kMaxQueueSeconds * device.rate()));
}

TEST(AudioDevice, UnusableDriverFallsBackToDummy) {
  ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
  AudioDevice device;
  std::string message;
  ASSERT_TRUE(device.Open(&message));
  EXPECT_EQ(device.driver(), "dummy");
  EXPECT_NE(message.find("dummy"), std::string::npos) << message;
  device.Close();
  EXPECT_FALSE(device.open());
}

TEST(AudioDevice, SlowFramesQueueEnoughToBridgeThem) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  AudioDevice device;
  ASSERT_TRUE(device.Open(nullptr));
  Player p;
  // A frame of 0.2 s (a slow machine): the queue holds one and a half of it, up to the cap.
  device.Feed(p.audio, 0.2);
  EXPECT_NEAR(p.audio.dspTime(), 0.25, 0.002);
  EXPECT_NEAR(device.queuedFrames(), device.rate() * 0.25, device.rate() * 0.03);
}

}  // namespace
}  // namespace sdl_test
