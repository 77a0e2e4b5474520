// The sound controller: its pool of effect sources, the music source and the switches.
#include "shell/sound_contoller.h"

#include <algorithm>
#include <optional>
#include <string>

#include "platform/assets/asset_store.h"
#include "platform/assets/audio_clip.h"
#include "platform/core/context.h"
#include "platform/core/log.h"
#include "platform/core/static_state.h"
#include "shell/settings.h"

namespace {

// Effects take turns on a pool of sources, while music keeps a source of its own. Building loads
// the clips and creates the child sources, Awake then publishes the controller and collects the
// pool, and OnEnable ties the mute states to Settings. An effect call passes its clip and a volume
// to PlayEffect, which uses the source at `id` and moves on.
constexpr float SOUND_VOLUME = 1.0f;
constexpr float SCROLL_VOLUME = 0.1f;
constexpr float COINS_VOLUME = 0.2f;
constexpr float MUSIC_VOLUME = 0.5f;

}  // namespace

engine::Ref<SoundContoller> SoundContoller::instance;

namespace {
void Leftovers(std::vector<std::string>& out) {
  engine::StaticState::CheckInstance(out, "SoundContoller::instance", SoundContoller::instance);
}
// The initialiser runs for its side effect: it registers the reset and the leftover check of the
// static reference.
const bool kRegistered =
    engine::StaticState::Register("SoundContoller", &SoundContoller::Reset, &Leftovers);
}  // namespace

void SoundContoller::Awake() {
  if (instance && instance.get() != this) {
    // A second controller never survives: the first keeps the pool and the music.
    engine::Object::Destroy(&gameObject());
    return;
  }
  instance = this;
  _sources.clear();
  for (engine::AudioSource* source :
       gameObject().GetComponentsInChildren<engine::AudioSource>(true)) {
    // Were the music source in the pool, the effects switch would decide its mute state last.
    if (source == _musicSource.get()) continue;
    _sources.emplace_back(source);
  }
}

void SoundContoller::OnEnable() {
  // Keeps a duplicate turned away in Awake from subscribing.
  if (instance.get() != this) return;
  // Showing the object again must not stack a second subscription.
  Settings::onSoundChange.UnsubscribeOwner(this);
  Settings::onSoundChange.Subscribe([this] { UpdateSource(); }, this);
  // The switches may have changed before this subscription, so the mutes are brought in line at
  // once.
  UpdateSource();
}

void SoundContoller::OnDestroy() {
  Settings::onSoundChange.UnsubscribeOwner(this);
  // A duplicate being destroyed must not clear the reference to the controller that stays.
  if (instance.get() == this) instance.reset();
}

void SoundContoller::UpdateSource() {
  if (engine::AudioSource* music = _musicSource.get()) music->mute = !Settings::IsMusicEnable();
  for (const engine::Ref<engine::AudioSource>& ref : _sources) {
    if (engine::AudioSource* source = ref.get()) source->mute = !Settings::IsSoundEnable();
  }
}

void SoundContoller::PlaySound(const Clip& clip) {
  PlayEffect(clip, SOUND_VOLUME);
}

void SoundContoller::PlaySoundScroll(const Clip& clip) {
  PlayEffect(clip, SCROLL_VOLUME);
}

void SoundContoller::PlaySoundCoins(const Clip& clip) {
  PlayEffect(clip, COINS_VOLUME);
}

void SoundContoller::PlayEffect(const Clip& clip, float volume) {
  const int count = static_cast<int>(_sources.size());
  if (count == 0) return;
  // `id` is public, so it is checked before it is used as an index.
  if (id < 0 || id >= count) id = 0;
  // A muted source plays silently and still takes its turn, so the pool keeps its order when
  // effects are switched back on.
  if (engine::AudioSource* source = _sources[static_cast<std::size_t>(id)].get()) {
    // Set on every play because one source serves different effects: after a scroll at 0.1 it may
    // next carry a click at 1.
    source->volume = volume;
    source->clip = clip;
    source->Play();
  }
  // With 8 sources `id` runs 0 to 7 and returns to 0, so the ninth effect reuses the first source.
  // A source that is gone still uses up its turn, and that effect is not heard.
  id = id + 1 == count ? 0 : id + 1;
}

void SoundContoller::PlayMusic(const Clip& clip, bool isLoop) {
  engine::AudioSource* music = _musicSource.get();
  if (!music) return;
  // The volume is left alone, so new music keeps the level set when the source was built.
  music->clip = clip;
  music->loop = isLoop;
  music->Play();
}

SoundContoller* BuildSoundContoller(int effectSources) {
  SoundClips clips;
  engine::AssetStore* assets = engine::Ctx().assets;
  if (assets) {
    std::string error;
    if (std::optional<SoundClips> loaded =
            assets->LoadRecord<SoundClips>(SOUND_CLIPS_DATA, &error)) {
      clips = std::move(*loaded);
    } else {
      engine::LogError("sound: " + error + "; the game stays silent");
    }
  } else {
    engine::LogError("sound: no asset store installed; the game stays silent");
  }
  // Without a store every clip is null, yet the objects are still built, so callers find a
  // controller either way.
  auto load = [assets](const engine::AudioRef& ref) -> SoundContoller::Clip {
    return assets ? assets->GetClip(ref) : nullptr;
  };

  engine::Object* root = engine::Object::Create("SoundContoller");
  engine::Object* musicObject = engine::Object::Create("Music", root);
  engine::AudioSource* music = musicObject->AddComponent<engine::AudioSource>();
  music->clip = load(clips.music);
  music->loop = true;
  music->volume = MUSIC_VOLUME;
  music->playOnAwake = true;
  // Zero or a negative count still gives one effect source.
  for (int i = 0; i < std::max(effectSources, 1); ++i) {
    engine::Object* effect = engine::Object::Create("Effect" + std::to_string(i), root);
    engine::AudioSource* source = effect->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
  }
  SoundContoller* controller = root->AddComponent<SoundContoller>();
  // Must be set before Awake collects the pool, which recognises the music source by this
  // reference.
  controller->_musicSource = music;
  controller->_click = load(clips._click);
  controller->_caseOpen = load(clips._caseOpen);
  controller->_scroll = load(clips._scroll);
  controller->_coins = load(clips._coins);
  controller->_awm = load(clips._awm);
  return controller;
}
