// The builders of the inventory subsystem: the tile template "GameItems/inventoryItem" (picture,
// rarity gradient, name, StatTrack and new-entry marks, fragment count, sticker slots and the
// action menu) and the content of the inventory panel (count, sort controls, sell-all button,
// the scrolling grid of tiles, the sale and sell-all confirmations and the help context menu).
#pragma once

#include "platform/core/object.h"

namespace InventoryLayout {

// ---- Geometry (canvas units). Three tiles fill the 1016-wide content area of a panel.
inline constexpr float TILE_WIDTH = 320.0f;
inline constexpr float TILE_HEIGHT = 560.0f;
inline constexpr float TILE_SPACING_X = 28.0f;
// The grid's row gap holds the last few units of the longest menu (five buttons at full
// height), so an open menu never reaches under the next row, which is drawn over it.
inline constexpr float TILE_SPACING_Y = 40.0f;
inline constexpr int COLUMNS = 3;
inline constexpr float MENU_BUTTON_HEIGHT = 120.0f;  // the visible pill of a menu button
inline constexpr float MENU_SLOT_HEIGHT = 240.0f;    // a menu button's slot at its fullest
inline constexpr int STICKER_SLOTS = 5;

// Registers the tile template; calling it again is harmless.
void RegisterTemplates();

// Builds the tile under `parent` and returns its root, which carries the Item (the template's
// factory; Instantiate by path is what the list uses).
engine::Object* BuildInventoryTile(engine::Object* parent);

// Fills the inventory panel `panel` (the hub's empty titled panel; its "Content" child when it
// has one is the area used) and puts the InventoryHandler on the panel itself, so the list is
// built whenever the panel is shown. Registers the tile template. Call inside the layout's build
// scope.
void BuildInventoryPanel(engine::Object* panel);

}  // namespace InventoryLayout
