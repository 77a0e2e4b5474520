// The builders of the opening subsystem's panels: the opening screen (strip, centre marker, open
// and exit buttons, contents preview) and the win panel (collection, rarity, name, the 3D model
// in its viewport), plus the preview view templates under "GameItems/". Also the strip geometry,
// chosen so that every spin from 5 to 10 seconds sends dozens of cells past the marker and never
// runs out of cells.
#pragma once

#include <memory>

#include "platform/core/object.h"

namespace engine {
class Material;
}

namespace OpeningLayout {

// ---- Strip geometry (canvas units; the marker stands at the screen's centre, x = 540).
//
// The spin moves the strip container from its rest x to x - 8x/d in d seconds, so the travel is
// 1.6x for the shortest spin (5 s) and 0.8x for the longest (10 s): the rest x sets how many cells
// pass the marker. At 40 cell pitches, a 10 s spin passes 32 cells and a 5 s spin 64. The strip
// holds enough cells to the right of the marker for the longest travel and still fills the screen
// when it stops; to the left it fills the screen at rest.
// The gap between cells is as wide as the marker's line, so that the line always touches the cell
// nearest to it: the prize is the cell the player sees under the marker.
inline constexpr float CELL_WIDTH = 248.0f;
inline constexpr float CELL_HEIGHT = 300.0f;
inline constexpr float CELL_SPACING = 8.0f;
inline constexpr float MARKER_LINE_WIDTH = CELL_SPACING;
inline constexpr float CELL_PITCH = CELL_WIDTH + CELL_SPACING;
inline constexpr float MARKER_X = 540.0f;
// The cell under the marker at rest: the two cells to its left reach past the screen's left edge.
inline constexpr int REST_CELL = 2;
inline constexpr float REST_X = 40.0f * CELL_PITCH;
inline constexpr float SHORTEST_SPIN = 5.0f;
inline constexpr float LONGEST_SPIN = 10.0f;
inline constexpr float LONGEST_TRAVEL = 8.0f * REST_X / SHORTEST_SPIN;
// Cells up to the one whose right edge still reaches the screen's right edge after the longest
// travel, plus two in reserve.
inline constexpr int CELL_COUNT =
    REST_CELL + static_cast<int>((MARKER_X + LONGEST_TRAVEL - CELL_WIDTH * 0.5f) / CELL_PITCH) + 1 +
    2;
// The strip's left edge at rest, and the container's pivot: where its rest x lies along it.
inline constexpr float STRIP_WIDTH = CELL_COUNT * CELL_PITCH;
inline constexpr float REST_LEFT = MARKER_X - CELL_PITCH * 0.5f - REST_CELL * CELL_PITCH;
inline constexpr float PIVOT_X = (REST_X - REST_LEFT) / STRIP_WIDTH;

static_assert(REST_X > 0.0f, "a strip container resting at x <= 0 never moves");
static_assert(REST_LEFT + CELL_SPACING * 0.5f <= 0.0f, "the strip fills the screen at rest");
static_assert(REST_LEFT + STRIP_WIDTH - LONGEST_TRAVEL >= 1080.0f,
              "the strip fills the screen after the longest travel");

// Registers the view templates of the contents preview ("GameItems/previewItem" and
// "GameItems/previewItemBattePass"). The panel builder calls it; calling it again is harmless.
void RegisterTemplates();

// The opening screen under `parent` (the screen root, below the top bar): its root carries the
// CaseOpenController and is returned hidden — the panel controller shows it.
engine::Object* BuildCaseOpenPanel(engine::Object* parent);

// The win panel under `parent`, returned hidden; its root carries the WinPanelController. Its
// weapon models share `mainWeaponMaterial` (a fresh lit material when none is given), which the
// inspection view may share too.
engine::Object* BuildWinPanel(engine::Object* parent,
                              std::shared_ptr<engine::Material> mainWeaponMaterial = nullptr);

}  // namespace OpeningLayout
