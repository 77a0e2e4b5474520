// Building the customisation list and opening a weapon from it.
#include "customization/weapon_customization_system.h"

#include "catalogue/data_base_handler.h"
#include "catalogue/lookups.h"
#include "customization/storage_lookup.h"
#include "platform/core/log.h"
#include "platform/core/template_registry.h"
#include "state/storage.h"

namespace WeaponCustomization {

void WeaponCustomizationSystem::OnEnable() {
  GenerateWeapon();
}

void WeaponCustomizationSystem::OnDestroy() {
  if (::InspectWeapon* view = _listenedTo.get())
    view->OnPanelOpen.Unsubscribe(_panelOpenSubscription);
}

void WeaponCustomizationSystem::ListenToInspection() {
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
  return !custom ||
         custom->CustomElementData.size() < static_cast<std::size_t>(::InspectWeapon::MAX_STICKERS);
}

void WeaponCustomizationSystem::GenerateWeapon() {
  for (const auto& row : _customItem) {
    if (CustomItem* r = row.get()) engine::Object::Destroy(&r->gameObject());
  }
  _customItem.clear();
  engine::Object* content = _content.get();
  if (!content) return;
  const engine::Template* rowTemplate = engine::LoadTemplate(CUSTOM_ITEM_TEMPLATE);
  if (!rowTemplate) return;
  // A copy: a row's handlers may change the storage while the list is being built.
  for (const StorageItem& entry : Storage::GetStorage().storageItems.ToVector()) {
    if (!CanTakeSticker(entry)) continue;
    engine::Object* copy = engine::Instantiate(rowTemplate, content);
    CustomItem* row = copy ? copy->GetComponent<CustomItem>() : nullptr;
    if (!row) continue;
    _customItem.emplace_back(row);
    row->Init(entry);
    row->OnItemSelected.Subscribe(
        [self = engine::Ref<WeaponCustomizationSystem>(this)](const StorageItem& item) {
          if (WeaponCustomizationSystem* s = self.get()) s->OpenCustomMenu(item);
        });
  }
}

void WeaponCustomizationSystem::OpenCustomMenu(const StorageItem& storageItem) {
  const Weapon* weapon =
      Catalogue::FindWeaponByIdText(DataBaseHandler::WeaponDatabase().weapons, storageItem.itemId);
  ::InspectWeapon* view = inspectWeapon.get();
  if (!weapon || !view) return;
  view->gameObject().SetActive(true);
  view->OpenPanel(*weapon, storageItem.storageId, _customItemStorageId);
}

void WeaponCustomizationSystem::PanelOpen(bool open) {
  if (engine::GraphicRaycaster* raycaster = graphicRaycaster.get()) raycaster->SetEnabled(!open);
}

}  // namespace WeaponCustomization
