// Presenting a weapon or a gift content on the win panel.
#include "opening/win_panel_controller.h"

#include <utility>

#include "catalogue/data_base_handler.h"
#include "catalogue/lookups.h"
#include "customization/inspect_test.h"
#include "customization/weapon_model.h"
#include "platform/scene3d/material.h"
#include "shell/panel_controller.h"
#include "shell/sound_contoller.h"

namespace {

void SetShown(engine::Component* c, bool shown) {
  if (c) c->gameObject().SetActive(shown);
}

void SetShown(const engine::Ref<engine::Object>& o, bool shown) {
  if (engine::Object* object = o.get()) object->SetActive(shown);
}

void ShowCollection(const Collection& collection, engine::Image* logo, engine::Image* background,
                    engine::Text* name) {
  if (logo) logo->sprite = collection.collectionLogoSprite;
  if (background) background->sprite = collection.collectionBgSprite;
  if (name) name->text = collection.collectionName;
}

void ShowGrade(const Rarity& grade, engine::Text* rarityText, engine::Image* background) {
  if (rarityText) {
    rarityText->text = grade.chanceName;
    rarityText->color = grade.chanceColor;
  }
  if (background) background->sprite = grade.bgSprite;
}

// The stat-track counter of a model shows exactly for StatTrack skins.
void ShowStatTrack(const InspectTest* inspect, const Weapon& weapon) {
  if (inspect && inspect->statTrackObject) inspect->statTrackObject->SetActive(weapon.isStatTrack);
}

}  // namespace

void WinPanelController::OnDisable() {
  if (engine::Object* model = _tempModel.get()) engine::Object::Destroy(model);
  _tempModel.reset();
}

void WinPanelController::ShowPicture(bool shown) {
  SetShown(_weaponImage.get(), shown);
  SetShown(_rotIcon, !shown);
}

bool WinPanelController::CreateModel(const Weapon& weapon) {
  engine::Object* model =
      WeaponModel::Instantiate(weapon, _mainContainer.get(), _mainWeaponMaterial);
  if (!model) return false;
  _tempModel = model;
  SetTexture(weapon);
  return true;
}

void WinPanelController::Win(const Weapon& weapon, TypeBack typeBack) {
  if (auto* horiz = _horiz.get()) horiz->SetEnabled(false);
  SetShown(_collectionImage.get(), true);
  SetShown(_collectionText.get(), true);
  if (engine::Image* picture = _weaponImage.get()) picture->sprite = weapon.sprite;

  if (const Collection* collection = Catalogue::FindCollection(
          DataBaseHandler::CollectionDatabase().collections, weapon.collectionId)) {
    ShowCollection(*collection, _collectionImage.get(), _bgImage.get(), _collectionText.get());
  }
  if (const Rarity* grade =
          Catalogue::FindDisplayRarity(DataBaseHandler::RarityDatabase().rarities, weapon)) {
    if (engine::Text* name = _weaponText.get()) {
      name->text = weapon.isStatTrack ? STAT_TRACK_PREFIX + weapon.weaponName : weapon.weaponName;
    }
    ShowGrade(*grade, _rarityText.get(), _gradBg.get());
  }

  if (CreateModel(weapon)) {
    ShowPicture(false);
    InspectTest* inspect = _tempModel->GetComponent<InspectTest>();
    // Charms and stickers keep the angle they rest at; weapons turn to show their best side.
    if (inspect && !weapon.isCharm && !weapon.isSticker) inspect->SetPreviewRotation();
    ShowStatTrack(inspect, weapon);
  } else {
    ShowPicture(true);
  }
  SetBackButton(typeBack);
  StartCoroutine(EnableHorizAfter(HORIZ_DELAY_SECONDS));
}

void WinPanelController::Win(const Gift& gift) {
  if (auto* horiz = _horiz.get()) horiz->SetEnabled(false);
  SetShown(_weaponImage.get(), true);
  if (engine::Image* picture = _weaponImage.get()) picture->sprite = gift.sprite;

  if (const Collection* collection = Catalogue::FindCollection(
          DataBaseHandler::CollectionDatabase().collections, gift.collectionId)) {
    ShowCollection(*collection, _collectionImage.get(), _bgImage.get(), _collectionText.get());
  }
  if (const Rarity* grade =
          Catalogue::FindRarityById(DataBaseHandler::RarityDatabase().rarities, gift.rarityId)) {
    if (engine::Text* name = _weaponText.get()) name->text = gift.giftName;
    ShowGrade(*grade, _rarityText.get(), _gradBg.get());
  }
  SetShown(_rotIcon, false);

  if (gift.itemType == ItemType::Weapon) {
    if (const Weapon* weapon =
            Catalogue::FindWeaponByIdText(DataBaseHandler::WeaponDatabase().weapons, gift.itemId)) {
      if (CreateModel(*weapon)) {
        ShowPicture(false);
        // A gift content keeps the angle its model rests at.
        ShowStatTrack(_tempModel->GetComponent<InspectTest>(), *weapon);
        if (weapon->isStatTrack) {
          if (engine::Text* name = _weaponText.get()) {
            name->text = GIFT_STAT_TRACK_PREFIX + gift.giftName;
          }
        }
      } else {
        ShowPicture(true);
      }
    }
  }
  SetBackButton(TypeBack::Inventory);
  StartCoroutine(UpdateHoriz());
}

void WinPanelController::SetTexture(const Weapon& weapon) {
  engine::Material* m = _mainWeaponMaterial.get();
  if (!m) return;
  const engine::TextureRef none;
  for (const char* slot :
       {"_MainTex", "_BumpMap", "_OcclusionMap", "_DetailMask", "_DetailAlbedoMap",
        "_DetailNormalMap", "_ParallaxMap", "_MetallicGlossMap"}) {
    m->SetTexture(slot, none);
  }
  m->SetInt("_Metallic", 0);
  m->DisableKeyword("_NORMALMAP");

  if (weapon.albedo) m->SetTexture("_MainTex", weapon.albedo);
  if (weapon.metalic) m->SetTexture("_MetallicGlossMap", weapon.metalic);
  if (weapon.normalMap) {
    m->EnableKeyword("_NORMALMAP");
    m->SetTexture("_BumpMap", weapon.normalMap);
  }
  if (weapon.heightMap) m->SetTexture("_ParallaxMap", weapon.heightMap);
  if (weapon.occlussin) m->SetTexture("_OcclusionMap", weapon.occlussin);
  if (weapon.detailMask) m->SetTexture("_DetailMask", weapon.detailMask);
  if (weapon.detailAlbedo) m->SetTexture("_DetailAlbedoMap", weapon.detailAlbedo);
  // The detail normal map is deliberately left off: "_DetailNormalMap" stays clear.
}

void WinPanelController::SetBackButton(TypeBack typeBack) {
  engine::Button* back = _backButton.get();
  if (!back) return;
  back->onClick.RemoveAllListeners();
  // On the way out an interstitial advert may be shown, as its pacing rule decides.
  if (typeBack == TypeBack::Inventory) {
    back->onClick.AddListener([inter = _inter] {
      if (Interstitial* i = inter.get()) i->TryShowInter();
      if (PanelController* panels = PanelController::instance.get()) panels->OpenInventoryPanel();
    });
  } else {
    back->onClick.AddListener([inter = _inter] {
      if (SoundContoller* sound = SoundContoller::instance.get()) sound->Click();
      if (Interstitial* i = inter.get()) i->TryShowInter();
      if (PanelController* panels = PanelController::instance.get()) {
        panels->OpenMarketItemFromMarket();
      }
    });
  }
}

engine::Routine WinPanelController::UpdateHoriz() {
  co_await engine::WaitForEndOfFrame{};
  if (auto* horiz = _horiz.get()) horiz->SetEnabled(true);
}

engine::Routine WinPanelController::EnableHorizAfter(float realSeconds) {
  co_await engine::WaitForSecondsRealtime{realSeconds};
  if (auto* horiz = _horiz.get()) horiz->SetEnabled(true);
}

void WinPanelController::Close() {
  if (PanelController* panels = PanelController::instance.get()) panels->OpenInventoryPanel();
}
