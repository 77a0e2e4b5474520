// Building the customisation list and opening a weapon from it.
#include "customization/weapon_customization_system.h"

#include <string>

#include "catalogue/data_base_handler.h"
#include "catalogue/lookups.h"
#include "customization/storage_lookup.h"
#include "platform/core/log.h"
#include "platform/core/template_registry.h"
#include "state/storage.h"

namespace WeaponCustomization {

// Each enabling rebuilds `_entries` from the player's storage and hands their count to the pooled
// list, which calls back into BindRow to fill a row by its index in `_entries`. A selected row
// leads to OpenCustomMenu, which passes the weapon and the id last given to Init to the inspection
// view. The view's open event comes back through PanelOpen, once ListenToInspection has run with
// `inspectWeapon` set.
void WeaponCustomizationSystem::OnEnable() {
  GenerateWeapon();
}

// The subscription id belongs to the view kept in `_listenedTo`, which may differ from the current
// `inspectWeapon`.
void WeaponCustomizationSystem::OnDestroy() {
  if (::InspectWeapon* view = _listenedTo.get())
    view->OnPanelOpen.Unsubscribe(_panelOpenSubscription);
}

void WeaponCustomizationSystem::ListenToInspection() {
  // Dropping the old subscription first means a repeated call still leaves one handler, even when
  // the view was replaced.
  if (::InspectWeapon* old = _listenedTo.get())
    old->OnPanelOpen.Unsubscribe(_panelOpenSubscription);
  _listenedTo = inspectWeapon;
  ::InspectWeapon* view = inspectWeapon.get();
  if (!view) return;
  _panelOpenSubscription =
      view->OnPanelOpen.Subscribe([self = engine::Ref<WeaponCustomizationSystem>(this)](bool open) {
        if (WeaponCustomizationSystem* s = self.get()) s->PanelOpen(open);
      });
}

void WeaponCustomizationSystem::Init(int storageId) {
  _customItemStorageId = storageId;
}

bool WeaponCustomizationSystem::CanTakeSticker(const StorageItem& item) {
  if (item.itemType != ItemType::Weapon) return false;
  if (const Weapon* weapon =
          Catalogue::FindWeaponByIdText(DataBaseHandler::WeaponDatabase().weapons, item.itemId)) {
    if (weapon->isKnife || weapon->isCharm || weapon->isSticker || weapon->isFragment) return false;
  }
  const CustomData* custom = FindCustom(item.storageId);
  // An entry without a record has no stickers yet. With a maximum of four, three elements still
  // pass and four do not.
  return !custom ||
         custom->CustomElementData.size() < static_cast<std::size_t>(::InspectWeapon::MAX_STICKERS);
}

engine::PooledList* WeaponCustomizationSystem::List() {
  if (!_content) return nullptr;
  engine::PooledList* list = _content->GetComponent<engine::PooledList>();
  if (!list) {
    engine::LogError("customisation: the list content carries no pooled list; nothing is shown");
    return nullptr;
  }
  // `bindTile` doubles as the mark that the pool is wired, so later calls skip the set-up.
  if (!list->bindTile) {
    engine::Ref<WeaponCustomizationSystem> self(this);
    // Each row of the pool is made once and keeps its one subscription; binding only changes the
    // entry it shows.
    list->makeTile = [self](engine::Object& content) -> engine::Object* {
      engine::Object* object =
          engine::Instantiate(engine::LoadTemplate(CUSTOM_ITEM_TEMPLATE), &content);
      CustomItem* row = object ? object->GetComponent<CustomItem>() : nullptr;
      if (!row) {
        // An instance without a CustomItem is destroyed, or it would stay under the content as a
        // stray child.
        if (object) engine::Object::Destroy(object);
        return nullptr;
      }
      row->OnItemSelected.Subscribe([self](const StorageItem& item) {
        if (WeaponCustomizationSystem* s = self.get()) s->OpenCustomMenu(item);
      });
      return object;
    };
    list->bindTile = [self](engine::Object& tile, int index) {
      if (WeaponCustomizationSystem* s = self.get()) s->BindRow(tile, index);
    };
  }
  return list;
}

void WeaponCustomizationSystem::BindRow(engine::Object& tile, int index) {
  // An index outside the current entries leaves the tile as it was.
  if (index < 0 || index >= static_cast<int>(_entries.size())) return;
  const StorageItem& entry = _entries[static_cast<std::size_t>(index)];
  // Named after its entry, so automation and dumps can tell the pooled rows apart.
  tile.name = std::string(CUSTOM_ITEM_NAME) + std::to_string(entry.storageId);
  if (CustomItem* row = tile.GetComponent<CustomItem>()) row->Init(entry);
}

void WeaponCustomizationSystem::GenerateWeapon() {
  _entries.clear();
  // A copy: a row's handlers may change the storage while the list is being built.
  for (const StorageItem& entry : Storage::GetStorage().storageItems.ToVector()) {
    if (CanTakeSticker(entry)) _entries.push_back(entry);
  }
  if (engine::PooledList* list = List()) {
    // The list starts at its top each time the screen is shown, bound from there.
    list->gameObject().rectTransform()->anchoredPosition = {0.0f, 0.0f};
    // `_entries` must be complete by now, because binding reads it by index.
    list->SetCount(static_cast<int>(_entries.size()));
  }
  // Message and hint are opposites, and both are set even when no pooled list was found.
  if (engine::Object* message = _emptyMessage.get()) message->SetActive(_entries.empty());
  if (engine::Object* hint = _listHint.get()) hint->SetActive(!_entries.empty());
}

CustomItem* WeaponCustomizationSystem::RowOf(int storageId) const {
  if (!_content) return nullptr;
  const engine::PooledList* list = _content->GetComponent<engine::PooledList>();
  if (!list) return nullptr;
  for (std::size_t i = 0; i < _entries.size(); ++i) {
    if (_entries[i].storageId != storageId) continue;
    // Tile indices equal positions in `_entries`, so the third entry is looked up as tile 2.
    engine::Object* tile = list->TileAt(static_cast<int>(i));
    return tile ? tile->GetComponent<CustomItem>() : nullptr;
  }
  return nullptr;
}

void WeaponCustomizationSystem::OpenCustomMenu(const StorageItem& storageItem) {
  const Weapon* weapon =
      Catalogue::FindWeaponByIdText(DataBaseHandler::WeaponDatabase().weapons, storageItem.itemId);
  ::InspectWeapon* view = inspectWeapon.get();
  // Both are checked before the view is activated, so a failed look-up leaves the screen
  // unchanged.
  if (!weapon || !view) return;
  view->gameObject().SetActive(true);
  view->OpenPanel(*weapon, storageItem.storageId, _customItemStorageId);
}

void WeaponCustomizationSystem::PanelOpen(bool open) {
  if (engine::GraphicRaycaster* raycaster = graphicRaycaster.get()) raycaster->SetEnabled(!open);
}

}  // namespace WeaponCustomization
