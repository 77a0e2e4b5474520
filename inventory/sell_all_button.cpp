// The sell-all button and the inventory's value.
#include "inventory/sell_all_button.h"

#include <string>
#include <unordered_map>

#include "catalogue/data_base_handler.h"
#include "catalogue/lookups.h"
#include "inventory/item.h"
#include "inventory/sell_all_item_panel.h"
#include "shell/language_contoller.h"
#include "shell/layout_kit.h"
#include "shell/number_format.h"
#include "shell/sound_contoller.h"
#include "state/storage.h"

namespace SellAll {

namespace {

// The button's caption before the value, in English, Russian and Ukrainian.
namespace Texts {
const LayoutKit::Words SELL_ALL_FOR{"Sell all for", "Продавать все за", "Продати все за"};
}  // namespace Texts

}  // namespace

WeaponSale WeaponsForSale() {
  const auto& weapons = DataBaseHandler::WeaponDatabase().weapons;
  // The first weapon of each id, so the walk over a large inventory looks each entry up once.
  std::unordered_map<int, const Weapon*> byId;
  byId.reserve(weapons.size());
  for (const Weapon& w : weapons) byId.emplace(w.id, &w);
  // The customisation records by storage id, the first of each.
  std::unordered_map<int, const CustomData*> customs;
  for (const CustomData& data : Storage::GetCustomStorage().CustomDataItem) {
    customs.emplace(data.StorageId, &data);
  }

  WeaponSale sale;
  for (const StorageItem& entry : Storage::GetStorage().storageItems) {
    if (entry.itemType != ItemType::Weapon) continue;
    sale.storageIds.push_back(entry.storageId);
    const std::optional<int> number = Catalogue::ParseItemIdNumber(entry.itemId);
    if (!number || Catalogue::ItemIdText(*number) != entry.itemId) continue;
    const auto weapon = byId.find(*number);
    if (weapon == byId.end()) continue;
    float elements = 0.0f;
    if (const auto custom = customs.find(entry.storageId); custom != customs.end()) {
      for (const CustomElementData& element : custom->second->CustomElementData) {
        if (const auto w = byId.find(element.itemId); w != byId.end()) elements += w->second->price;
      }
    }
    sale.value += weapon->second->price + elements;
  }
  return sale;
}

float InventoryValue() {
  return WeaponsForSale().value;
}

float Payout(float value) {
  return value + value * -0.2f;
}

void SellAllButton::Awake() {
  _subscription = Storage::onUpdateStorage.Subscribe([this] { _stale = true; }, this);
  if (!button) return;
  button->onClick.AddListener([this] {
    if (SoundContoller* sound = SoundContoller::instance.get()) sound->Click();
    if (sellAllItemPanel) sellAllItemPanel->gameObject().SetActive(true);
  });
}

void SellAllButton::OnEnable() {
  UpdateCaption();
}

void SellAllButton::OnDestroy() {
  Storage::onUpdateStorage.Unsubscribe(_subscription);
  _subscription = 0;
}

void SellAllButton::Update() {
  // Every sale made while the button stays shown (one weapon, all of them) changes its value.
  if (_stale) UpdateCaption();
}

void SellAllButton::UpdateCaption() {
  const SystemLanguage language = LanguageContoller::CurrentLanguage();
  if (!_stale && language == _language && text && !text->text.empty()) return;
  if (_stale) _value = InventoryValue();
  _stale = false;
  _language = language;
  if (!text) return;
  text->text = LayoutKit::InLanguage(Texts::SELL_ALL_FOR, language) + " <color=#FFE5BD>G " +
               NumberFormat::FormatGeneral(_value) + "</color>";
}

}  // namespace SellAll
