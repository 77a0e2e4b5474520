// The audio of a run: every live audio source, the mixer and the shared audio clock `dspTime`
// (seconds of sound output since start). The mixer knows no device: it renders the next buffer of
// every playing voice (volume, mute, mixer group, looping, resampling, starts scheduled to the
// exact sample) and moves the clock on by what it rendered.
//
// Threads: sources live on the main thread, the mixer may run on the sound device's thread. Once
// a frame the main thread sends what changed (Sync: each source's clip, gain and looping, and its
// last Play, PlayScheduled, Stop or seek) as one batch of commands, and takes back what the mixer
// reported (which voices still play, their positions, the clock). The device thread renders with
// Render, never blocking longer than it takes to swap those two small lists, so a slow frame on
// the main thread can not starve the device. All commands of one batch take effect at the same
// sample, which keeps starts scheduled in one frame sample-aligned.
//
// Without a device the main thread mixes itself: Mix renders synchronously (tests), and
// AdvanceFrame moves the clock on with each frame's real time, so sources still play, end and
// loop on time.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/core/object.h"

namespace engine {

class AudioClip;
class AudioSource;

class AudioSystem {
 public:
  static constexpr int kDefaultRate = 48000;

  explicit AudioSystem(int outputRate = kDefaultRate);
  ~AudioSystem();
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // The audio clock, in seconds, as the mixer last reported it.
  double dspTime() const { return dspTime_; }
  int outputRate() const { return rate_; }

  // Main thread, without a device: sends the sources' state, renders `frames` frames at `rate`
  // into `out` (interleaved, `channels` 1 or 2; overwritten, not added to) from the current
  // dspTime, and takes the results back. Sample values are clamped to -1..1. `out` may be null to
  // advance without rendering.
  void Mix(float* out, int frames, int rate, int channels);

  // Once a frame: without a device, moves the clock on by `realSeconds` (playback positions
  // advance as if mixed at the output rate); with one, only sends and takes back (Sync).
  void AdvanceFrame(double realSeconds);
  // Paused (the app in the background), the mixer renders silence and moves neither its clock
  // nor any voice on: music and effects go on from where they were once it plays again.
  void SetPaused(bool on) { paused_.store(on); }
  bool paused() const { return paused_.load(); }
  // Set by a backend whose device thread calls Render.
  void SetDeviceDriven(bool on) { deviceDriven_ = on; }
  bool deviceDriven() const { return deviceDriven_; }

  // Main thread: sends what changed since the last call and takes back what the mixer reported.
  void Sync();

  // The device thread: applies the commands sent so far and renders the next buffer (as Mix).
  void Render(float* out, int frames, int rate, int channels);

  // Sources register themselves when they are created in a context with this system.
  void Register(AudioSource* source);
  // The live sources, in creation order.
  std::vector<AudioSource*> sources();
  // How many sources are playing or scheduled.
  int playingCount();

 private:
  enum class VoiceState { Stopped, Scheduled, Playing };
  enum class Transport { None, Play, Schedule, Stop, Seek };

  // What the mixer is told about one source.
  struct Command {
    std::uint64_t voice = 0;
    bool remove = false;
    std::shared_ptr<const AudioClip> clip;
    float gain = 0.0f;  // volume, mute and mixer group together
    bool loop = false;
    Transport transport = Transport::None;
    double value = 0.0;
    std::uint64_t transportSeq = 0;
  };
  // The mixer's own copy of a source.
  struct Voice {
    std::uint64_t id = 0;
    std::shared_ptr<const AudioClip> clip;
    float gain = 0.0f;
    bool loop = false;
    VoiceState state = VoiceState::Stopped;
    double position = 0.0;        // clip sample frames
    double scheduledStart = 0.0;  // audio-clock seconds
    std::uint64_t transportSeq = 0;
  };
  // What the mixer reports of a voice.
  struct Report {
    std::uint64_t voice = 0;
    VoiceState state = VoiceState::Stopped;
    double position = 0.0;
    std::uint64_t transportSeq = 0;
  };
  // A registered source and what was last sent for it.
  struct Entry {
    Ref<AudioSource> source;
    std::uint64_t voice = 0;
    const AudioClip* sentClip = nullptr;
    float sentGain = -1.0f;
    bool sentLoop = false;
    bool sentOnce = false;
  };

  void Submit();
  void Collect();
  // Mixer side (whichever thread renders).
  void Apply(const Command& c);
  void MixVoice(Voice& v, float* out, int frames, int rate, int channels);
  void SetMixerRate(int rate);

  // ---- main thread
  std::vector<Entry> entries_;
  std::uint64_t nextVoice_ = 1;
  std::vector<Command> outgoing_;
  std::vector<Report> reports_;
  double dspTime_ = 0.0;
  int rate_ = kDefaultRate;
  double carry_ = 0.0;  // fraction of a sample AdvanceFrame has not yet rendered
  bool deviceDriven_ = false;
  std::atomic<bool> paused_{false};  // read by the device thread

  // ---- shared, under mutex_
  std::mutex mutex_;
  std::vector<Command> pending_;   // sent, not yet applied
  std::vector<Report> published_;  // the mixer's last report
  double publishedClock_ = 0.0;
  int publishedRate_ = kDefaultRate;

  // ---- mixer side
  std::vector<Voice> voices_;
  std::vector<Command> applying_;
  // The clock is kept as whole samples at the current rate on top of a base, so that it stays
  // exact over any number of buffers and a start time maps to the same sample for every voice.
  double clockBase_ = 0.0;
  std::int64_t clockSamples_ = 0;
  int mixRate_ = kDefaultRate;
};

}  // namespace engine
