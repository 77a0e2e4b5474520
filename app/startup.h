// The start-up waves of the game: wave 1 runs the static initialisers, wave 2 builds the screen
// layout inside one build scope (creation and when-shown handlers run as it closes), and wave 3 is
// the frame loop, whose first frame runs the first-frame handlers (see program.h).
#pragma once

#include <functional>

#include "screen/screen_layout.h"

namespace engine {
class Engine;
}

namespace app {

// Builds the screen layout under the scene root; called inside an engine::BuildScope.
using LayoutBuilder = std::function<void(engine::Engine&)>;

// Name of the screen root every object path starts from.
inline constexpr const char* kScreenRootName = screen::kScreenRootName;

// Wave 1: the game's static initialisers, each independent of the others, run with the engine's
// context installed (they read preferences and load the catalogue).
void RunInitialisers();

// Wave 2 for the real game: the screen root stretched over the 1080 x 1920 canvas, with the
// game's panels and overlays below it.
void BuildLayout(engine::Engine& engine);

// Wave 2 with any builder (tests pass fixture layouts): opens the build scope, runs `build`, and
// closes the scope so the creation and when-shown handlers of the whole layout run.
void RunLayoutWave(engine::Engine& engine, const LayoutBuilder& build);

}  // namespace app
