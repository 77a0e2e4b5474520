// A sound player on an object: a clip with its volume, mute and looping; Play starts it (again from
// the beginning when it is already playing), PlayScheduled starts it exactly at a time of the audio
// clock (so that several sources start on the same sample), Stop ends it. A source plays only while
// its object is shown: hiding or destroying the object stops it. With playOnAwake it starts each
// time it is shown.
//
// The source lives on the main thread; what it asks for reaches the mixer (which may run on the
// sound device's thread) as commands the audio system sends once a frame, and its playing state
// and position come back from the mixer the same way. A command just given shows at once here
// (Play makes isPlaying true) and is confirmed or overtaken (a clip that ended) once the mixer
// has carried it out.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/assets/asset_ref.h"
#include "platform/core/object.h"

namespace engine {

class AudioClip;
class AudioMixerGroup;
class AudioSystem;

class AudioSource final : public Component {
 public:
  TC_COMPONENT(AudioSource)

  AudioSource();
  ~AudioSource() override;

  std::shared_ptr<const AudioClip> clip;
  std::shared_ptr<AudioMixerGroup> outputAudioMixerGroup;  // none plays straight to the output
  float volume = 1.0f;                                     // 0..1 (clamped when mixed)
  bool mute = false;                                       // a muted source runs on silently
  bool loop = false;
  bool playOnAwake = true;  // start when shown (with a clip)

  // Sets `clip` from an asset path (null, with one logged error, when it cannot be loaded).
  void SetClip(const AudioRef& ref);

  // Starts the clip from the beginning at once; restarts a playing or scheduled source.
  void Play();
  // Starts the clip from the beginning at audio-clock time `dspTime` (seconds); a time already past
  // starts it at once.
  void PlayScheduled(double dspTime);
  // Stops and rewinds.
  void Stop();

  // True while playing or scheduled to play.
  bool isPlaying() const { return state_ != State::Stopped; }
  bool isScheduled() const { return state_ == State::Scheduled; }
  // Playback position in seconds of the clip (0 while scheduled or stopped).
  double time() const;
  void SetTime(double seconds);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class AudioSystem;
  enum class State { Stopped, Scheduled, Playing };
  // What the mixer has still to be told: the last Play, PlayScheduled, Stop or SetTime.
  enum class Transport { None, Play, Schedule, Stop, Seek };

  void Request(Transport t, double value);

  State state_ = State::Stopped;
  double position_ = 0.0;        // in clip sample frames
  double scheduledStart_ = 0.0;  // audio-clock seconds (State::Scheduled)
  Transport pending_ = Transport::None;
  double pendingValue_ = 0.0;       // Play and Seek: the position (clip frames); Schedule: the time
  std::uint64_t transportSeq_ = 0;  // counts transport requests; the mixer echoes the last seen
};

}  // namespace engine
