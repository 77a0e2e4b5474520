// The sound output: the device thread renders every buffer from the mixer, so sound goes on
// through slow frames of the main thread (recorded through SDL's disk driver and searched for
// gaps); starts scheduled in one frame fall on one sample; the dummy driver stands in when there
// is no sound device, with the audio clock running in real time.
#include "platform/sdl/audio_device.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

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

std::shared_ptr<engine::AudioClip> Clip(std::vector<float> data, int channels) {
  auto clip = std::make_shared<engine::AudioClip>();
  clip->frequency = 48000;
  clip->channels = channels;
  clip->data = std::move(data);
  return clip;
}

// A tone that never crosses zero: any zero sample in the recording is a gap.
std::shared_ptr<engine::AudioClip> Tone(int frames) {
  std::vector<float> data(static_cast<std::size_t>(frames));
  for (int i = 0; i < frames; ++i) {
    data[static_cast<std::size_t>(i)] =
        0.3f + 0.1f * static_cast<float>(std::sin(2.0 * 3.14159265 * 440.0 * i / 48000.0));
  }
  return Clip(std::move(data), 1);
}

// An engine running frames as the program does, with sources made in its scene.
struct Player {
  engine::Engine eng;

  engine::AudioSource* Source(std::shared_ptr<engine::AudioClip> clip, const char* name) {
    engine::BuildScope build(eng.scene());
    engine::AudioSource* s = engine::Object::Create(name)->AddComponent<engine::AudioSource>();
    s->clip = std::move(clip);
    s->playOnAwake = false;
    return s;
  }
  void Frame(double seconds) { eng.Frame(static_cast<float>(seconds)); }
};

std::vector<float> ReadFloats(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<float> out(bytes.size() / sizeof(float));
  std::memcpy(out.data(), bytes.data(), out.size() * sizeof(float));
  return out;
}

TEST(AudioDevice, MusicHasNoGapThroughSlowFramesAndScheduledStartsShareASample) {
  const std::filesystem::path file = FreshDir("") / "out.raw";
  ScopedEnv driver("SDL_AUDIODRIVER", "disk");
  ScopedEnv out("SDL_DISKAUDIOFILE", file.c_str());
  Player p;
  AudioDevice device;
  std::string message;
  ASSERT_TRUE(device.Open(p.eng.audio(), &message)) << message;
  ASSERT_EQ(device.driver(), "disk");
  ASSERT_EQ(device.rate(), 48000);
  ASSERT_EQ(device.channels(), 2);

  engine::AudioSource* music = p.Source(Tone(48000), "Music");
  music->loop = true;
  music->Play();
  // Two stereo clips, one heard only on the left and one only on the right, started for the same
  // moment in one frame.
  std::vector<float> left(2 * 4800, 0.0f), right(2 * 4800, 0.0f);
  for (std::size_t i = 0; i < left.size(); i += 2) {
    left[i] = 0.25f;
    right[i + 1] = 0.25f;
  }
  engine::AudioSource* l = p.Source(Clip(left, 2), "Left");
  engine::AudioSource* r = p.Source(Clip(right, 2), "Right");

  // Frames of 1/60 s with, every so often, one that takes 150 to 250 ms (a panel built, a picture
  // decoded): the device must not starve.
  const auto start = std::chrono::steady_clock::now();
  double last = 0;
  for (int frame = 0; frame < 60; ++frame) {
    const int slowMs = frame % 12 == 5 ? 150 + 50 * (frame % 3) : 16;
    std::this_thread::sleep_for(std::chrono::milliseconds(slowMs));
    if (frame == 20) {
      const double at = p.eng.audio().dspTime() + 0.2;
      l->PlayScheduled(at);
      r->PlayScheduled(at);
    }
    const double now =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    p.Frame(now - last);
    last = now;
  }
  EXPECT_TRUE(music->isPlaying());
  EXPECT_GT(music->time(), 0.0) << "positions come back from the device thread";
  device.Close();
  EXPECT_FALSE(p.eng.audio().deviceDriven());

  const std::vector<float> samples = ReadFloats(file);
  const std::size_t frames = samples.size() / 2;
  ASSERT_GT(frames, 48000u) << "about two seconds were recorded";
  // The music starts within the first buffers after the first frame; from there on every sample
  // carries it (the tone and the clips only add up, never cancel).
  std::size_t first = 0;
  while (first < frames && samples[2 * first] == 0.0f) ++first;
  ASSERT_LT(first, frames);
  std::size_t gaps = 0;
  std::size_t longest = 0, run = 0;
  for (std::size_t i = first; i < frames; ++i) {
    const bool silent = samples[2 * i] == 0.0f && samples[2 * i + 1] == 0.0f;
    run = silent ? run + 1 : 0;
    if (run == 1) ++gaps;
    longest = std::max(longest, run);
  }
  EXPECT_EQ(gaps, 0u) << "longest silence " << longest << " samples";

  // The clips add 0.25 to their side for 4800 samples; had one begun before the other, the two
  // sides would differ where only one of them plays.
  std::size_t heard = 0;
  float widest = 0.0f;
  for (std::size_t i = first; i < frames; ++i) {
    if (samples[2 * i] > 0.42f) ++heard;
    widest = std::max(widest, std::abs(samples[2 * i] - samples[2 * i + 1]));
  }
  EXPECT_EQ(heard, 4800u) << "the scheduled clips were heard once, whole";
  EXPECT_LT(widest, 1e-6f) << "the two scheduled starts fell on different samples";
}

TEST(AudioDevice, DummyDriverKeepsTheClockRunningInRealTime) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  Player p;
  AudioDevice device;
  std::string message;
  ASSERT_TRUE(device.Open(p.eng.audio(), &message)) << message;
  EXPECT_EQ(device.driver(), "dummy");
  engine::AudioSource* s = p.Source(Clip(std::vector<float>(96000, 0.25f), 1), "Speaker");
  s->Play();
  p.Frame(1.0 / 60);
  const double primed = p.eng.audio().dspTime();

  const auto start = std::chrono::steady_clock::now();
  double elapsed = 0;
  while (elapsed < 0.3) {
    std::this_thread::sleep_for(std::chrono::milliseconds(16));
    p.Frame(1.0 / 60);
    elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  // The clock moved on with what the device took: about the real time that passed, give or take
  // the buffers rendered ahead.
  const double buffer = static_cast<double>(AudioDevice::kBufferFrames) / device.rate();
  const double moved = p.eng.audio().dspTime() - primed;
  EXPECT_GT(moved, elapsed * 0.5);
  EXPECT_LT(moved, elapsed + 4 * buffer);
  EXPECT_GT(device.buffersRendered(), 0);
  EXPECT_TRUE(s->isPlaying());
  // The source started near the first frame and plays on the device's clock.
  EXPECT_GE(s->time(), moved - 2 * buffer);
  EXPECT_LE(s->time(), p.eng.audio().dspTime() + 1e-9);
}

TEST(AudioDevice, UnusableDriverFallsBackToDummy) {
  ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
  Player p;
  AudioDevice device;
  std::string message;
  ASSERT_TRUE(device.Open(p.eng.audio(), &message));
  EXPECT_EQ(device.driver(), "dummy");
  EXPECT_NE(message.find("dummy"), std::string::npos) << message;
  EXPECT_TRUE(p.eng.audio().deviceDriven());
  device.Close();
  EXPECT_FALSE(device.open());
  EXPECT_FALSE(p.eng.audio().deviceDriven());
}

}  // namespace
}  // namespace sdl_test
