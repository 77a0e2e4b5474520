// MarketItemController: the market page of one catalogue weapon, shown as if several sellers listed
// it. The player can buy it for its catalogue price in gold, or sell the oldest owned copy for the
// same price; both count towards the battle pass. The page is rebuilt from MarketStorage and the
// storage each time it is shown and after every purchase or sale.
//
// [SECTION] Fields   [SECTION] Operations
#pragma once

#include <vector>

#include "catalogue/weapon.h"
#include "platform/assets/asset_ref.h"
#include "platform/core/object.h"
#include "platform/prefs/record_json.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "shell/avatar_controller.h"

// Where the page's back control leads.
// Where the page's back goes: the inventory, the market, or the records' collection book.
enum class ReturnTypeMarketItem { Inventory = 0, Market = 1, Records = 2 };

// What the sale panel shows beside the amount received: the price as listed, commission included.
inline constexpr float MARKET_COMMISSION_FACTOR = 1.2f;

class MarketItemController : public engine::Component {
 public:
  // One seller row.
  struct Auction {
    engine::Ref<engine::Image> avatarImage;  // the seller's avatar
    engine::Ref<engine::Text> name;  // the seller ("Seller 2"); the page names the item once
    engine::Ref<engine::Text> priceText;
    engine::Ref<engine::Button> buyButton;  // opens the purchase panel
  };

  // [SECTION] Fields -----------------------------------------------------------------------------
  engine::Ref<engine::Image> _previewImage;  // picture of the weapon
  engine::Ref<engine::Image> _rarityImage;   // rarity gradient
  engine::Ref<engine::Image> _collectionImage;
  engine::Ref<engine::Text> _collectionName;
  engine::Ref<engine::Text> _nameText;  // weapon name (the page's layout states it once, in _name)
  engine::Ref<engine::Text> _rarityText;    // the grade, in its colour
  engine::Ref<engine::Object> _rarityLine;  // what shows it; hidden without a grade
  engine::Ref<engine::Text> _name;          // weapon name, StatTrack prefix when it applies
  std::vector<Auction> _auctions;           // the seller rows
  // The source of the sellers' avatars: its pictures (set by the screen assembly).
  engine::Ref<AvatarController> _avatarController;
  engine::Ref<engine::Button> _sellButton;   // opens the sale panel; only with an owned copy
  engine::Ref<engine::Image> _statImage;     // StatTrack mark
  engine::Ref<engine::Image> _prevBuyImage;  // purchase panel from here to _buyPanel
  engine::Ref<engine::Image> _prevBuyRarityImage;
  engine::Ref<engine::Text> _prevBuyWeaponNameText;
  engine::Ref<engine::Text> _prevBuyPriceText;
  engine::Ref<engine::Object> _prevNotEnoughMoney;  // the gold balance is short of the price
  engine::Ref<engine::Button> _buy;                 // confirm
  engine::Ref<engine::Object> _buyPanel;            // hidden by the layout at start
  engine::Ref<engine::Object> _adPanel;       // offered instead of a purchase when gold is short
  engine::Ref<engine::Image> _prevSellImage;  // sale panel from here to _sellPanel
  engine::Ref<engine::Image> _prevSellRarityImage;
  engine::Ref<engine::Text> _prevSellWeaponNameText;
  engine::Ref<engine::Text> _prevSellPriceText;                  // the amount received
  engine::Ref<engine::Text> _prevSellPriceWithoutComissionText;  // price x 1.2
  engine::Ref<engine::Button> _sell;                             // confirm
  engine::Ref<engine::Object> _sellPanel;                        // hidden by the layout at start
  ReturnTypeMarketItem returnTypeMarketItem = ReturnTypeMarketItem::Market;  // set by the opener

  // [SECTION] Operations -------------------------------------------------------------------------
  // Shown: the page is filled from MarketStorage.
  void OnEnable() override;

  // Fills the page from MarketStorage::currentClickedWeapon and the storage.
  void Init();
  // Shows the weapon on the win panel, whose back control returns here.
  void Inspect();
  // Back to the marketplace or the inventory, as returnTypeMarketItem says.
  void Return();

  TC_COMPONENT(MarketItemController)

 private:
  void SetPurchaseControl(const Weapon& weapon);
  void SetSaleControl(const Weapon& weapon);
  void Purchase(const Weapon& weapon);
  void ShortOfGold();
  void Sale(const Weapon& weapon, int storageId);
};
