// The inspection view: opening a weapon, its textures, closing, and applying the placed sticker.
#include "customization/inspect_weapon.h"

#include <string>

#include "catalogue/data_base_handler.h"
#include "catalogue/lookups.h"
#include "customization/inspect_test.h"
#include "customization/storage_lookup.h"
#include "customization/weapon_model.h"
#include "platform/core/context.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs_store.h"
#include "shell/grade_texts.h"
#include "shell/panel_controller.h"
#include "state/storage.h"

namespace {

// Tolerates a null component, so a view built without one of these widgets still opens. It
// switches the whole object, not just the component.
void SetShown(engine::Component* c, bool shown) {
  if (c) c->gameObject().SetActive(shown);
}

}  // namespace

// Runs however the view gets hidden, which makes it the one place that frees the model. The decals
// are children of the model and go with it. After Close() the event has already been raised, so
// RaiseClosed() does nothing here.
void InspectWeapon::OnDisable() {
  if (engine::Object* model = _tempModel.get()) engine::Object::Destroy(model);
  _tempModel.reset();
  RaiseClosed();
}

void InspectWeapon::RaiseClosed() {
  if (!_open) return;
  // Cleared before raising, so a listener that hides the view in response re-enters through
  // OnDisable() without a second event.
  _open = false;
  if (OnPanelOpen.HasSubscribers()) OnPanelOpen.Raise(false);
}

std::optional<int> InspectWeapon::ParseId(std::string_view id) {
  return Catalogue::ParseItemIdNumber(id);
}

// The two ids pick the mode. With weapon entry 7 and sticker entry -1 the model shows its stored
// stickers and can be turned; with 7 and 12 it holds still and sticker 12 can be placed; with
// weapon entry -1 no stored stickers are loaded and Apply stays hidden.
void InspectWeapon::OpenPanel(const Weapon& weapon, int weaponStorageId, int customItemStorageId) {
  _weaponStorageId = weaponStorageId;
  _customItemStorageId = customItemStorageId;
  _open = true;
  if (OnPanelOpen.HasSubscribers()) OnPanelOpen.Raise(true);

  // Switched off while the texts below change; EnableHorizAfter() switches it back on after the
  // delay.
  if (auto* horiz = _horiz.get()) horiz->SetEnabled(false);
  SetShown(_collectionImage.get(), true);
  SetShown(_collectionText.get(), true);

  // An id that finds no collection leaves the logo, background and name as they were.
  if (const Collection* collection = Catalogue::FindCollection(
          DataBaseHandler::CollectionDatabase().collections, weapon.collectionId)) {
    if (auto* logo = _collectionImage.get()) logo->sprite = collection->collectionLogoSprite;
    if (auto* background = _bgImage.get()) background->sprite = collection->collectionBgSprite;
    if (auto* name = _collectionText.get()) name->text = collection->collectionName;
  }
  if (const Rarity* grade =
          Catalogue::FindDisplayRarity(DataBaseHandler::RarityDatabase().rarities, weapon)) {
    if (auto* name = _weaponText.get()) {
      name->text = weapon.isStatTrack ? std::string(STAT_TRACK_PREFIX) + weapon.weaponName
                                      : weapon.weaponName;
    }
    if (auto* rarity = _rarityText.get()) {
      rarity->text = GradeTexts::GradeName(*grade);
      rarity->color = grade->chanceColor;
    }
    if (auto* background = _gradBg.get()) background->sprite = grade->bgSprite;
  }

  // A second opening while the view is shown replaces the model rather than stacking another.
  if (engine::Object* previous = _tempModel.get()) engine::Object::Destroy(previous);
  _tempModel.reset();
  if (weapon.modelTemplate) {
    // The model renders with the shared skin material, which is why SetTexture() below can dress
    // it without touching the model itself.
    engine::Object* model =
        WeaponModel::Instantiate(weapon, _mainContainer.get(), _mainWeaponMaterial);
    if (model) {
      _tempModel = model;
      // -1 is no inventory entry (the present): nothing stored can belong to it.
      auto* load = loadWeaponCustomization.get();
      if (load && weaponStorageId != -1) load->InitCustomElement(model, weaponStorageId);
      SetTexture(weapon);
      InspectTest* inspect = model->GetComponent<InspectTest>();
      // Both ids are needed, since Apply() writes the sticker from one entry onto the other.
      if (customItemStorageId == -1 || weaponStorageId == -1) {
        if (inspect) inspect->SetInspectedRotation();
        SetShown(_applyButton.get(), false);
      } else {
        if (auto* place = setCustomElement.get()) place->Init(model, customItemStorageId);
        SetShown(_applyButton.get(), true);
        // Also disables InspectTest, whose drag rotation would otherwise turn the model while the
        // finger moves the sticker.
        if (inspect) inspect->SetBaseRotation();
      }
      if (inspect && inspect->statTrackObject) {
        inspect->statTrackObject->SetActive(weapon.isStatTrack);
      }
    }
  }
  StartCoroutine(EnableHorizAfter(HORIZ_DELAY_SECONDS));
}

// Waits in real time, so a paused or slowed game clock does not hold the title row back.
engine::Routine InspectWeapon::EnableHorizAfter(float realSeconds) {
  co_await engine::WaitForSecondsRealtime{realSeconds};
  if (auto* horiz = _horiz.get()) horiz->SetEnabled(true);
}

void InspectWeapon::Close() {
  RaiseClosed();
  gameObject().SetActive(false);
}

void InspectWeapon::SetTexture(const Weapon& weapon) {
  if (engine::Material* m = _mainWeaponMaterial.get()) WeaponModel::SetSkinTextures(*m, weapon);
}

// Apply() calls this only before its first write to the storage, so there is nothing to roll back.
// The view closes first, then the panels switch to the inventory.
void InspectWeapon::RefuseApply(std::string_view why) {
  engine::LogWarning("customisation: the sticker was not applied: " + std::string(why));
  Close();
  if (PanelController* panels = PanelController::instance.get()) {
    panels->CloseCustomWeapon();
    panels->OpenInventoryPanel();
  }
}

// Every check comes before the first change: a refusal at any point leaves the sticker in the
// inventory and the weapon entry untouched. Keep new checks above AddCustom().
void InspectWeapon::Apply() {
  using namespace WeaponCustomization;
  const StorageItem* sticker = FindEntry(_customItemStorageId);
  if (!sticker) {
    RefuseApply("sticker entry " + std::to_string(_customItemStorageId) +
                " is no longer in the inventory");
    return;
  }
  const StorageItem* weaponEntry = FindEntry(_weaponStorageId);
  if (!weaponEntry) {
    RefuseApply("weapon entry " + std::to_string(_weaponStorageId) +
                " is no longer in the inventory");
    return;
  }
  const Weapon* record =
      Catalogue::FindWeaponByIdNumber(DataBaseHandler::WeaponDatabase().weapons, sticker->itemId);
  if (!record || !(record->isSticker || record->isCharm)) {
    RefuseApply("entry " + std::to_string(_customItemStorageId) + " (item " + sticker->itemId +
                ") is not a sticker or charm of the catalogue");
    return;
  }
  const CustomData* existing = FindCustom(_weaponStorageId);
  // With three stickers stored the check passes and the new one becomes the fourth; with four it
  // refuses. No record at all counts as none.
  if (existing && existing->CustomElementData.size() >= static_cast<std::size_t>(MAX_STICKERS)) {
    RefuseApply("weapon entry " + std::to_string(_weaponStorageId) + " already carries " +
                std::to_string(MAX_STICKERS) + " stickers");
    return;
  }
  engine::Object* model = _tempModel.get();
  BaseDecals* decal = setCustomElement ? setCustomElement->Decal() : nullptr;
  // The decal must hang under the model now shown, because its position is stored relative to that
  // model.
  if (!model || !decal || !decal->gameObject().IsChildOf(model)) {
    RefuseApply("no sticker is being placed on a model");
    return;
  }

  const int weaponStorageId = _weaponStorageId;
  // Built before the storage changes, while weaponEntry still points at a valid entry. Entry 7
  // with itemId "31" gives "7/31".
  const std::string seenKey = std::to_string(weaponStorageId) + "/" + weaponEntry->itemId;
  // Converted to the model's local space, the same space InitCustomElement() feeds to
  // SetLocalPosition(), so the sticker returns to its spot whatever the model's rotation.
  const engine::Vec3 position =
      model->transform().InverseTransformPoint(decal->transform().position());
  CustomData& custom = Storage::AddCustom(weaponStorageId);
  custom.CustomElementData.emplace_back(record->id, position);
  Storage::RemoveItem(_customItemStorageId);
  // One save after both changes, so the stored state has the sticker on the weapon and no longer
  // in the inventory.
  Storage::Save();
  if (engine::PrefsStore* prefs = engine::Ctx().prefs) prefs->remove(seenKey);

  // The decal and model are destroyed by this, so the position has to be read earlier.
  Close();
  if (PanelController* panels = PanelController::instance.get()) {
    panels->CloseCustomWeapon();
    panels->OpenInventoryPanel();
    panels->SortInventoryPanel();
  }
}
