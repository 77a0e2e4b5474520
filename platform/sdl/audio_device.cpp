// SDL audio device opening, the dummy fallback, and queue feeding.
#include "platform/sdl/audio_device.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_system.h"

namespace engine::sdl {

AudioDevice::~AudioDevice() {
  Close();
}

bool AudioDevice::OpenWithDriver(const char* driver, std::string* why) {
  if (SDL_AudioInit(driver) != 0) {
    *why = SDL_GetError();
    return false;
  }
  SDL_AudioSpec want{};
  want.freq = AudioSystem::kDefaultRate;
  want.format = AUDIO_F32SYS;
  want.channels = static_cast<Uint8>(channels_);
  want.samples = 1024;
  want.callback = nullptr;  // queued from the main thread
  SDL_AudioSpec have{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device_ == 0) {
    *why = SDL_GetError();
    SDL_AudioQuit();
    return false;
  }
  rate_ = have.freq;
  driver_ = SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?";
  return true;
}

bool AudioDevice::Open(std::string* message) {
  // The driver SDL_AUDIODRIVER names, else the first that works; then the dummy driver, which
  // consumes the queue in real time without any sound hardware.
  std::string why;
  if (OpenWithDriver(nullptr, &why)) return true;
  std::string dummyWhy;
  if (OpenWithDriver("dummy", &dummyWhy)) {
    if (message) *message = "no sound device (" + why + "); playing silently on the dummy driver";
    return true;
  }
  if (message) *message = "no sound device (" + why + "); the game runs silently";
  return false;
}

void AudioDevice::Close() {
  if (device_) {
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    SDL_AudioQuit();
  }
}

int AudioDevice::queuedFrames() const {
  if (!device_) return 0;
  return static_cast<int>(SDL_GetQueuedAudioSize(device_) / (sizeof(float) * channels_));
}

void AudioDevice::Feed(AudioSystem& audio, double frameSeconds) {
  if (!device_) return;
  // Enough for the device to play until the next frame arrives: the latency floor, or one and a
  // half of the frame just run when frames are slow, never more than the cap.
  const double ahead =
      std::clamp(std::max(kLatencySeconds, frameSeconds * 1.5), kLatencySeconds, kMaxQueueSeconds);
  const int target = static_cast<int>(std::lround(ahead * rate_));
  const int missing = target - queuedFrames();
  if (missing <= 0) return;
  buffer_.resize(static_cast<std::size_t>(missing) * channels_);
  audio.Mix(buffer_.data(), missing, rate_, channels_);
  SDL_QueueAudio(device_, buffer_.data(), static_cast<Uint32>(buffer_.size() * sizeof(float)));
  SDL_PauseAudioDevice(device_, 0);
}

}  // namespace engine::sdl
