// The inventory list: building and tearing down the tiles, the count, the three orders and the
// sale of one weapon entry.
//
// [SECTION] Helpers   [SECTION] Showing and hiding   [SECTION] Orders   [SECTION] Sale
#include "inventory/inventory_handler.h"

#include <algorithm>
#include <utility>

#include "battlepass/battle_pass_core.h"
#include "catalogue/data_base_handler.h"
#include "catalogue/mission.h"
#include "inventory/item.h"
#include "platform/core/color.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/template_registry.h"
#include "shell/language_contoller.h"
#include "shell/number_format.h"
#include "shell/sound_contoller.h"
#include "state/storage.h"

namespace Inventory {

// [SECTION] Helpers ------------------------------------------------------------------------------

namespace {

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
  GenerateObjects();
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

Item* InventoryHandler::CreateTile(const StorageItem& entry) {
  const engine::Template* tile = engine::LoadTemplate(INVENTORY_ITEM_TEMPLATE);
  engine::Object* object = engine::Instantiate(tile, _content.get());
  Item* item = object ? object->GetComponent<Item>() : nullptr;
  if (!item) {
    if (object) engine::Object::Destroy(object);
    return nullptr;
  }
  // Named after its entry, so automation and dumps can tell the copies apart.
  object->name = "inventoryItem" + std::to_string(entry.storageId);
  item->Init(entry, this);
  _items.emplace_back(item);
  return item;
}

void InventoryHandler::GenerateObjects() {
  if (!_content) return;
  struct Grade {
    const char* itemId;
    engine::Ref<Item>* tile;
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

  // Newest first: the last entry of the storage becomes the first tile.
  const std::vector<StorageItem> entries = Storage::GetStorage().storageItems.ToVector();
  const CustomDataIndex customisations;  // tiles look up their entry's applied elements
  _items.reserve(_items.size() + entries.size());
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
    const StorageItem& entry = *it;
    if (entry.itemType != ItemType::Fragment) {
      CreateTile(entry);
      continue;
    }
    const Grade* grade = nullptr;
    for (const Grade& g : grades) {
      if (entry.itemId == g.itemId) grade = &g;
    }
    if (!grade) continue;
    if ((*grade->count)++ == 0) *grade->tile = CreateTile(entry);
    if (Item* tile = grade->tile->get()) tile->AddFragment(entry.storageId);
  }
}

void InventoryHandler::DestoyObjects() {
  for (const auto& item : _items) {
    if (item) engine::Object::Destroy(&item->gameObject());
  }
  _unFragmentCount = 0;
  _rareFragmentCount = 0;
  _epicFragmentCount = 0;
  _legendaryFragmentCount = 0;
  _arcaneFragmentCount = 0;
  _namelessFragmentCount = 0;
  _items.clear();
}

void InventoryHandler::UpdateText() {
  if (!_countOfItems) return;
  const std::string n = std::to_string(_items.size());
  if (LanguageContoller::CurrentLanguage() == SystemLanguage::Russian) {
    _countOfItems->text = "<color=#808080>Предметов: </color>" + n;
  } else {
    _countOfItems->text = "<color=#808080>Items: </color>" + n;
  }
}

// [SECTION] Orders -------------------------------------------------------------------------------

void InventoryHandler::SetSiblindIndex(const std::vector<Item*>& list) {
  for (Item* item : list) item->gameObject().SetAsFirstSibling();
}

void InventoryHandler::SortByRarity() {
  SetShown(_priceArrow, false);
  SetColor(_priceText, GREY);

  std::vector<Item*> list;
  list.reserve(_items.size());
  for (const auto& item : _items) {
    if (item && item->_itemType != ItemType::Weapon) list.push_back(item.get());
  }
  for (const Rarity& rarity : DataBaseHandler::RarityDatabase().rarities) {
    for (const auto& item : _items) {
      if (!item || item->_itemType != ItemType::Weapon || !item->currentWeapon) continue;
      const Weapon& w = *item->currentWeapon;
      if (rarity.chanceId == w.rarityCaseId || rarity.chanceId == w.rarityBoxId) {
        list.push_back(item.get());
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

  std::vector<Item*> list;
  std::vector<Item*> containers;
  for (const auto& item : _items) {
    if (!item) continue;
    (item->currentWeapon ? list : containers).push_back(item.get());
  }
  std::stable_sort(list.begin(), list.end(), [](const Item* a, const Item* b) {
    return a->currentWeapon->price < b->currentWeapon->price;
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
  std::vector<Item*> list;
  list.reserve(_items.size());
  for (const auto& item : _items) {
    if (item) list.push_back(item.get());
  }
  std::stable_partition(list.begin(), list.end(), [](const Item* item) {
    const engine::Object* mark = item->NewItem();
    return !(mark && mark->activeSelf());
  });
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
  if (_weaponName) _weaponName->text = weapon.weaponName;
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
                                      value] { ConfirmSale(storageId, itemId, value); });
  }
}

void InventoryHandler::ConfirmSale(int storageId, const std::string& itemId, float value) {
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
    return;
  }
  Storage::AddMoney(value);
  RemoveEntry(storageId);
  if (SoundContoller* sound = SoundContoller::instance.get()) {
    sound->Click();
    sound->Coins();
  }
}

void InventoryHandler::RemoveItem(Item* item) {
  if (!item) return;
  RemoveEntry(item->StorageId());
}

void InventoryHandler::RemoveEntry(int storageId) {
  BattlePassCore::CountAction(MissionType::Sell);
  Storage::RemoveItem(storageId);
  const auto it = std::find_if(_items.begin(), _items.end(), [storageId](const auto& item) {
    return item && item->StorageId() == storageId;
  });
  if (it != _items.end()) {
    engine::Object::Destroy(&(*it)->gameObject());
    _items.erase(it);
  }
  UpdateText();
}

}  // namespace Inventory
