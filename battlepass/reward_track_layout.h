// The builders of the reward-track panel: the row template "GameItems/rewardItem" (level, free
// reward, gold-pass reward with its lock and ticks), the preview entry template
// "GameItems/previewItemBattlePass", and the panel's content — the level and progress bar, the
// gold-pass unlock, the preview area with its 3D view, and the scrolling list of levels.
#pragma once

#include "platform/core/object.h"
#include "shell/layout_kit.h"

namespace RewardTrackLayout {

inline constexpr const char* REWARD_ITEM_TEMPLATE = "GameItems/rewardItem";
inline constexpr const char* PREVIEW_ITEM_TEMPLATE = "GameItems/previewItemBattlePass";

// ---- Geometry (canvas units)
inline constexpr float ROW_WIDTH = LayoutKit::CONTENT_WIDTH;
inline constexpr float ROW_HEIGHT = 200.0f;
inline constexpr float ROW_SPACING = 16.0f;
inline constexpr float PREVIEW_ENTRY_WIDTH = 200.0f;
inline constexpr float PREVIEW_ENTRY_HEIGHT = 196.0f;

// Registers both templates; calling it again is harmless.
void RegisterTemplates();

engine::Object* BuildRewardItem(engine::Object* parent);
engine::Object* BuildPreviewItem(engine::Object* parent);

// Fills the battle-pass panel `panel` (the hub's empty titled panel with its back button and its
// missions button; its "Content" child when it has one is the area used) and puts the
// RewardGenerator on the panel itself, so the rows are built whenever the panel is shown. Call
// inside the layout's build scope.
void BuildBattlePassPanel(engine::Object* panel);

}  // namespace RewardTrackLayout
