// One offer of the marketplace list.
#include "market/market_scroll_item.h"

#include <string>

#include "catalogue/data_base_handler.h"
#include "catalogue/lookups.h"
#include "market/market_storage.h"
#include "platform/core/context.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "shell/grade_texts.h"
#include "shell/layout_kit.h"
#include "shell/number_format.h"
#include "shell/panel_controller.h"

namespace {

// After the count of pieces offered, in English, Russian and Ukrainian.
const LayoutKit::Words PIECES{" pcs", " шт.", " шт."};

}  // namespace

// Draws a new quantity on each call, so filling an offer twice this way can change its number. The
// overload with a given quantity does the rest.
void MarketScrollItem::Init(const Weapon& weapon) {
  engine::Random* random = engine::Ctx().random;
  Init(weapon, random ? random->Range(OFFER_COUNT_MIN, OFFER_COUNT_MAX + 1) : OFFER_COUNT_MIN);
}

void MarketScrollItem::Init(const Weapon& weapon, int offered) {
  _weapon = &weapon;
  if (_previewImage) {
    _previewImage->sprite = weapon.previewSprite.empty() ? weapon.sprite : weapon.previewSprite;
  }
  // The offer may have shown another weapon before, so the mark is switched both on and off here.
  // Once built it is hidden rather than destroyed, and the next StatTrack weapon in this offer
  // reuses it.
  if (weapon.isStatTrack) {
    if (!_statTrack && _markBuilder) {
      engine::BuildScope scope(gameObject().scene());
      _statTrack = _markBuilder(*this);
    }
    if (_statTrack) _statTrack->gameObject().SetActive(true);
  } else if (_statTrack) {
    _statTrack->gameObject().SetActive(false);
  }

  count = offered;

  if (_nameText) _nameText->text = GradeTexts::ItemName(weapon);
  if (_priceText) _priceText->text = NumberFormat::FormatGeneral(weapon.price);
  if (_countText) _countText->text = std::to_string(count) + LayoutKit::InLanguage(PIECES);

  // Hidden first, so a weapon without a display rarity does not keep the gradient of the weapon
  // shown before.
  if (_rarityImage) _rarityImage->gameObject().SetActive(false);
  const Rarity* rarity =
      Catalogue::FindDisplayRarity(DataBaseHandler::RarityDatabase().rarities, weapon);
  if (rarity && _rarityImage) {
    _rarityImage->gameObject().SetActive(true);
    _rarityImage->sprite = rarity->gradientSprite;
  }
}

void MarketScrollItem::Click() {
  if (!_weapon) return;
  // Stored before the panel is asked for, so the page finds this weapon when it opens.
  MarketStorage::currentClickedWeapon = *_weapon;
  if (PanelController* panels = PanelController::instance.get()) panels->OpenMarketItemFromMarket();
}
