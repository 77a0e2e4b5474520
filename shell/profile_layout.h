// The profile's parts of the screen, built by the shell for the screen assembly: the avatar
// pictures on the screen root, the profile card (avatar, nickname, leaderboard button), the avatar
// chooser's content and its button template "GameItems/avatar", the nickname dialog, the rating
// prompt, and the game-services sign-in.
#pragma once

#include "platform/core/object.h"
#include "shell/avatar_controller.h"
#include "shell/layout_kit.h"
#include "shell/nickname_module.h"
#include "shell/rate_controller.h"

namespace ProfileLayout {

inline constexpr float AVATAR_BUTTON_SIZE = 220.0f;

// Registers "GameItems/avatar"; calling it again is harmless.
void RegisterTemplates();
engine::Object* BuildAvatarButton(engine::Object* parent);

// The avatar pictures of Layout/Avatars.json, on `root`.
AvatarController* AddAvatarController(engine::Object* root);
// Starts the game-services sign-in on the first frame.
void AddPlayServices(engine::Object* root);

// The card in the next row of `column` (down the profile panel's content area): the current
// avatar, which opens the avatar chooser, the nickname, which opens the dialog, and the
// leaderboard button. Returns the card.
engine::Object* BuildProfileCard(LayoutKit::Stack& column, AvatarController* avatars);
// The avatar chooser in the panel's content: the large preview and the grid of choices.
void BuildAvatarPanel(engine::Object* panel, AvatarController* avatars);
// Overlays under `parent` (hidden): the nickname dialog and the rating prompt.
NicknameModule* BuildNicknamePanel(engine::Object* parent);
RateСontroller* BuildRatePanel(engine::Object* parent, const std::string& storeUrl);

}  // namespace ProfileLayout
