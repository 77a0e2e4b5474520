// The builders of the rank subsystem: the track-segment template "GameItems/fragment", the rank
// screen (the current rank, the containers opened, the horizontal track of segments and the
// reward panel) that fills an area of another panel, and the waiting-reward marker that can sit on
// any control leading to that screen. Both displays read one rank list, loaded once by the layout.
#pragma once

#include <memory>

#include "catalogue/databases.h"
#include "platform/core/object.h"

namespace RankLayout {

// ---- Geometry (canvas units)
inline constexpr float FRAGMENT_HEIGHT = 500.0f;  // the width is RankController::FRAGMENT_WIDTH
inline constexpr float HEADER_HEIGHT = 240.0f;

// The rank list "Database/RankData" through the current context's asset store; an empty list
// (with the error in the log) when it cannot be read.
std::shared_ptr<const RankDatabase> LoadRankDatabase();

// Registers the segment template; calling it again is harmless.
void RegisterTemplates();

// Builds one track segment under `parent` and returns its root, which carries the Fragment (the
// template's factory).
engine::Object* BuildFragment(engine::Object* parent);

// Fills `parent` with the rank screen and returns its root, which carries the RankController and
// covers the whole parent: the screen is laid out, and its rewards given, whenever the parent is
// shown. Registers the segment template. Call inside the layout's build scope.
engine::Object* BuildRankPanel(engine::Object* parent, std::shared_ptr<const RankDatabase> ranks);

// Puts the waiting-reward marker in the top right corner of `parent` (a tab or a button) and
// returns the object that carries its RankNotification. Call inside the layout's build scope.
engine::Object* BuildRankNotification(engine::Object* parent,
                                      std::shared_ptr<const RankDatabase> ranks);

}  // namespace RankLayout
