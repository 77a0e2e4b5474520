// MusicPlayerPanel: the music player overlay of the screen. Each time it is shown it builds a
// fresh player for the chosen set, with its controls, and tears it down when hidden, as a screen
// is loaded anew. While shown it holds back the game's background music (the same piece would
// otherwise sound twice) and mutes the player's channels exactly when music is switched off.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "music/dynamic_player.h"
#include "music/music_set.h"
#include "platform/audio/audio_mixer_group.h"
#include "platform/core/object.h"
#include "platform/ui/button.h"

class MusicPlayerPanel : public engine::Component {
 public:
  std::vector<std::shared_ptr<const MusicSet>> musicSets;  // the sets to choose from
  int selectedSet = 0;                                     // index in musicSets
  engine::Ref<engine::Object> content;                     // where the player is built
  std::vector<engine::Ref<engine::Button>> setButtons;     // one per set, in order
  // Every channel of the player plays into this group; its mute follows the music switch.
  std::shared_ptr<engine::AudioMixerGroup> musicGroup = std::make_shared<engine::AudioMixerGroup>();

  void OnEnable() override;
  void OnDisable() override;

  // Plays set `index` instead of the current one (a fresh player, first part selected).
  void ShowSet(int index);
  // The player built for the current showing; empty while hidden.
  DynamicPlayer* player() const { return _player.get(); }

  TC_COMPONENT(MusicPlayerPanel)

 private:
  void BuildPlayer();
  void TearDownPlayer();
  void UpdateMusicSwitch();
  void HoldBackgroundMusic();
  void ResumeBackgroundMusic();

  engine::Ref<engine::Object> _playerRoot;
  engine::Ref<DynamicPlayer> _player;
  // Where the background music was when it was held back; nothing when it was not playing.
  std::optional<double> _heldMusicTime;
};
