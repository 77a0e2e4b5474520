// The inventory list: building and tearing down the tiles, the count, the three orders and the
// sale of one weapon entry.
//
// [SECTION] Helpers   [SECTION] Showing and hiding   [SECTION] Orders   [SECTION] Sale
#include "inventory/inventory_handler.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "battlepass/battle_pass_core.h"
#include "catalogue/data_base_handler.h"
#include "catalogue/mission.h"
#include "inventory/item.h"
#include "platform/core/color.h"
#include "platform/core/context.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/template_registry.h"
#include "platform/prefs/prefs_store.h"
#include "shell/grade_texts.h"
#include "shell/language_contoller.h"
#include "shell/layout_kit.h"
#include "shell/number_format.h"
#include "shell/sound_contoller.h"
#include "shell/toast.h"
#include "state/storage.h"

namespace Inventory {

// [SECTION] Helpers ------------------------------------------------------------------------------

namespace {

// What the list itself writes, in English, Russian and Ukrainian.
namespace Texts {
const LayoutKit::Words ITEMS{"<color=#808080>Items: </color>", "<color=#808080>Предметов: </color>",
                             "<color=#808080>Предметів: </color>"};
// A sale's confirmation: SOLD, the item's name, then the gold it brought.
const LayoutKit::Words SOLD{"Sold: ", "Продано: ", "Продано: "};
}  // namespace Texts

constexpr engine::Color GREY{0.5f, 0.5f, 0.5f, 1.0f};
constexpr engine::Color WHITE{1.0f, 1.0f, 1.0f, 1.0f};

void SetShown(const engine::Ref<engine::Object>& o, bool shown) {
  if (o) o->SetActive(shown);
}

void SetColor(const engine::Ref<engine::Text>& label, engine::Color color) {
  if (label) label->color = color;
}

void Turn(const engine::Ref<engine::Object>& arrow, float z) {
  if (arrow) arrow->transform().SetLocalEulerAngles({0.0f, 0.0f, z});
}

}  // namespace

// [SECTION] Showing and hiding -------------------------------------------------------------------

void InventoryHandler::OnEnable() {
  // Rewards reached on the battle-pass track arrive before the list is built.
  if (BattlePassRewardGive* give = _rewardGive.get()) give->CheckAvailableReward();
  // The list opens at its top, so the newest entries are in view (and only those are bound).
  if (engine::RectTransform* content = _content ? _content->rectTransform() : nullptr) {
    content->anchoredPosition = {0.0f, 0.0f};
  }
  ++_listing;
  if (RowsCurrent()) {
    // The same rows, listed again in their first order (rewritten only when a sort changed it);
    // every one of them was listed before.
    if (_reordered) {
      for (std::size_t i = 0; i < _order.size(); ++i) _order[i] = static_cast<int>(i);
      _reordered = false;
    }
    if (engine::PooledList* list = List()) list->SetCount(RowCount());
  } else {
    GenerateObjects();
  }
  SetShown(_rarityArrow, false);
  SetShown(_priceArrow, false);
  SetColor(_rarityText, GREY);
  SetColor(_priceText, GREY);
  _isRarityUp = false;
  _isPriceUp = false;
  UpdateText();
}

void InventoryHandler::OnDisable() {
  DestoyObjects();
}

InventoryHandler::ListedFrom InventoryHandler::Now() {
  const auto& weapons = DataBaseHandler::WeaponDatabase().weapons;
  return {Storage::Changes(), engine::Ctx().prefs, weapons.data(), weapons.size()};
}

bool InventoryHandler::RowsCurrent() const {
  return _rowsKept && _listedFrom == Now();
}

engine::PooledList* InventoryHandler::List() {
  if (!_content) return nullptr;
  engine::PooledList* list = _content->GetComponent<engine::PooledList>();
  if (!list) {
    engine::LogError("inventory: the list content carries no pooled list; nothing is shown");
    return nullptr;
  }
  if (!list->bindTile) {
    engine::Ref<InventoryHandler> self(this);
    list->makeTile = [](engine::Object& content) -> engine::Object* {
      engine::Object* object =
          engine::Instantiate(engine::LoadTemplate(INVENTORY_ITEM_TEMPLATE), &content);
      if (object && !object->GetComponent<Item>()) {
        engine::Object::Destroy(object);
        return nullptr;
      }
      return object;
    };
    list->bindTile = [self](engine::Object& tile, int position) {
      if (InventoryHandler* h = self.get()) h->BindTile(tile, position);
    };
  }
  return list;
}

void InventoryHandler::BindTile(engine::Object& tile, int position) {
  if (position < 0 || position >= RowCount()) return;
  InventoryRow& row = _items[static_cast<std::size_t>(_order[static_cast<std::size_t>(position)])];
  Item* item = tile.GetComponent<Item>();
  if (!item) return;
  // The first tile the row gets in this listing decides its mark and stores the seen key.
  if (row.seen == InventoryRow::Seen::Unknown) {
    row.seen = ListedFirstTime(row.entry) ? InventoryRow::Seen::New : InventoryRow::Seen::Before;
    row.newIn = _listing;
  }
  // Named after its entry, so automation and dumps can tell the tiles apart.
  tile.name = "inventoryItem" + std::to_string(row.entry.storageId);
  item->Init(row.entry, this, IsNew(row));
  // A grade's fragments reach the tile in one step: its count caption is made once, by the last.
  if (!row.fragments.empty()) {
    item->_storageIds.assign(row.fragments.begin(), row.fragments.end() - 1);
    item->AddFragment(row.fragments.back());
  }
}

const Weapon* InventoryHandler::WeaponOf(InventoryRow& row) const {
  if (!row.weaponKnown) {
    row.weaponKnown = true;
    const ItemType type = row.entry.itemType;
    if (type == ItemType::Weapon || type == ItemType::Fragment) {
      row.weapon = WeaponOfItemId(row.entry.itemId);
    }
  }
  return row.weapon;
}

bool InventoryHandler::IsNew(const InventoryRow& row) const {
  if (row.seen != InventoryRow::Seen::Unknown) {
    return row.seen == InventoryRow::Seen::New && row.newIn == _listing;
  }
  // Not given a tile yet: it will show the mark unless it was listed before.
  engine::PrefsStore* prefs = engine::Ctx().prefs;
  return prefs && !prefs->has(std::to_string(row.entry.storageId) + "/" + row.entry.itemId);
}

int InventoryHandler::AddRow(const StorageItem& entry, bool listedBefore) {
  _items.emplace_back();
  InventoryRow& row = _items.back();
  row.entry = entry;
  // Listing an entry is what makes it seen, whether or not its row is scrolled into view: the
  // next listing shows it without the mark. An entry the last listing had is seen already.
  const bool first = !listedBefore && ListedFirstTime(entry);
  row.seen = first ? InventoryRow::Seen::New : InventoryRow::Seen::Before;
  row.newIn = _listing;
  return static_cast<int>(_items.size()) - 1;
}

void InventoryHandler::GenerateObjects() {
  if (!_content) return;
  struct Grade {
    const char* itemId;
    int* row;
    int* count;
  };
  const Grade grades[] = {
      {"798", &_uncommonFragment, &_unFragmentCount},
      {"799", &_rareFragment, &_rareFragmentCount},
      {"800", &_epicFragment, &_epicFragmentCount},
      {"801", &_legendaryFragment, &_legendaryFragmentCount},
      {"802", &_arcaneFragment, &_arcaneFragmentCount},
      {"803", &_namelessFragment, &_namelessFragmentCount},
  };

  // After additions and removals (the same list, the same store), the entries the kept rows
  // listed are found by walking those rows alongside, both newest first, instead of asking the
  // store for each entry's seen key: the last listing stored those keys.
  std::vector<InventoryRow> before;
  if (_rowsKept && _listedFrom.changes.replaced == Storage::Changes().replaced &&
      _listedFrom.prefs == engine::Ctx().prefs) {
    before.swap(_items);
  }
  std::size_t walk = 0;
  auto listedBefore = [&before, &walk](const StorageItem& entry) {
    while (walk < before.size() &&
           (!before[walk].fragments.empty() || before[walk].entry.storageId > entry.storageId)) {
      ++walk;
    }
    if (walk == before.size() || before[walk].entry.storageId != entry.storageId) return false;
    return before[walk++].entry.itemId == entry.itemId;
  };
  _items.clear();
  _order.clear();
  for (const Grade& g : grades) {
    *g.row = -1;
    *g.count = 0;
  }
  // Newest first: the last entry of the storage becomes the first row.
  const StorageItemList& entries = Storage::GetStorage().storageItems;
  _items.reserve(_items.size() + entries.size());
  std::vector<const StorageItem*> newestFirst;
  newestFirst.reserve(entries.size());
  for (const StorageItem& entry : entries) newestFirst.push_back(&entry);
  for (auto it = newestFirst.rbegin(); it != newestFirst.rend(); ++it) {
    const StorageItem& entry = **it;
    if (entry.itemType != ItemType::Fragment) {
      AddRow(entry, listedBefore(entry));
      continue;
    }
    const Grade* grade = nullptr;
    for (const Grade& g : grades) {
      if (entry.itemId == g.itemId) grade = &g;
    }
    if (!grade) continue;
    if ((*grade->count)++ == 0) *grade->row = AddRow(entry, false);
    _items[static_cast<std::size_t>(*grade->row)].fragments.push_back(entry.storageId);
  }
  _order.resize(_items.size());
  for (std::size_t i = 0; i < _order.size(); ++i) _order[i] = static_cast<int>(i);
  _reordered = false;
  _listedFrom = Now();
  _rowsKept = true;
  if (engine::PooledList* list = List()) list->SetCount(RowCount());
}

void InventoryHandler::DestoyObjects() {
  // The rows stay for the next showing (see RowsCurrent); the tiles stay in the pool, idle.
  if (engine::PooledList* list = List()) list->SetCount(0);
}

const InventoryRow* InventoryHandler::RowAt(int position) const {
  if (position < 0 || position >= RowCount()) return nullptr;
  return &_items[static_cast<std::size_t>(_order[static_cast<std::size_t>(position)])];
}

std::vector<int> InventoryHandler::ShownOrder() const {
  std::vector<int> out;
  out.reserve(_order.size());
  for (int r : _order) out.push_back(_items[static_cast<std::size_t>(r)].entry.storageId);
  return out;
}

int InventoryHandler::PositionOf(int storageId) const {
  for (std::size_t p = 0; p < _order.size(); ++p) {
    if (_items[static_cast<std::size_t>(_order[p])].entry.storageId == storageId) {
      return static_cast<int>(p);
    }
  }
  return -1;
}

Item* InventoryHandler::TileOf(int storageId) const {
  if (!_content) return nullptr;
  const engine::PooledList* list = _content->GetComponent<engine::PooledList>();
  const int position = PositionOf(storageId);
  if (!list || position < 0) return nullptr;
  engine::Object* tile = list->TileAt(position);
  return tile ? tile->GetComponent<Item>() : nullptr;
}

Item* InventoryHandler::ScrollTo(int storageId) {
  engine::PooledList* list = List();
  const int position = PositionOf(storageId);
  if (!list || position < 0) return nullptr;
  engine::RectTransform* content = _content->rectTransform();
  engine::Object* view = list->viewport ? list->viewport.get() : _content->parent();
  if (content && view) {
    const float room = list->ContentHeight(list->count()) - view->localRect().height;
    content->anchoredPosition.y =
        std::clamp(list->CellOffset(position).y - list->padding.top, 0.0f, std::max(0.0f, room));
  }
  list->Refresh();
  return TileOf(storageId);
}

void InventoryHandler::UpdateText() {
  if (!_countOfItems) return;
  _countOfItems->text = LayoutKit::InLanguage(Texts::ITEMS) + std::to_string(_order.size());
}

// [SECTION] Orders -------------------------------------------------------------------------------

void InventoryHandler::SetSiblindIndex(const std::vector<int>& list) {
  // Moving each row of the list to the front in turn leaves the list reversed in front, a row
  // listed twice where its later move put it, and the rows not listed behind, as they were.
  std::vector<char> placed(_items.size(), 0);
  std::vector<int> order;
  order.reserve(_order.size());
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    const auto r = static_cast<std::size_t>(*it);
    if (placed[r]) continue;
    placed[r] = 1;
    order.push_back(*it);
  }
  for (int r : _order) {
    if (!placed[static_cast<std::size_t>(r)]) order.push_back(r);
  }
  _order.swap(order);
  _reordered = true;
  if (engine::PooledList* pool = List()) pool->RebindAll();
}

void InventoryHandler::SortByRarity() {
  SetShown(_priceArrow, false);
  SetColor(_priceText, GREY);

  const int n = static_cast<int>(_items.size());
  std::vector<int> list;
  list.reserve(_items.size());
  for (int r = 0; r < n; ++r) {
    if (_items[static_cast<std::size_t>(r)].entry.itemType != ItemType::Weapon) list.push_back(r);
  }
  for (const Rarity& rarity : DataBaseHandler::RarityDatabase().rarities) {
    for (int r = 0; r < n; ++r) {
      InventoryRow& row = _items[static_cast<std::size_t>(r)];
      if (row.entry.itemType != ItemType::Weapon) continue;
      const Weapon* weapon = WeaponOf(row);
      if (!weapon) continue;
      if (rarity.chanceId == weapon->rarityCaseId || rarity.chanceId == weapon->rarityBoxId) {
        list.push_back(r);
      }
    }
  }

  SetShown(_rarityArrow, true);
  _isRarityUp = !_isRarityUp;
  SetColor(_rarityText, WHITE);
  if (_isRarityUp) {
    Turn(_rarityArrow, 0.0f);
  } else {
    Turn(_rarityArrow, 180.0f);
    std::reverse(list.begin(), list.end());
  }
  SetSiblindIndex(list);
}

void InventoryHandler::SortByPrice() {
  SetShown(_rarityArrow, false);
  SetColor(_rarityText, GREY);
  SetColor(_priceText, WHITE);

  const int n = static_cast<int>(_items.size());
  std::vector<int> list;
  std::vector<int> containers;
  for (int r = 0; r < n; ++r) {
    (WeaponOf(_items[static_cast<std::size_t>(r)]) ? list : containers).push_back(r);
  }
  std::stable_sort(list.begin(), list.end(), [this](int a, int b) {
    return _items[static_cast<std::size_t>(a)].weapon->price <
           _items[static_cast<std::size_t>(b)].weapon->price;
  });

  SetShown(_priceArrow, true);
  if (_isPriceUp) {
    Turn(_priceArrow, 180.0f);
    std::reverse(list.begin(), list.end());
  } else {
    Turn(_priceArrow, 0.0f);
  }
  _isPriceUp = !_isPriceUp;

  list.insert(list.end(), containers.begin(), containers.end());
  SetSiblindIndex(list);
}

void InventoryHandler::SortByKeyPresence() {
  std::vector<int> list(_items.size());
  for (std::size_t r = 0; r < list.size(); ++r) list[r] = static_cast<int>(r);
  std::stable_partition(list.begin(), list.end(),
                        [this](int r) { return !IsNew(_items[static_cast<std::size_t>(r)]); });
  SetSiblindIndex(list);
}

// [SECTION] Sale ---------------------------------------------------------------------------------

void InventoryHandler::SellItem(const Weapon& weapon, Item* item,
                                const engine::PictureRef& gradSprite, float customPrices) {
  if (!item) return;
  if (_sellButton) _sellButton->onClick.RemoveAllListeners();

  if (_weaponSprite) {
    _weaponSprite->sprite = weapon.previewSprite.empty() ? weapon.sprite : weapon.previewSprite;
  }
  if (_weaponName) _weaponName->text = GradeTexts::ItemName(weapon);
  if (_gradSprite) {
    _gradSprite->gameObject().SetActive(!gradSprite.empty());
    if (!gradSprite.empty()) _gradSprite->sprite = gradSprite;
  }

  const float value = weapon.price + customPrices;
  if (_priceNoCommission) _priceNoCommission->text = NumberFormat::FormatOneDecimal(value * 1.2f);
  if (_priceWithCommission) _priceWithCommission->text = NumberFormat::FormatGeneral(value);

  SetShown(_sellPanel, true);
  if (_sellButton) {
    _sellButton->onClick.AddListener([this, storageId = item->StorageId(), itemId = item->itemID,
                                      value, name = GradeTexts::ItemName(weapon)] {
      if (ConfirmSale(storageId, itemId, value)) {
        Toast::Show(LayoutKit::InLanguage(Texts::SOLD) + name + "  +" +
                    NumberFormat::FormatGeneral(value) + " G");
      }
    });
  }
}

bool InventoryHandler::ConfirmSale(int storageId, const std::string& itemId, float value) {
  SetShown(_sellPanel, false);
  // Paying for an entry that is gone, or whose number now belongs to another item, would make
  // gold out of nothing.
  bool present = false;
  for (const StorageItem& entry : Storage::GetStorage().storageItems) {
    if (entry.storageId == storageId) {
      present = entry.itemType == ItemType::Weapon && entry.itemId == itemId;
      break;
    }
  }
  if (!present) {
    engine::LogWarning("inventory: the entry " + std::to_string(storageId) +
                       " offered for sale is no longer held; nothing is sold");
    return false;
  }
  Storage::AddMoney(value);
  RemoveEntry(storageId);
  if (SoundContoller* sound = SoundContoller::instance.get()) {
    sound->Click();
    sound->Coins();
  }
  return true;
}

void InventoryHandler::RemoveItem(Item* item) {
  if (!item) return;
  RemoveEntry(item->StorageId());
}

namespace {

// Keeps the rows `keep` says to keep, in their order, and the on-screen order of those rows.
template <class Keep>
void KeepRows(std::vector<InventoryRow>& rows, std::vector<int>& order, Keep keep) {
  std::vector<int> index(rows.size(), -1);
  std::size_t kept = 0;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (!keep(rows[r])) continue;
    index[r] = static_cast<int>(kept);
    if (kept != r) rows[kept] = std::move(rows[r]);
    ++kept;
  }
  rows.resize(kept);
  std::erase_if(order, [&](int& r) {
    r = index[static_cast<std::size_t>(r)];
    return r < 0;
  });
}

}  // namespace

void InventoryHandler::RemoveEntry(int storageId) {
  BattlePassCore::CountAction(MissionType::Sell);
  const bool current = RowsCurrent();
  Storage::RemoveItem(storageId);
  const int position = PositionOf(storageId);
  bool followed = false;
  if (position >= 0) {
    const int gone = _order[static_cast<std::size_t>(position)];
    followed = _items[static_cast<std::size_t>(gone)].fragments.empty();
    int r = 0;
    KeepRows(_items, _order, [&r, gone](const InventoryRow&) { return r++ != gone; });
    if (engine::PooledList* list = List()) list->SetCount(RowCount());
  }
  // The rows followed the storage's one change.
  if (current && followed) _listedFrom = Now();
  UpdateText();
}

void InventoryHandler::RemoveGoneEntries() {
  // Rows that showed the storage before its removals show it after them, as long as nothing was
  // added or replaced meanwhile (added entries have no rows yet).
  ListedFrom expected = _listedFrom;
  expected.changes.removed = Storage::Changes().removed;
  const bool current = _rowsKept && expected == Now();
  std::unordered_set<int> held;
  for (const StorageItem& entry : Storage::GetStorage().storageItems) held.insert(entry.storageId);
  const std::size_t before = _items.size();
  bool changed = false;
  KeepRows(_items, _order, [&held, &changed](InventoryRow& row) {
    if (row.fragments.empty()) return held.contains(row.entry.storageId);
    const std::size_t had = row.fragments.size();
    std::erase_if(row.fragments, [&held](int id) { return !held.contains(id); });
    if (row.fragments.size() == had) return true;
    changed = true;
    if (!row.fragments.empty()) row.entry.storageId = row.fragments.front();
    return !row.fragments.empty();
  });
  if (changed || _items.size() != before) {
    if (engine::PooledList* list = List()) list->SetCount(RowCount());
  }
  if (current) _listedFrom = Now();
  UpdateText();
}

}  // namespace Inventory
