// InventoryHandler: the inventory panel, the home screen. When shown it lists every storage entry,
// newest first, with all fragments of one grade in a single row; when hidden it gives its tiles
// back to the pool. Between the two it only re-orders the rows (by rarity, by price, new entries
// first) and removes the rows of entries sold through its sale-confirmation panel or by sell-all.
//
// The rows outlive a hiding: when the inventory has not changed since they were listed (the
// storage's change counts, the preferences store and the catalogue are the same), the next
// showing lists the same rows again, in their first order, instead of building them anew, so
// showing an unchanged inventory costs what its visible tiles cost. Any change builds them anew.
//
// The rows are plain records; the tiles that show them come from a pooled list on `_content`
// (one tile per row in view, plus a margin), and a tile scrolled onto another row is given that
// row again through Item.Init. Everything a tile decides per entry — the new-entry mark, the
// sell value, the menu — is decided per row, so it stays the same whichever tile shows it.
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
#include "platform/ui/pooled_list.h"
#include "platform/ui/text.h"
#include "state/storage.h"
#include "state/storage_main.h"

namespace Inventory {

class Item;

// The tile template every entry of the list is a copy of.
inline constexpr const char* INVENTORY_ITEM_TEMPLATE = "GameItems/inventoryItem";

// One row of the list: a storage entry, or every fragment of one grade. The catalogue record,
// which only a tile or a sort needs, is looked up the first time it is asked for: most rows of a
// long list are never scrolled into view.
struct InventoryRow {
  enum class Seen : unsigned char { Unknown, New, Before };
  StorageItem entry;           // the entry; for a fragment grade its newest fragment
  std::vector<int> fragments;  // a fragment grade's storage ids, newest first
  // Whether its tile shows the new-entry mark: decided, and the seen key stored, when the row is
  // listed (Unknown only for rows made otherwise). New holds for the listing `newIn` only: a row
  // listed again is one listed before.
  Seen seen = Seen::Unknown;
  unsigned newIn = 0;
  bool weaponKnown = false;        // `weapon` has been looked up
  const Weapon* weapon = nullptr;  // the record of a weapon or fragment row (null for containers)
};

class InventoryHandler : public engine::Component {
 public:
  // [SECTION] Fields -----------------------------------------------------------------------------
  engine::Ref<engine::Object> _content;            // parent of the tiles, carrying the pooled list
  engine::Ref<engine::Image> _weaponSprite;        // sale panel: the weapon's picture
  engine::Ref<engine::Image> _gradSprite;          // sale panel: rarity gradient
  engine::Ref<engine::Text> _weaponName;           // sale panel: the weapon's name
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
  bool _isRarityUp = false;          // true after an odd number of rarity sorts since shown
  bool _isPriceUp = false;           // likewise for the price sort
  std::vector<InventoryRow> _items;  // every row, in creation order
  std::vector<int> _order;           // the rows (indices into _items) in on-screen order
  int _uncommonFragment = -1;        // the one row of each fragment grade held, while building
  int _rareFragment = -1;
  int _epicFragment = -1;
  int _legendaryFragment = -1;
  int _arcaneFragment = -1;
  int _namelessFragment = -1;
  int _unFragmentCount = 0;  // fragment entries of each grade seen while building the list
  int _rareFragmentCount = 0;
  int _epicFragmentCount = 0;
  int _legendaryFragmentCount = 0;
  int _arcaneFragmentCount = 0;
  int _namelessFragmentCount = 0;
  unsigned _listing = 0;  // the showings since the panel was made

  // Whether the rows kept from the last listing still show the storage as it is now.
  bool RowsCurrent() const;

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
  // Drops the rows of entries that are no longer in the storage (after a sale made elsewhere on
  // the shown panel, such as sell-all) and refreshes the count; order and marks stay.
  void RemoveGoneEntries();

  // The row shown at on-screen position `position`, or null.
  const InventoryRow* RowAt(int position) const;
  // The catalogue record of a row (null for containers and unknown ids), looked up once.
  const Weapon* WeaponOf(InventoryRow& row) const;
  // Whether the row's tile shows the new-entry mark in this listing (without deciding it).
  bool IsNew(const InventoryRow& row) const;
  // The number of rows (a fragment grade counts once).
  int RowCount() const { return static_cast<int>(_order.size()); }
  // The storage ids of the rows in on-screen order.
  std::vector<int> ShownOrder() const;
  // The tile showing the row of this storage id, when that row is in view; null otherwise.
  Item* TileOf(int storageId) const;
  // Brings the row of this storage id into view (scrolling the list) and returns its tile.
  Item* ScrollTo(int storageId);

  TC_COMPONENT(InventoryHandler)

 private:
  void GenerateObjects();
  void DestoyObjects();
  void UpdateText();
  // Applies an order given as rows (indices into _items): each moves to the front in turn.
  void SetSiblindIndex(const std::vector<int>& list);
  // The confirm step of a sale, bound to the entry rather than to its tile: the tile may have
  // been rebuilt, and the entry sold or its number given to another item, since the panel opened.
  // Whether the sale was made.
  bool ConfirmSale(int storageId, const std::string& itemId, float value);
  // The sale-counting removal of one entry and of its tile, by storage id.
  void RemoveEntry(int storageId);
  // The pooled list on _content, wired to this handler's rows on first use.
  engine::PooledList* List();
  void BindTile(engine::Object& tile, int position);
  int PositionOf(int storageId) const;
  // Adds the row of an entry; `listedBefore`: the last listing had it (its seen key is stored).
  int AddRow(const StorageItem& entry, bool listedBefore);
  // What the rows were listed from; `_rowsKept` is false until a listing made them.
  struct ListedFrom {
    Storage::InventoryChanges changes;
    const void* prefs = nullptr;
    const void* catalogue = nullptr;
    std::size_t catalogueSize = 0;
    bool operator==(const ListedFrom&) const = default;
  };
  static ListedFrom Now();
  ListedFrom _listedFrom;
  bool _rowsKept = false;
  bool _reordered = false;  // _order is not the rows' first order (a sort changed it)
};

}  // namespace Inventory
