// The music player overlay: a fresh player per showing, the music switch, the background music.
#include "music/music_player_panel.h"

#include "music/button_manager.h"
#include "music/music_layout.h"
#include "platform/core/scene.h"
#include "shell/settings.h"
#include "shell/sound_contoller.h"

namespace {

engine::AudioSource* BackgroundMusic() {
  SoundContoller* sound = SoundContoller::instance.get();
  return sound ? sound->_musicSource.get() : nullptr;
}

}  // namespace

void MusicPlayerPanel::OnEnable() {
  HoldBackgroundMusic();
  // Showing the panel again must not stack a second subscription.
  Settings::onSoundChange.UnsubscribeOwner(this);
  Settings::onSoundChange.Subscribe([this] { UpdateMusicSwitch(); }, this);
  UpdateMusicSwitch();
  BuildPlayer();
}

void MusicPlayerPanel::OnDisable() {
  Settings::onSoundChange.UnsubscribeOwner(this);
  TearDownPlayer();
  ResumeBackgroundMusic();
}

void MusicPlayerPanel::ShowSet(int index) {
  if (index == selectedSet || index < 0 || index >= static_cast<int>(musicSets.size())) return;
  selectedSet = index;
  if (isActiveAndEnabled()) BuildPlayer();
}

void MusicPlayerPanel::BuildPlayer() {
  TearDownPlayer();
  engine::Object* parent = content.get();
  if (!parent) return;
  // The selection is shared by every part button; a new player starts on its first part.
  ButtonManager::SetSelectedChannel(0);
  std::shared_ptr<const MusicSet> set;
  if (selectedSet >= 0 && selectedSet < static_cast<int>(musicSets.size())) {
    set = musicSets[static_cast<std::size_t>(selectedSet)];
  }
  {
    engine::BuildScope build(gameObject().scene());
    _playerRoot = MusicLayout::BuildPlayerView(parent, set, musicGroup);
  }
  _player = _playerRoot ? _playerRoot->GetComponentInChildren<DynamicPlayer>(true) : nullptr;
  for (std::size_t i = 0; i < setButtons.size(); ++i) {
    if (engine::Button* button = setButtons[i].get()) {
      const bool selected = static_cast<int>(i) == selectedSet;
      button->SetInteractable(!selected);
      if (engine::Object* mark = button->gameObject().Find("Active")) mark->SetActive(selected);
    }
  }
}

void MusicPlayerPanel::TearDownPlayer() {
  engine::Object* root = _playerRoot.get();
  _playerRoot.reset();
  _player.reset();
  if (!root || root->destroying()) return;
  // Hidden at once so its channels fall silent now, not at the end of the frame.
  root->SetActive(false);
  engine::Object::Destroy(root);
}

void MusicPlayerPanel::UpdateMusicSwitch() {
  if (musicGroup) musicGroup->mute = !Settings::IsMusicEnable();
}

void MusicPlayerPanel::HoldBackgroundMusic() {
  engine::AudioSource* music = BackgroundMusic();
  if (!music || !music->isPlaying()) return;
  _heldMusicTime = music->time();
  music->Stop();
}

void MusicPlayerPanel::ResumeBackgroundMusic() {
  const std::optional<double> at = _heldMusicTime;
  _heldMusicTime.reset();
  engine::AudioSource* music = BackgroundMusic();
  if (!at || !music) return;
  music->Play();
  music->SetTime(*at);
}
