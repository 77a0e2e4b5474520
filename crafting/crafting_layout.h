// The builders of the crafting subsystem: the entry template "GameItems/craftingItem" (picture on
// its rarity gradient, name, StatTrack mark, check mark) and the content of the crafting panel (a
// back arrow, the scrolling grid of entries, the no-result notice, the "{0}/10" counter and the
// craft button).
#pragma once

#include "platform/core/object.h"

namespace CraftingLayout {

// ---- Geometry (canvas units). Three entries fill the 1016-wide content area of a panel.
inline constexpr float ITEM_WIDTH = 320.0f;
inline constexpr float ITEM_HEIGHT = 420.0f;
inline constexpr float ITEM_SPACING = 28.0f;
inline constexpr int COLUMNS = 3;

// Registers the entry template; calling it again is harmless.
void RegisterTemplates();

// Builds one entry view under `parent` and returns its root, which carries the CraftingItem (the
// template's factory; the screen instantiates it by path).
engine::Object* BuildCraftingItem(engine::Object* parent);

// Fills the crafting panel `panel` (the hub's empty titled panel; its "Content" child when it has
// one is the area used) and puts the CraftingSystem on the panel itself, so hiding the panel
// clears it. Registers the entry template. Call inside the layout's build scope.
void BuildCraftingPanel(engine::Object* panel);

}  // namespace CraftingLayout
