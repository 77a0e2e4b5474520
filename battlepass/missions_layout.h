// The builders of the missions panel: the row template "GameItems/missionItem" (stars, mission
// text, progress, the whole row a button to the inventory) and the panel's content — one scrolling
// column with the season missions and the day's missions, each under its caption.
#pragma once

#include "platform/core/object.h"
#include "shell/layout_kit.h"

namespace MissionsLayout {

// ---- Geometry (canvas units)
inline constexpr float ROW_WIDTH = LayoutKit::CONTENT_WIDTH;
inline constexpr float ROW_HEIGHT = 168.0f;
inline constexpr float ROW_SPACING = 16.0f;

// Registers the row template; calling it again is harmless.
void RegisterTemplates();

// Builds one row under `parent` and returns its root, which carries the MissionItem (the
// template's factory).
engine::Object* BuildMissionItem(engine::Object* parent);

// Fills the missions panel `panel` (the hub's empty titled panel with its back button; its
// "Content" child when it has one is the area used) and puts the MissionGenerator on the panel
// itself, so the lists are built whenever the panel is shown. Registers the row template. Call
// inside the layout's build scope.
void BuildMissionsPanel(engine::Object* panel);

}  // namespace MissionsLayout
