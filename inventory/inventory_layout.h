// The builders of the inventory subsystem: the tile template "GameItems/inventoryItem" (picture,
// rarity gradient, name, StatTrack and new-entry marks, fragment count, sticker slots), the tile's
// action menu, built when it first opens, and the content of the inventory panel (count, sort
// controls, sell-all button, the scrolling grid of tiles, the sale and sell-all confirmations and
// the help context menu).
#pragma once

#include "platform/core/object.h"
#include "shell/language_contoller.h"

namespace Inventory {
class Item;
}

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
// factory; Instantiate by path is what the list uses). The tile has no menu yet: the Item is
// handed BuildTileMenu and calls it when the menu first opens.
engine::Object* BuildInventoryTile(engine::Object* parent);

// Builds the action menu "Menu" as the last child of the tile (a dark veil, the vertical
// arrangement, the menu's placement and its eight buttons, all hidden) and wires it into `item`;
// fixed captions are in `language`. Call inside a build scope.
void BuildTileMenu(Inventory::Item& item, SystemLanguage language);

// Fills the inventory panel `panel` (the hub's empty titled panel; its "Content" child when it
// has one is the area used) and puts the InventoryHandler on the panel itself, so the list is
// built whenever the panel is shown. Registers the tile template. Call inside the layout's build
// scope.
void BuildInventoryPanel(engine::Object* panel);

}  // namespace InventoryLayout
