// The mixer, the audio clock, and the commands and reports between the main thread and the
// thread that renders.
//
// [SECTION] Main thread   [SECTION] Mixer
#include "platform/audio/audio_system.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/audio_clip.h"
#include "platform/audio/audio_mixer_group.h"
#include "platform/audio/audio_source.h"

namespace engine {

// Carries source state to the mixer and results back through two lists guarded by one mutex.
// Submit queues a command for each source that changed, Render applies the queue, mixes one buffer
// and publishes a report of its voices, and Collect writes that report back into the sources. Mix
// runs the three in that order on the calling thread, while Sync does just the first and last.
// Entries and voices both stay sorted by voice id, which the lookups and the matching of reports
// rely on.
AudioSystem::AudioSystem(int outputRate)
    : rate_(outputRate > 0 ? outputRate : kDefaultRate), publishedRate_(rate_), mixRate_(rate_) {}

AudioSystem::~AudioSystem() = default;

// [SECTION] Main thread ---------------------------------------------------------------------------

void AudioSystem::Register(AudioSource* source) {
  Entry e;
  e.source = Ref<AudioSource>(source);
  // Ids only grow and entries are appended, so entries_ stays in voice order without sorting.
  e.voice = nextVoice_++;
  entries_.push_back(e);
}

std::vector<AudioSource*> AudioSystem::sources() {
  std::vector<AudioSource*> out;
  for (const Entry& e : entries_) {
    if (e.source) out.push_back(e.source.get());
  }
  return out;
}

int AudioSystem::playingCount() {
  int n = 0;
  for (AudioSource* s : sources()) n += s->isPlaying() ? 1 : 0;
  return n;
}

void AudioSystem::Submit() {
  outgoing_.clear();
  for (auto it = entries_.begin(); it != entries_.end();) {
    AudioSource* s = it->source.get();
    if (!s) {
      // The source is gone: its voice goes too.
      Command c;
      c.voice = it->voice;
      c.remove = true;
      outgoing_.push_back(std::move(c));
      it = entries_.erase(it);
      continue;
    }
    // Source and group gains multiply: 0.5 in a group at 0.4 gives 0.2, and either mute gives 0.
    float gain = s->mute ? 0.0f : std::clamp(s->volume, 0.0f, 1.0f);
    if (const AudioMixerGroup* g = s->outputAudioMixerGroup.get()) {
      gain *= g->mute ? 0.0f : std::clamp(g->volume, 0.0f, 1.0f);
    }
    // sentOnce forces a first command even for an idle source, so that the mixer creates its
    // voice.
    const bool changed = !it->sentOnce || it->sentClip != s->clip.get() || it->sentGain != gain ||
                         it->sentLoop != s->loop;
    if (changed || s->pending_ != AudioSource::Transport::None) {
      // Apply copies clip, gain and loop from every command that is not a removal, so all three
      // are filled in even when just one of them or the transport changed.
      Command c;
      c.voice = it->voice;
      c.clip = s->clip;
      c.gain = gain;
      c.loop = s->loop;
      c.transportSeq = s->transportSeq_;
      c.value = s->pendingValue_;
      switch (s->pending_) {
        case AudioSource::Transport::None:
          c.transport = Transport::None;
          break;
        case AudioSource::Transport::Play:
          c.transport = Transport::Play;
          break;
        case AudioSource::Transport::Schedule:
          c.transport = Transport::Schedule;
          break;
        case AudioSource::Transport::Stop:
          c.transport = Transport::Stop;
          break;
        case AudioSource::Transport::Seek:
          c.transport = Transport::Seek;
          break;
      }
      // From here on the request counts as confirmed once a report echoes its sequence number.
      s->pending_ = AudioSource::Transport::None;
      it->sentClip = s->clip.get();
      it->sentGain = gain;
      it->sentLoop = s->loop;
      it->sentOnce = true;
      outgoing_.push_back(std::move(c));
    }
    ++it;
  }
  if (outgoing_.empty()) return;
  std::lock_guard<std::mutex> lock(mutex_);
  // Commands are appended, not swapped in, because the device may not have rendered since the last
  // submit and the earlier ones must still be applied in order.
  for (Command& c : outgoing_) pending_.push_back(std::move(c));
  outgoing_.clear();
}

void AudioSystem::Collect() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Taking the report and leaving an empty list means each one is used once. With no render in
    // between, the sources keep the state they have.
    reports_.swap(published_);
    published_.clear();
    dspTime_ = publishedClock_;
    rate_ = publishedRate_;
  }
  if (reports_.empty()) return;
  // Reports come in voice order, as do the entries.
  std::size_t r = 0;
  // One pass matches both lists. With entries 1, 3, 4 and reports 1, 2, 4, report 2 (a source
  // already removed here) is skipped, entry 3 (not yet known to the mixer) is left alone, and 4
  // matches.
  for (const Entry& e : entries_) {
    while (r < reports_.size() && reports_[r].voice < e.voice) ++r;
    if (r == reports_.size()) break;
    if (reports_[r].voice != e.voice) continue;
    AudioSource* s = e.source.get();
    const Report& rep = reports_[r];
    // A request the mixer has not seen yet stands until it has.
    if (!s || rep.transportSeq != s->transportSeq_ || s->pending_ != AudioSource::Transport::None)
      continue;
    // For a source that was playing, a Stopped report is how it learns that its clip ran out.
    switch (rep.state) {
      case VoiceState::Stopped:
        s->state_ = AudioSource::State::Stopped;
        break;
      case VoiceState::Scheduled:
        s->state_ = AudioSource::State::Scheduled;
        break;
      case VoiceState::Playing:
        s->state_ = AudioSource::State::Playing;
        break;
    }
    s->position_ = rep.position;
  }
  reports_.clear();
}

void AudioSystem::Sync() {
  Submit();
  Collect();
}

void AudioSystem::Mix(float* out, int frames, int rate, int channels) {
  Submit();
  Render(out, frames, rate, channels);
  Collect();
}

void AudioSystem::AdvanceFrame(double realSeconds) {
  if (deviceDriven_) {
    Sync();
    return;
  }
  // Written as a negation so that NaN also takes this branch.
  if (!(realSeconds > 0.0) || paused_.load()) {
    Sync();
    return;
  }
  // The fraction is carried so that rounding does not slow the clock: 0.0167 s at 48000 Hz is
  // 801.6 samples, so 801 are rendered and 0.6 is added to the next frame, which then renders 802.
  const double total = realSeconds * rate_ + carry_;
  const double whole = std::floor(total);
  carry_ = total - whole;
  Submit();
  // Frames come in pieces that fit an int, however long the pause was.
  double left = whole;
  // When no whole sample is due, nothing is rendered and the submitted commands wait in pending_
  // for a later Render.
  while (left > 0.0) {
    const int n = static_cast<int>(std::min(left, 1.0e9));
    Render(nullptr, n, rate_, 2);
    left -= n;
  }
  Collect();
}

// [SECTION] Mixer ---------------------------------------------------------------------------------

void AudioSystem::SetMixerRate(int rate) {
  if (rate == mixRate_ || rate <= 0) return;
  // The time so far moves into the base before the rate changes. After 96000 samples at 48000 Hz
  // the base grows by 2 s; dividing the same count by 44100 instead would make the clock jump to
  // about 2.18 s.
  clockBase_ += static_cast<double>(clockSamples_) / mixRate_;
  clockSamples_ = 0;
  mixRate_ = rate;
}

void AudioSystem::Apply(const Command& c) {
  // Inserting at the position found keeps voices_ sorted, and with it the reports that Collect
  // walks in order.
  auto it = std::lower_bound(voices_.begin(), voices_.end(), c.voice,
                             [](const Voice& v, std::uint64_t id) { return v.id < id; });
  if (c.remove) {
    if (it != voices_.end() && it->id == c.voice) voices_.erase(it);
    return;
  }
  if (it == voices_.end() || it->id != c.voice) {
    Voice v;
    v.id = c.voice;
    it = voices_.insert(it, std::move(v));
  }
  Voice& v = *it;
  v.clip = c.clip;
  v.gain = c.gain;
  v.loop = c.loop;
  // A change of clip, gain or loop alone must not disturb playback, so state, position and
  // sequence number stay as they are.
  if (c.transport == Transport::None) return;
  v.transportSeq = c.transportSeq;
  switch (c.transport) {
    case Transport::Play:
      v.state = VoiceState::Playing;
      v.position = c.value;
      break;
    case Transport::Schedule:
      v.state = VoiceState::Scheduled;
      v.scheduledStart = c.value;
      v.position = 0.0;
      break;
    case Transport::Stop:
      v.state = VoiceState::Stopped;
      v.position = 0.0;
      break;
    case Transport::Seek:
      // A seek leaves the state alone: a stopped voice stays stopped, and a scheduled one is set
      // back to 0 when it starts.
      v.position = c.value;
      break;
    case Transport::None:
      break;
  }
}

void AudioSystem::Render(float* out, int frames, int rate, int channels) {
  // Any count other than 1 is treated as stereo, so `out` must then hold two floats per frame.
  channels = channels == 1 ? 1 : 2;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // applying_ is empty here, so the swap also empties pending_, and the lock is not held while
    // commands are applied.
    applying_.swap(pending_);
  }
  // One batch takes effect at one sample: the start of this buffer.
  for (const Command& c : applying_) Apply(c);
  applying_.clear();
  if (frames > 0 && paused_.load()) {
    if (out) {
      std::fill(out, out + static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels),
                0.0f);
    }
  } else if (frames > 0) {
    SetMixerRate(rate);
    const std::size_t samples =
        static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels);
    if (out) std::fill(out, out + samples, 0.0f);
    for (Voice& v : voices_) {
      // mixRate_ is passed instead of `rate` because SetMixerRate ignores a rate of 0 or less and
      // keeps the previous one.
      if (v.state != VoiceState::Stopped) MixVoice(v, out, frames, mixRate_, channels);
    }
    if (out) {
      for (std::size_t i = 0; i < samples; ++i) {
        // Clamping waits until all voices are summed: 0.8 + 0.7 - 0.6 comes out as 0.9, where
        // clamping after each voice would give 0.4.
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
      }
    }
    // This must follow the voices, since MixVoice takes clockSamples_ as the first sample of this
    // buffer.
    clockSamples_ += frames;
  }
  // Publishing happens even when paused or with no frames, so that the sources still see their
  // requests confirmed.
  std::lock_guard<std::mutex> lock(mutex_);
  published_.clear();
  for (const Voice& v : voices_) {
    published_.push_back({v.id, v.state, v.position, v.transportSeq});
  }
  publishedClock_ = clockBase_ + static_cast<double>(clockSamples_) / mixRate_;
  publishedRate_ = mixRate_;
}

void AudioSystem::MixVoice(Voice& v, float* out, int frames, int rate, int channels) {
  const AudioClip* clip = v.clip.get();
  if (!clip || clip->samples() <= 0 || clip->frequency <= 0 || clip->channels < 1) {
    v.state = VoiceState::Stopped;
    v.position = 0.0;
    return;
  }
  auto stop = [&v] {
    v.state = VoiceState::Stopped;
    v.position = 0.0;
  };
  int start = 0;
  if (v.state == VoiceState::Scheduled) {
    // The start sample is rounded from the absolute clock, so two voices scheduled for one time
    // start on one sample whichever buffer it falls in.
    const std::int64_t startSample =
        std::llround((v.scheduledStart - clockBase_) * static_cast<double>(rate));
    // With the clock at sample 47900 and a start at 48000, the offset is 100: a 512-frame buffer
    // leaves its first 100 frames untouched. An offset of 512 or more stays scheduled, and a
    // negative one starts at frame 0.
    const std::int64_t offset = startSample - clockSamples_;
    if (offset >= frames) return;
    start = offset > 0 ? static_cast<int>(offset) : 0;
    v.state = VoiceState::Playing;
    v.position = 0.0;
  }

  const double len = clip->samples();
  // Clip frames per output frame: a 22050 Hz clip mixed at 44100 Hz advances by 0.5.
  const double step = static_cast<double>(clip->frequency) / rate;
  const float gain = v.gain;
  if (v.position < 0.0) v.position = 0.0;
  if (v.position >= len) {
    // The clip was changed for a shorter one while playing.
    if (!v.loop) {
      stop();
      return;
    }
    v.position = std::fmod(v.position, len);
  }

  if (!out || gain == 0.0f) {
    // Nothing to hear: only the position moves on.
    v.position += (frames - start) * step;
    if (v.position >= len) {
      if (v.loop) {
        v.position = std::fmod(v.position, len);
      } else {
        stop();
      }
    }
    return;
  }

  const int cc = clip->channels;
  const float* data = clip->data.data();
  const auto count = static_cast<std::int64_t>(len);
  for (int i = start; i < frames; ++i) {
    const auto idx = static_cast<std::int64_t>(v.position);
    const float frac = static_cast<float>(v.position - static_cast<double>(idx));
    std::int64_t next = idx + 1;
    // The last frame blends into frame 0 when looping, otherwise into silence.
    if (next >= count) next = v.loop ? 0 : -1;
    auto sample = [&](int ch) {
      const float a = data[idx * cc + ch];
      const float b = next >= 0 ? data[next * cc + ch] : 0.0f;
      return frac == 0.0f ? a : a + (b - a) * frac;
    };
    float* o = out + static_cast<std::size_t>(i) * static_cast<std::size_t>(channels);
    // Mono goes to both outputs, and stereo is averaged for a mono output. Clip channels beyond
    // the second are not used.
    if (cc == 1) {
      const float s = sample(0) * gain;
      o[0] += s;
      if (channels == 2) o[1] += s;
    } else if (channels == 2) {
      o[0] += sample(0) * gain;
      o[1] += sample(1) * gain;
    } else {
      o[0] += (sample(0) + sample(1)) * 0.5f * gain;
    }
    v.position += step;
    if (v.position >= len) {
      if (!v.loop) {
        stop();
        return;
      }
      // Subtracting the length keeps the fraction: in a 100-frame clip 100.25 becomes 0.25. The
      // fmod covers a step longer than the whole clip.
      v.position -= len;
      if (v.position >= len) v.position = std::fmod(v.position, len);
    }
  }
}

}  // namespace engine
