// The backend-neutral mixer and the audio clock.
#include "platform/audio/audio_system.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/audio_clip.h"
#include "platform/audio/audio_mixer_group.h"
#include "platform/audio/audio_source.h"

namespace engine {

AudioSystem::AudioSystem(int outputRate) : rate_(outputRate > 0 ? outputRate : kDefaultRate) {}

double AudioSystem::dspTime() const {
  return clockBase_ + static_cast<double>(clockSamples_) / rate_;
}

void AudioSystem::SetRate(int rate) {
  if (rate == rate_ || rate <= 0) return;
  clockBase_ = dspTime();
  clockSamples_ = 0;
  carry_ = 0.0;
  rate_ = rate;
}

void AudioSystem::Register(AudioSource* source) {
  sources_.emplace_back(source);
}

std::vector<AudioSource*> AudioSystem::sources() {
  std::vector<AudioSource*> out;
  std::erase_if(sources_, [](const Ref<AudioSource>& r) { return !r; });
  for (const Ref<AudioSource>& r : sources_) out.push_back(r.get());
  return out;
}

int AudioSystem::playingCount() {
  int n = 0;
  for (AudioSource* s : sources()) n += s->isPlaying() ? 1 : 0;
  return n;
}

void AudioSystem::AdvanceFrame(double realSeconds) {
  if (deviceDriven_ || !(realSeconds > 0.0)) return;
  const double total = realSeconds * rate_ + carry_;
  const double whole = std::floor(total);
  carry_ = total - whole;
  // Frames come in pieces that fit an int, however long the pause was.
  double left = whole;
  while (left > 0.0) {
    const int n = static_cast<int>(std::min(left, 1.0e9));
    Mix(nullptr, n, rate_, 2);
    left -= n;
  }
}

void AudioSystem::Mix(float* out, int frames, int rate, int channels) {
  if (frames <= 0) return;
  channels = channels == 1 ? 1 : 2;
  SetRate(rate);
  if (out) std::fill(out, out + static_cast<std::size_t>(frames) * channels, 0.0f);
  for (AudioSource* s : sources()) {
    if (s->isPlaying()) MixSource(*s, out, frames, rate_, channels);
  }
  if (out) {
    for (std::size_t i = 0; i < static_cast<std::size_t>(frames) * channels; ++i) {
      out[i] = std::clamp(out[i], -1.0f, 1.0f);
    }
  }
  clockSamples_ += frames;
}

void AudioSystem::MixSource(AudioSource& s, float* out, int frames, int rate, int channels) {
  const AudioClip* clip = s.clip.get();
  if (!clip || clip->samples() <= 0 || clip->frequency <= 0 || clip->channels < 1) {
    s.Stop();
    return;
  }
  int start = 0;
  if (s.state_ == AudioSource::State::Scheduled) {
    // The start sample is rounded from the absolute clock, so two sources scheduled for one time
    // start on one sample whichever buffer it falls in.
    const std::int64_t startSample =
        std::llround((s.scheduledStart_ - clockBase_) * static_cast<double>(rate));
    const std::int64_t offset = startSample - clockSamples_;
    if (offset >= frames) return;
    start = offset > 0 ? static_cast<int>(offset) : 0;
    s.state_ = AudioSource::State::Playing;
    s.position_ = 0.0;
  }

  const double len = clip->samples();
  const double step = static_cast<double>(clip->frequency) / rate;
  float gain = s.mute ? 0.0f : std::clamp(s.volume, 0.0f, 1.0f);
  if (const AudioMixerGroup* g = s.outputAudioMixerGroup.get()) {
    gain *= g->mute ? 0.0f : std::clamp(g->volume, 0.0f, 1.0f);
  }
  if (s.position_ < 0.0) s.position_ = 0.0;
  if (s.position_ >= len) {
    // The clip was changed for a shorter one while playing.
    if (!s.loop) {
      s.Stop();
      return;
    }
    s.position_ = std::fmod(s.position_, len);
  }

  if (!out || gain == 0.0f) {
    // Nothing to hear: only the position moves on.
    s.position_ += (frames - start) * step;
    if (s.position_ >= len) {
      if (s.loop) {
        s.position_ = std::fmod(s.position_, len);
      } else {
        s.Stop();
      }
    }
    return;
  }

  const int cc = clip->channels;
  const float* data = clip->data.data();
  const auto count = static_cast<std::int64_t>(len);
  for (int i = start; i < frames; ++i) {
    const auto idx = static_cast<std::int64_t>(s.position_);
    const float frac = static_cast<float>(s.position_ - static_cast<double>(idx));
    std::int64_t next = idx + 1;
    if (next >= count) next = s.loop ? 0 : -1;
    auto sample = [&](int ch) {
      const float a = data[idx * cc + ch];
      const float b = next >= 0 ? data[next * cc + ch] : 0.0f;
      return frac == 0.0f ? a : a + (b - a) * frac;
    };
    float* o = out + static_cast<std::size_t>(i) * channels;
    if (cc == 1) {
      const float v = sample(0) * gain;
      o[0] += v;
      if (channels == 2) o[1] += v;
    } else if (channels == 2) {
      o[0] += sample(0) * gain;
      o[1] += sample(1) * gain;
    } else {
      o[0] += (sample(0) + sample(1)) * 0.5f * gain;
    }
    s.position_ += step;
    if (s.position_ >= len) {
      if (!s.loop) {
        s.Stop();
        return;
      }
      s.position_ -= len;
      if (s.position_ >= len) s.position_ = std::fmod(s.position_, len);
    }
  }
}

}  // namespace engine
