// The builder of the game panel's content: the shooting range with its enemy targets, the weapon
// with its shot clip and muzzle flash, the defeated counter and the fire button, all driven by
// the ClickerMinigameController put on the panel. Pictures come from the layout data.
#pragma once

#include <vector>

#include "platform/assets/asset_ref.h"
#include "platform/core/object.h"
#include "platform/prefs/record_json.h"

struct PoseClip;

namespace MinigameLayout {

// The pictures of the minigame as the layout data names them (Layout/Minigame.json).
struct MinigameData {
  std::vector<engine::PictureRef> _enemies;  // one target per picture
  engine::PictureRef weapon;
  engine::PictureRef _effect;  // the muzzle flash
  engine::PictureRef background;
};
RECORD_JSON(MinigameData, _enemies, weapon, _effect, background)

inline constexpr const char* MINIGAME_DATA = "Layout/Minigame";

// The weapon's shot: it settles into the shoulder, kicks back and up with the muzzle flash (0.2 s
// after the trigger) and comes back on target.
PoseClip FireClip();

// Fills the game panel `panel` (the hub's empty titled panel with its tab bar; its "Content"
// child when it has one is the area used) and puts the ClickerMinigameController on the panel
// itself, so a game starts whenever the panel is shown. The pictures come from MINIGAME_DATA
// through the current context's asset store (data that cannot be loaded is logged and leaves the
// range without targets). Call inside the layout's build scope.
void BuildGamePanel(engine::Object* panel);

}  // namespace MinigameLayout
