// The sound output: one SDL audio device whose own thread asks for each buffer and gets it from
// the mixer (AudioSystem::Render), so the sound goes on however long a frame of the main thread
// takes. The main thread only sends commands, once a frame. Without a sound device the dummy
// driver stands in; without even that the game stays silent and the engine moves the clock on
// with the frames.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

namespace engine {
class AudioSystem;
}

namespace engine::sdl {

class AudioDevice {
 public:
  static constexpr int kBufferFrames = 1024;  // asked for per callback (about 21 ms at 48 kHz)

  AudioDevice() = default;
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // Opens the default device (the driver SDL_AUDIODRIVER names, if any), else the dummy driver's,
  // and starts it rendering from `mixer`, which then counts as device-driven. False (and silent)
  // when neither opens.
  bool Open(AudioSystem& mixer, std::string* message);
  // Stops the device thread (waiting for a buffer in progress) and hands the clock back to the
  // frames.
  void Close();

  bool open() const { return device_ != 0; }
  const std::string& driver() const { return driver_; }
  int rate() const { return rate_; }
  int channels() const { return channels_; }
  // Buffers the device thread has rendered so far.
  std::int64_t buffersRendered() const { return buffers_.load(); }

 private:
  static void Callback(void* self, std::uint8_t* stream, int length);
  bool OpenWithDriver(const char* driver, std::string* why);

  std::uint32_t device_ = 0;
  int rate_ = 0;
  int channels_ = 2;
  std::string driver_;
  AudioSystem* mixer_ = nullptr;
  std::atomic<std::int64_t> buffers_{0};
};

}  // namespace engine::sdl
