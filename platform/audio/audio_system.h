// The audio of a run: every live audio source and the shared audio clock `dspTime` (seconds of
// sound output since start). The mixing itself lives here and knows no device: Mix renders the
// next buffer of every playing source (volume, mute, looping, resampling, starts scheduled to the
// exact sample) and moves the clock on by what it rendered. The windowed backend calls Mix on the
// main thread and queues the result to the sound device; without a device, the engine moves the
// clock on with each frame's real time (AdvanceFrame), so sources still play, end and loop on time.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/object.h"

namespace engine {

class AudioSource;

class AudioSystem {
 public:
  static constexpr int kDefaultRate = 48000;

  explicit AudioSystem(int outputRate = kDefaultRate);
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // The audio clock, in seconds.
  double dspTime() const;
  int outputRate() const { return rate_; }

  // Renders `frames` frames at `rate` into `out` (interleaved, `channels` 1 or 2; overwritten, not
  // added to), starting at the current dspTime, and advances the clock by frames / rate. Sample
  // values are clamped to -1..1. `out` may be null to advance without rendering.
  void Mix(float* out, int frames, int rate, int channels);

  // Moves the clock on by `realSeconds` of silence-free bookkeeping (playback positions advance as
  // if mixed at the output rate), unless a device drives the clock.
  void AdvanceFrame(double realSeconds);
  // Set by a backend that calls Mix itself; AdvanceFrame then does nothing.
  void SetDeviceDriven(bool on) { deviceDriven_ = on; }
  bool deviceDriven() const { return deviceDriven_; }

  // Sources register themselves when they are created in a context with this system.
  void Register(AudioSource* source);
  // The live sources, in creation order.
  std::vector<AudioSource*> sources();
  // How many sources are playing or scheduled.
  int playingCount();

 private:
  void MixSource(AudioSource& s, float* out, int frames, int rate, int channels);
  void SetRate(int rate);

  std::vector<Ref<AudioSource>> sources_;
  // The clock is kept as whole samples at the current rate on top of a base, so that it stays exact
  // over any number of buffers and a start time maps to the same sample for every source.
  double clockBase_ = 0.0;
  std::int64_t clockSamples_ = 0;
  int rate_ = kDefaultRate;
  double carry_ = 0.0;  // fraction of a sample AdvanceFrame has not yet rendered
  bool deviceDriven_ = false;
};

}  // namespace engine
