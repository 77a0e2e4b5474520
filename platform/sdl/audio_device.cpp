// SDL audio device opening, the dummy fallback, and the device thread's callback.
#include "platform/sdl/audio_device.h"

#include <SDL.h>

#include <cstring>

#include "platform/audio/audio_system.h"

namespace engine::sdl {

AudioDevice::~AudioDevice() {
  Close();
}

void AudioDevice::Callback(void* user, std::uint8_t* stream, int length) {
  auto* self = static_cast<AudioDevice*>(user);
  const int frameBytes = static_cast<int>(sizeof(float)) * self->channels_;
  const int frames = length / frameBytes;
  if (!self->mixer_ || frames <= 0) {
    std::memset(stream, 0, static_cast<std::size_t>(length));
    return;
  }
  // SDL hands over a buffer of the device's float format, suitably aligned.
  self->mixer_->Render(reinterpret_cast<float*>(stream), frames, self->rate_, self->channels_);
  ++self->buffers_;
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
  want.samples = kBufferFrames;
  want.callback = &AudioDevice::Callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // Only the rate may differ from what is asked for; SDL converts anything else.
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

bool AudioDevice::Open(AudioSystem& mixer, std::string* message) {
  Close();
  mixer_ = &mixer;
  // The driver SDL_AUDIODRIVER names, else the first that works; then the dummy driver, which
  // takes buffers in real time without any sound hardware.
  std::string why;
  bool opened = OpenWithDriver(nullptr, &why);
  if (!opened) {
    std::string dummyWhy;
    opened = OpenWithDriver("dummy", &dummyWhy);
    if (message) {
      *message = opened ? "no sound device (" + why + "); playing silently on the dummy driver"
                        : "no sound device (" + why + "); the game runs silently";
    }
  }
  if (!opened) {
    mixer_ = nullptr;
    return false;
  }
  mixer.SetDeviceDriven(true);
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void AudioDevice::Close() {
  if (device_) {
    // Returns once the callback is no longer running.
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    SDL_AudioQuit();
  }
  if (mixer_) mixer_->SetDeviceDriven(false);
  mixer_ = nullptr;
}

}  // namespace engine::sdl
