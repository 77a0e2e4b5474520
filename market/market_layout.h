// The builders of the market subsystem: the templates under "GameItems/" (the offer
// "marketScrollItem", whose StatTrack mark is made only for the offers that show one, the
// marketplace's active-filter chip, and the filter panel's choice and chosen-filter chip), and the
// content of the three panels the screen makes empty and titled: the marketplace list with its
// sorts and chips, the filter panel, and the item page with its seller rows and its purchase, sale
// and short-of-gold dialogs.
#pragma once

#include "platform/core/object.h"
#include "shell/avatar_controller.h"

class MarketScrollItem;

namespace engine {
class Image;
}

namespace MarketLayout {

// ---- Geometry (canvas units). Three offers fill the 1016-wide content area of a panel.
inline constexpr float OFFER_WIDTH = 320.0f;
inline constexpr float OFFER_HEIGHT = 440.0f;
inline constexpr float OFFER_SPACING = 28.0f;
inline constexpr int COLUMNS = 3;
inline constexpr float CHIP_WIDTH = 300.0f;
inline constexpr float CHIP_HEIGHT = 120.0f;
inline constexpr float CHOICE_HEIGHT = 120.0f;
inline constexpr int SELLER_ROWS = 4;

// Registers the four templates; calling it again is harmless.
void RegisterTemplates();

// The template factories (Instantiate by path is what the panels use).
engine::Object* BuildOfferTile(engine::Object* parent);
engine::Object* BuildFilterMarketChip(engine::Object* parent);
engine::Object* BuildFilterChoice(engine::Object* parent);
engine::Object* BuildSelectedChip(engine::Object* parent);
// The StatTrack mark of an offer, made the first time the offer shows one.
engine::Image* BuildOfferStatTrack(MarketScrollItem& item);

// Fill the hub's empty titled panels (their "Content" child when they have one is the area used)
// and put the panel's controller on the panel itself, so the panel fills itself whenever it is
// shown. Each registers the templates. Call inside the layout's build scope, with the panel to be
// hidden before the scope ends (the panel controller shows it).
void BuildMarketPanel(engine::Object* panel);  // MarketPlaceController and CheckFilter
void BuildFilterPanel(engine::Object* panel);  // FilterController
// MarketItemController; the sellers' avatars are drawn from `avatars`' pictures.
void BuildMarketItemPanel(engine::Object* panel, const engine::Ref<AvatarController>& avatars);

}  // namespace MarketLayout
