// The sound output: one SDL audio device fed from the main thread. Each frame the mixer renders
// what the device will need until the next frame (plus a little slack) and queues it, so the
// audio clock moves on exactly with the samples played and no callback thread touches the sources.
// Without a sound device the dummy driver stands in; without even that the game stays silent and
// the engine moves the clock on with the frames.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class AudioSystem;
}

namespace engine::sdl {

class AudioDevice {
 public:
  static constexpr double kLatencySeconds = 0.05;  // queued ahead of the device, at least
  static constexpr double kMaxQueueSeconds = 0.25;

  AudioDevice() = default;
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // Opens the default device, else the dummy driver's. False (and silent) when neither opens.
  bool Open(std::string* message);
  void Close();

  bool open() const { return device_ != 0; }
  const std::string& driver() const { return driver_; }
  int rate() const { return rate_; }

  // Renders and queues the sound of the coming frame; `frameSeconds` is the frame just run.
  void Feed(AudioSystem& audio, double frameSeconds);
  // Sample frames waiting in the device queue.
  int queuedFrames() const;

 private:
  bool OpenWithDriver(const char* driver, std::string* why);

  std::uint32_t device_ = 0;
  int rate_ = 0;
  int channels_ = 2;
  std::string driver_;
  std::vector<float> buffer_;
};

}  // namespace engine::sdl
