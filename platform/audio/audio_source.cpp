// Audio source playback state; the mixing is done by the AudioSystem.
#include "platform/audio/audio_source.h"

#include <algorithm>

#include "platform/assets/asset_store.h"
#include "platform/assets/audio_clip.h"
#include "platform/audio/audio_system.h"
#include "platform/core/context.h"
#include "platform/core/log.h"

namespace engine {

// Turns playback calls into local state plus one pending request, which the audio system collects
// when it submits and later answers with the mixer's report. There is room for one request, so a
// later call replaces or adjusts one not yet sent. Showing the object can start playback, while
// hiding or destroying it goes through Stop.
AudioSource::AudioSource() {
  if (AudioSystem* audio = Ctx().audio) audio->Register(this);
}

AudioSource::~AudioSource() = default;

void AudioSource::SetClip(const AudioRef& ref) {
  AssetStore* assets = Ctx().assets;
  clip = assets ? assets->GetClip(ref) : nullptr;
}

void AudioSource::Play() {
  if (!clip) return;
  if (!gameObject().activeInHierarchy()) {
    LogWarning("audio source on \"" + gameObject().Path() + "\": cannot play while hidden");
    return;
  }
  state_ = State::Playing;
  position_ = 0.0;
  Request(Transport::Play, 0.0);
}

void AudioSource::PlayScheduled(double dspTime) {
  if (!clip) return;
  if (!gameObject().activeInHierarchy()) {
    LogWarning("audio source on \"" + gameObject().Path() + "\": cannot play while hidden");
    return;
  }
  state_ = State::Scheduled;
  scheduledStart_ = dspTime;
  position_ = 0.0;
  Request(Transport::Schedule, dspTime);
}

void AudioSource::Stop() {
  // A seek on a stopped source leaves a request pending, so Stop must still replace it to bring
  // the voice back to 0.
  const bool wasStopped = state_ == State::Stopped && pending_ == Transport::None;
  state_ = State::Stopped;
  position_ = 0.0;
  // Stopping a source that is already silent sends nothing.
  if (!wasStopped) Request(Transport::Stop, 0.0);
}

void AudioSource::Request(Transport t, double value) {
  pending_ = t;
  pendingValue_ = value;
  // Collect ignores reports that carry an older count, so a stale report cannot undo this request.
  ++transportSeq_;
}

double AudioSource::time() const {
  if (state_ != State::Playing || !clip || clip->frequency <= 0) return 0.0;
  return position_ / clip->frequency;
}

void AudioSource::SetTime(double seconds) {
  if (!clip || clip->frequency <= 0) return;
  // 1.5 s at 44100 Hz is frame 66150. Seeking past the end lands on samples(), where a playing
  // voice stops or, when looping, wraps to 0.
  position_ = std::clamp(seconds * clip->frequency, 0.0, static_cast<double>(clip->samples()));
  // A start not yet sent starts where the seek says (a scheduled start always starts at 0).
  if (pending_ == Transport::Play) {
    pendingValue_ = position_;
    return;
  }
  // A seek here would overwrite the pending start time.
  if (pending_ == Transport::Schedule) return;
  Request(Transport::Seek, position_);
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
  Stop();
}

void AudioSource::OnDestroy() {
  Stop();
}

}  // namespace engine
