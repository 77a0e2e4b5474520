// The offer tile: filled from the catalogue when shown, and its press.
#include "shop/shop_item.h"

#include "catalogue/data_base_handler.h"
#include "shell/number_format.h"
#include "shell/panel_controller.h"
#include "shop/rewarded_ads.h"
#include "state/drop_history.h"
#include "state/storage.h"

namespace {

// An icon that is not set is skipped, so a tile may lack either one.
void SetActive(const engine::Ref<engine::Object>& o, bool on) {
  if (o) o->SetActive(on);
}

}  // namespace

void ShopItem::Awake() {
  if (engine::Button* button = _button.get()) {
    // The tile may be destroyed before its button, so the reference is checked at each press.
    button->onClick.AddListener([self = engine::Ref<ShopItem>(this)] {
      if (self) self->OnClick();
    });
  }
}

// The scan does not stop at a match, so if two entries shared an id the later one would decide
// what the tile shows. An id with no match leaves the tile as it was built.
void ShopItem::OnEnable() {
  engine::Image* image = _image.get();
  if (_itemType == ItemType::Case) {
    for (const Case& c : DataBaseHandler::CaseDatabase().cases) {
      if (c.caseId != _caseId) continue;
      if (engine::Text* name = _caseName.get()) name->text = c.caseName;
      // A price of exactly zero marks an advert offer: the price and currency icon give way to the
      // advert icon, and _isAds sends the press to the advert branch of OnClick.
      if (c.price != 0.0f) {
        if (engine::Text* price = _priceText.get())
          price->text = NumberFormat::FormatGeneral(c.price);
      } else {
        if (engine::Text* price = _priceText.get()) price->gameObject().SetActive(false);
        SetActive(_goldObject, false);
        SetActive(_adsObject, true);
        _isAds = true;
      }
      // A container without a shop picture leaves the current one in place.
      if (image && c.shopSprite) image->sprite = c.shopSprite;
    }
  } else if (_itemType == ItemType::Box) {
    for (const Box& b : DataBaseHandler::BoxDatabase().boxes) {
      if (b.boxId != _caseId) continue;
      if (engine::Text* name = _caseName.get()) name->text = b.boxName;
      if (engine::Text* price = _priceText.get())
        price->text = NumberFormat::FormatGeneral(b.price);
      if (image && b.shopSprite) image->sprite = b.shopSprite;
    }
  }
}

void ShopItem::OnClick() {
  if (_isAds) {
    // The id is captured by value, so the reward does not depend on the tile still existing. The
    // type can be fixed to Case because only the case branch of OnEnable sets _isAds.
    RewardedAds::onReward = [id = _caseId] {
      Storage::AddItem(ItemType::Case, id);
      DropHistory::RecordItem(DropSource::Advert, {}, ItemType::Case, id);
    };
    RewardedAds::ShowRewarded();
    return;
  }
  PanelController* panels = PanelController::instance.get();
  if (!panels) return;
  // Boxes are sold for coins and cases for gold, matching the icon BuildTile puts beside the
  // price.
  if (_itemType == ItemType::Box) {
    panels->OpenBuyCoinsPanel(_caseId, _itemType);
  } else {
    panels->OpenBuyPanel(_caseId, _itemType);
  }
}
