// InventoryHandler: the inventory panel, the home screen. When shown it builds one tile per
// storage entry, newest first, with all fragments of one grade on a single tile; when hidden it
// tears the list down. Between the two it only re-orders tiles (by rarity, by price, new entries
// first) and removes the tiles of entries sold through its sale-confirmation panel.
//
// [SECTION] Fields   [SECTION] Operations
#pragma once

#include <string>
#include <vector>

#include "battlepass/battle_pass_reward_give.h"
#include "catalogue/weapon.h"
#include "platform/assets/asset_ref.h"
#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "state/storage_main.h"

namespace Inventory {

class Item;

// The tile template every entry of the list is a copy of.
inline constexpr const char* INVENTORY_ITEM_TEMPLATE = "GameItems/inventoryItem";

class InventoryHandler : public engine::Component {
 public:
  // [SECTION] Fields -----------------------------------------------------------------------------
  engine::Ref<engine::Object> _content;      // parent of the tiles; its child order is the screen's
  engine::Ref<engine::Image> _weaponSprite;  // sale panel: the weapon's picture
  engine::Ref<engine::Image> _gradSprite;    // sale panel: rarity gradient
  engine::Ref<engine::Text> _weaponName;     // sale panel: the weapon's name
  engine::Ref<engine::Text> _priceNoCommission;    // sale panel: listing price, value x 1.2
  engine::Ref<engine::Text> _priceWithCommission;  // sale panel: the sale value
  engine::Ref<engine::Object> _sellPanel;          // the sale confirmation (hidden at start)
  engine::Ref<engine::Button> _sellButton;         // its confirm button
  engine::Ref<engine::Text> _rarityText;           // caption of the rarity sort
  engine::Ref<engine::Text> _priceText;            // caption of the price sort
  engine::Ref<engine::Object> _rarityArrow;
  engine::Ref<engine::Object> _priceArrow;
  engine::Ref<engine::Text> _countOfItems;        // the tile count
  engine::Ref<BattlePassRewardGive> _rewardGive;  // the battle-pass grant step, run when shown
  bool _isRarityUp = false;               // true after an odd number of rarity sorts since shown
  bool _isPriceUp = false;                // likewise for the price sort
  std::vector<engine::Ref<Item>> _items;  // every tile, in creation order
  engine::Ref<Item> _uncommonFragment;    // the one tile of each fragment grade held
  engine::Ref<Item> _rareFragment;
  engine::Ref<Item> _epicFragment;
  engine::Ref<Item> _legendaryFragment;
  engine::Ref<Item> _arcaneFragment;
  engine::Ref<Item> _namelessFragment;
  int _unFragmentCount = 0;  // fragment entries of each grade seen while building the list
  int _rareFragmentCount = 0;
  int _epicFragmentCount = 0;
  int _legendaryFragmentCount = 0;
  int _arcaneFragmentCount = 0;
  int _namelessFragmentCount = 0;

  // [SECTION] Operations -------------------------------------------------------------------------
  void OnEnable() override;
  void OnDisable() override;

  // Counts a sale, deletes the tile's entry from the storage, and removes and destroys the tile.
  void RemoveItem(Item* item);
  // Fills and shows the sale panel for a weapon tile. `gradSprite` may be empty (no gradient);
  // `customPrices` is the value of the elements applied to the entry.
  void SellItem(const Weapon& weapon, Item* item, const engine::PictureRef& gradSprite,
                float customPrices);
  void SortByRarity();
  void SortByPrice();
  // Moves the tiles that carry the new-entry mark to the front.
  void SortByKeyPresence();

  TC_COMPONENT(InventoryHandler)

 private:
  void GenerateObjects();
  void DestoyObjects();
  void UpdateText();
  void SetSiblindIndex(const std::vector<Item*>& list);
  // The confirm step of a sale, bound to the entry rather than to its tile: the tile may have
  // been rebuilt, and the entry sold or its number given to another item, since the panel opened.
  void ConfirmSale(int storageId, const std::string& itemId, float value);
  // The sale-counting removal of one entry and of its tile, by storage id.
  void RemoveEntry(int storageId);
  Item* CreateTile(const StorageItem& entry);
};

}  // namespace Inventory
