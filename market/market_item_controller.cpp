// The market page of one weapon: filling it, the purchase and the sale.
//
// [SECTION] Helpers   [SECTION] Filling the page   [SECTION] Purchase and sale
// [SECTION] Navigation
#include "market/market_item_controller.h"

#include <string>

#include "battlepass/battle_pass_core.h"
#include "catalogue/data_base_handler.h"
#include "catalogue/lookups.h"
#include "catalogue/mission.h"
#include "market/market_storage.h"
#include "opening/win_panel_controller.h"
#include "platform/core/context.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "shell/grade_texts.h"
#include "shell/layout_kit.h"
#include "shell/number_format.h"
#include "shell/panel_controller.h"
#include "shell/sound_contoller.h"
#include "shell/toast.h"
#include "state/drop_history.h"
#include "state/storage.h"

// [SECTION] Helpers ------------------------------------------------------------------------------

namespace {

// What the page writes, in English, Russian and Ukrainian.
namespace Texts {
// The words are joined directly to what follows, so the trailing spaces and colons are part of
// each text and must survive a change of translation.
const LayoutKit::Words RARITY{"Rarity: ", "Редкость: ", "Рідкість: "};
const LayoutKit::Words SELLER{"Seller ", "Продавец ", "Продавець "};
// The confirmations: BOUGHT or SOLD, the item's name, then the gold spent or gained.
const LayoutKit::Words BOUGHT{"Bought: ", "Куплено: ", "Придбано: "};
const LayoutKit::Words SOLD{"Sold: ", "Продано: ", "Продано: "};
}  // namespace Texts

void SetText(const engine::Ref<engine::Text>& label, std::string text) {
  if (label) label->text = std::move(text);
}

void SetPicture(const engine::Ref<engine::Image>& image, const engine::PictureRef& picture) {
  if (image) image->sprite = picture;
}

void SetShown(const engine::Ref<engine::Object>& o, bool shown) {
  if (o) o->SetActive(shown);
}

// Old listeners go first because Init runs again on each showing and after each trade; without
// that, one press would run the action once per past filling.
void ReplaceAction(const engine::Ref<engine::Button>& button, std::function<void()> action) {
  if (!button) return;
  button->onClick.RemoveAllListeners();
  button->onClick.AddListener(std::move(action));
}

void ClickSound() {
  if (SoundContoller* sound = SoundContoller::instance.get()) sound->Click();
}

void CoinsSound() {
  if (SoundContoller* sound = SoundContoller::instance.get()) sound->Coins();
}

}  // namespace

// [SECTION] Filling the page ---------------------------------------------------------------------

void MarketItemController::OnEnable() {
  Init();
}

// Can be run repeatedly on the same page: it rewrites the texts and pictures, then rebinds the
// buttons to the current balance and inventory. Without a chosen weapon it logs a warning and
// leaves the page as it was.
void MarketItemController::Init() {
  const std::optional<Weapon>& current = MarketStorage::currentClickedWeapon;
  if (!current) {
    engine::LogWarning("market: the item page was shown without a weapon to show");
    return;
  }
  const Weapon& w = *current;

  // The preview picture is preferred, and the ordinary sprite stands in when the weapon has none.
  // The same choice serves the page and both confirmation panels.
  const engine::PictureRef& picture = w.previewSprite.empty() ? w.sprite : w.previewSprite;
  SetPicture(_previewImage, picture);
  SetPicture(_prevBuyImage, picture);
  SetPicture(_prevSellImage, picture);

  const std::string name = GradeTexts::ItemName(w);
  if (_statImage) _statImage->gameObject().SetActive(w.isStatTrack);
  SetText(_name, w.isStatTrack ? WinPanelController::STAT_TRACK_PREFIX + name : name);
  SetText(_nameText, name);
  SetText(_prevBuyWeaponNameText, name);
  SetText(_prevSellWeaponNameText, name);

  // Hidden first and shown again only when a rarity is found, so a weapon without one does not
  // keep the grade of the weapon shown before it.
  if (_rarityImage) _rarityImage->gameObject().SetActive(false);
  SetShown(_rarityLine, false);
  if (const Rarity* rarity =
          Catalogue::FindDisplayRarity(DataBaseHandler::RarityDatabase().rarities, w)) {
    SetShown(_rarityLine, true);
    if (engine::Text* line = _rarityText.get()) {
      // The colour tag applies to the caption alone; the grade name after it takes the label's
      // colour, set below to the rarity's.
      line->text = "<color=#9AA6B8>" + LayoutKit::InLanguage(Texts::RARITY) + "</color>" +
                   GradeTexts::GradeName(*rarity);
      line->color =
          engine::Color{rarity->chanceColor.r, rarity->chanceColor.g, rarity->chanceColor.b, 1.0f};
    }
    if (_rarityImage) _rarityImage->gameObject().SetActive(true);
    SetPicture(_rarityImage, rarity->gradientSprite);
    SetPicture(_prevBuyRarityImage, rarity->gradientSprite);
    SetPicture(_prevSellRarityImage, rarity->gradientSprite);
  }

  if (const Collection* collection = Catalogue::FindCollection(
          DataBaseHandler::CollectionDatabase().collections, w.collectionId)) {
    SetPicture(_collectionImage, collection->collectionLogoSprite);
    SetText(_collectionName, collection->collectionName);
  }

  const std::string price = NumberFormat::FormatGeneral(w.price);
  engine::Random* random = engine::Ctx().random;
  int seller = 0;
  for (const Auction& auction : _auctions) {
    ++seller;
    const std::vector<engine::PictureRef>* avatars =
        _avatarController ? &_avatarController->sprites() : nullptr;
    // With no avatar source or an empty one, the row keeps the picture it has, and Range is not
    // asked for a number from an empty span.
    if (auction.avatarImage && avatars && !avatars->empty()) {
      const int n = static_cast<int>(avatars->size());
      // The pick is used directly as an index, so it must lie from 0 to n - 1. Without a random
      // source each row gets the first picture. Rows are drawn independently, so two sellers can
      // share an avatar.
      const int pick = random ? random->Range(0, n) : 0;
      auction.avatarImage->sprite = (*avatars)[static_cast<std::size_t>(pick)];
    }
    SetText(auction.priceText, price);
    // The page names the weapon once; each row names its seller.
    SetText(auction.name, LayoutKit::InLanguage(Texts::SELLER) + std::to_string(seller));
    // The row's button only opens the confirmation panel; the charge happens in Purchase, bound to
    // _buy. The panel reference is captured by value, so the action does not depend on the loop's
    // row.
    ReplaceAction(auction.buyButton, [panel = _buyPanel] {
      ClickSound();
      SetShown(panel, true);
    });
  }

  SetText(_prevBuyPriceText, price);
  SetText(_prevSellPriceText, price);
  // The factor affects this text alone. A weapon priced at 50 shows 60 here, while Sale pays 50.
  SetText(_prevSellPriceWithoutComissionText,
          NumberFormat::FormatGeneral(w.price * MARKET_COMMISSION_FACTOR));

  SetPurchaseControl(w);
  SetSaleControl(w);
}

// Keeps the confirm button pressable in both cases and changes what it does: buy, or offer the
// panel for a short balance. A balance equal to the price is enough.
void MarketItemController::SetPurchaseControl(const Weapon& weapon) {
  if (!_buy) return;
  _buy->onClick.RemoveAllListeners();
  _buy->SetInteractable(true);
  const bool enough = Storage::Gold() >= weapon.price;
  SetShown(_prevNotEnoughMoney, !enough);
  if (enough) {
    // The listener keeps a pointer to the weapon, not a copy. Init passes the one held in
    // MarketStorage, so that object has to stay in place for as long as the listener is bound.
    _buy->onClick.AddListener([this, w = &weapon] { Purchase(*w); });
  } else {
    _buy->onClick.AddListener([this] { ShortOfGold(); });
  }
}

void MarketItemController::SetSaleControl(const Weapon& weapon) {
  if (!_sellButton) return;
  // Disabled up front, so the button stays off when the loop ends without finding an owned copy.
  _sellButton->SetInteractable(false);
  // The oldest weapon entry of this weapon is the copy offered for sale. Fragments are stored as
  // Fragment entries and so are never offered.
  const std::string itemId = Catalogue::ItemIdText(weapon.id);
  for (const StorageItem& entry : Storage::GetStorage().storageItems) {
    // Storage entries hold the item id as text, so the weapon's id was converted once above and is
    // compared in that form.
    if (entry.itemType != ItemType::Weapon || entry.itemId != itemId) continue;
    _sellButton->SetInteractable(true);
    ReplaceAction(_sellButton, [panel = _sellPanel] {
      SetShown(panel, true);
      ClickSound();
    });
    // The confirm remembers the entry's storageId by value, since the entry itself may be gone by
    // the time it is pressed. Sale looks the id up again.
    ReplaceAction(_sell, [this, w = &weapon, storageId = entry.storageId] { Sale(*w, storageId); });
    return;
  }
}

// [SECTION] Purchase and sale --------------------------------------------------------------------

void MarketItemController::Purchase(const Weapon& weapon) {
  // The balance may have changed since the page was filled; nobody is charged what they lack.
  if (Storage::Gold() < weapon.price) {
    // Rebinds the confirm and shows the shortage notice, so the next press goes straight to
    // ShortOfGold.
    SetPurchaseControl(weapon);
    ShortOfGold();
    return;
  }
  BattlePassCore::CountAction(MissionType::Buy);
  Storage::RemoveMoney(weapon.price);
  // A fragment is stored under its own item type, and the history record below makes the same
  // choice so that the two agree.
  Storage::AddItem(weapon.isFragment ? ItemType::Fragment : ItemType::Weapon,
                   Catalogue::ItemIdText(weapon.id));
  DropHistory::RecordItem(DropSource::Market, {},
                          weapon.isFragment ? ItemType::Fragment : ItemType::Weapon,
                          Catalogue::ItemIdText(weapon.id), {}, weapon.price, DropCurrency::Gold);
  SetShown(_buyPanel, false);
  CoinsSound();
  Toast::Show(LayoutKit::InLanguage(Texts::BOUGHT) + GradeTexts::ItemName(weapon) + "  -" +
              NumberFormat::FormatGeneral(weapon.price) + " G");
  // Refilling checks the new balance and inventory. With 100 gold and a price of 60, the purchase
  // leaves 40, so _buy is now bound to ShortOfGold; a weapon just bought can also be offered for
  // sale.
  Init();
}

// Opens the offer without closing the purchase panel, and is reached both from the button bound
// for a short balance and from the recheck in Purchase.
void MarketItemController::ShortOfGold() {
  ClickSound();
  SetShown(_adPanel, true);
}

void MarketItemController::Sale(const Weapon& weapon, int storageId) {
  // The confirm is bound to one entry: pay only when that entry is still this weapon's and is
  // removed now, so a confirm outliving its entry can never pay twice.
  bool present = false;
  for (const StorageItem& entry : Storage::GetStorage().storageItems) {
    // The search is by storageId alone and stops at the first hit; type and item id are then
    // checked, so an id that now belongs to something else counts as not present.
    if (entry.storageId == storageId) {
      present =
          entry.itemType == ItemType::Weapon && entry.itemId == Catalogue::ItemIdText(weapon.id);
      break;
    }
  }
  if (!present) {
    engine::LogWarning(
        "market: the entry offered for sale is no longer in the inventory; "
        "nothing sold");
    SetShown(_sellPanel, false);
    // Binds the sale to another owned copy if there is one, or disables the sale button.
    Init();
    return;
  }
  // The entry is removed before the gold is added, so a repeated confirm for the same storageId
  // fails the check above.
  Storage::RemoveItem(storageId);
  Storage::AddMoney(weapon.price);
  BattlePassCore::CountAction(MissionType::Sell);
  CoinsSound();
  SetShown(_sellPanel, false);
  Toast::Show(LayoutKit::InLanguage(Texts::SOLD) + GradeTexts::ItemName(weapon) + "  +" +
              NumberFormat::FormatGeneral(weapon.price) + " G");
  // Moves the offer on to the next copy: with entries 4 and 9 of this weapon in that order,
  // selling 4 leaves the confirm bound to 9.
  Init();
}

// [SECTION] Navigation ---------------------------------------------------------------------------

void MarketItemController::Inspect() {
  ClickSound();
  const std::optional<Weapon>& weapon = MarketStorage::currentClickedWeapon;
  PanelController* panels = PanelController::instance.get();
  // Does nothing beyond the click sound when no weapon is chosen or the panel controller is
  // absent.
  if (weapon && panels) panels->OpenInspectPanel(*weapon);
}

void MarketItemController::Return() {
  PanelController* panels = PanelController::instance.get();
  if (!panels) return;
  switch (returnTypeMarketItem) {
    case ReturnTypeMarketItem::Inventory:
      panels->OpenInventoryPanel();
      return;
    case ReturnTypeMarketItem::Records:
      panels->OpenRecordsPanel();
      return;
    case ReturnTypeMarketItem::Market:
      // Leaves the switch for the call below it, which makes the marketplace the destination for a
      // value matching none of the cases as well.
      break;
  }
  panels->OpenMarket();
}
