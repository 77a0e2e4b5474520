// The game-services glue. PlayServicesAuthenticate signs the player in on its first frame (the
// outcome is not reported; a failed sign-in changes nothing the player sees). ShowLeaderBoard is
// the leaderboard button: hidden on an iPhone, elsewhere it logs "OpenLeaderBoard" and shows the
// services' leaderboard screen with the player's nickname and avatar on their own row.
#pragma once

#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "shell/avatar_controller.h"

class PlayServicesAuthenticate : public engine::Component {
 public:
  void Start() override;

  TC_COMPONENT(PlayServicesAuthenticate)
};

class ShowLeaderBoard : public engine::Component {
 public:
  engine::Ref<engine::Button> _button;              // set by the layout; pressed to show
  engine::Ref<AvatarController> _avatarController;  // the player's picture on their row

  void Awake() override;
  void OnEnable() override;
  void Click();

  TC_COMPONENT(ShowLeaderBoard)
};
