// SoundContoller: the one long-lived owner of the game's audio sources — a music source and a
// pool of effect sources that short effects take in turn, so several effects can sound together
// and a further one restarts the source used longest ago. It mutes the sources to follow the two
// switches of Settings and publishes itself in `instance` for every screen that plays an effect.
#pragma once

#include <memory>
#include <vector>

#include "platform/assets/asset_ref.h"
#include "platform/audio/audio_source.h"
#include "platform/core/object.h"
#include "platform/prefs/record_json.h"

namespace engine {
class AudioClip;
}

class SoundContoller : public engine::Component {
 public:
  using Clip = std::shared_ptr<const engine::AudioClip>;

  engine::Ref<engine::AudioSource> _musicSource;  // never one of the effect sources
  // The effect pool: every audio source on this object and below it, the music source excepted,
  // collected on creation.
  std::vector<engine::Ref<engine::AudioSource>> _sources;
  Clip _click;     // button click
  Clip _caseOpen;  // the opening screen is shown
  Clip _scroll;    // a strip item passes the centre marker
  Clip _coins;     // currency gained or spent
  Clip _awm;       // the minigame's shot

  // The one controller; empty before the layout is built and once its object is destroyed. A
  // layout without sound (many test fixtures) has none, so callers test it before use.
  static engine::Ref<SoundContoller> instance;
  // Forgets the controller, as at start.
  static void Reset() { instance.reset(); }

  int id = 0;  // index in _sources of the source the next effect takes

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

  // Effects at volume 1, 0.1 and 0.2 on the next source of the pool.
  void PlaySound(const Clip& clip);
  void PlaySoundScroll(const Clip& clip);
  void PlaySoundCoins(const Clip& clip);
  // The music source's clip and looping, started from the beginning.
  void PlayMusic(const Clip& clip, bool isLoop);

  void Click() { PlaySound(_click); }
  void OpenCase() { PlaySound(_caseOpen); }
  void Case() { PlaySoundScroll(_scroll); }
  void Coins() { PlaySoundCoins(_coins); }
  void Awm() { PlaySound(_awm); }

  // Mutes the music source exactly when music is off, and every effect source exactly when
  // effects are off.
  void UpdateSource();

  TC_COMPONENT(SoundContoller)

 private:
  void PlayEffect(const Clip& clip, float volume);
};

// The clips of the sound controller as the layout data names them (Layout/Sounds.json).
struct SoundClips {
  engine::AudioRef _click;
  engine::AudioRef _caseOpen;
  engine::AudioRef _scroll;
  engine::AudioRef _coins;
  engine::AudioRef _awm;
  engine::AudioRef music;  // the background music source's clip, looping
};
RECORD_JSON(SoundClips, _click, _caseOpen, _scroll, _coins, _awm, music)

inline constexpr const char* SOUND_CLIPS_DATA = "Layout/Sounds";
inline constexpr int SOUND_EFFECT_SOURCES = 8;

// Builds the sound controller as a root object of its own, beside the screen layout:
// "SoundContoller" with the music source on its child "Music" (kept out of the pool) and the effect
// pool on "Effect0" ... The clips come from SOUND_CLIPS_DATA through the current context's asset
// store (a clip that cannot be loaded is logged and stays silent). Call inside a build scope.
SoundContoller* BuildSoundContoller(int effectSources = SOUND_EFFECT_SOURCES);
