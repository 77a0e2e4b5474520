// The builders of the shop subsystem: the shop panel's offer tiles (every case of the catalogue,
// then every box), the two purchase dialogs with the add-money panel each one opens when the
// player is short of money, and the advertising components of the screen.
#pragma once

#include "platform/core/object.h"

class Interstitial;
class ShopController;

namespace ShopLayout {

// ---- Geometry (canvas units). Two tiles a row fill the 1016-wide content area of a panel.
inline constexpr float TILE_WIDTH = 488.0f;
inline constexpr float TILE_HEIGHT = 560.0f;
inline constexpr float TILE_SPACING = 40.0f;
inline constexpr int COLUMNS = 2;
// The amount a dialog's slider offers.
inline constexpr float MIN_AMOUNT = 1.0f;
inline constexpr float MAX_AMOUNT = 10.0f;

// Fills the shop panel `panel` (the screen's empty titled panel, back button already there; its
// "Content" child when it has one is the area used) with a scrolling grid of offer tiles, one per
// case and box of the loaded catalogue. Call inside the layout's build scope, after the catalogue
// is loaded.
void BuildShopPanel(engine::Object* panel);

// Fill the screen's plain purchase overlays (a titled dialog card with a close control): the
// gold dialog for cases, the coin dialog for boxes. Each puts its ShopController on the overlay
// and builds its add-money panel as the overlay's next sibling. Return the controller, for the
// panel controller's reference.
ShopController* BuildBuyPanel(engine::Object* overlay);
ShopController* BuildBuySilverPanel(engine::Object* overlay);

// Puts the advertising components (AdsController, Interstitial, RewardedAds) on a new object
// "Ads" under `parent`, which should be the screen root; returns the Interstitial for the win
// panel. Call inside the layout's build scope, so they subscribe on creation.
Interstitial* AddAdvertising(engine::Object* parent);

}  // namespace ShopLayout
