// The whole game screen with the real catalogue, for the inspection view and the customisation
// screen: finding the two overlays, picking catalogue records by what they are, adding entries and
// stored stickers, and a finger that drags across the 3D view.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "catalogue/data_base_handler.h"
#include "catalogue/lookups.h"
#include "customization/inspect_test.h"
#include "customization/inspect_weapon.h"
#include "customization/storage_lookup.h"
#include "customization/weapon_customization_system.h"
#include "platform/scene3d/camera.h"
#include "shell/screen_fixture.h"
#include "state/storage.h"
#include "storage_entries.h"

namespace customization_test {

class CustomizationFixture : public screen_test::ScreenFixture {
 protected:
  CustomizationFixture() {
    prefs().setInt("Agreement", 1);
    Start();
    // The gift that is due at the first start lies over everything; these tests start past it.
    if (engine::Object* gift = Find("Canvas/GiftPanel")) gift->SetActive(false);
    Frame();
  }

  InspectWeapon& View() { return *Find("Canvas/InspectPanel")->GetComponent<InspectWeapon>(); }
  WeaponCustomization::WeaponCustomizationSystem& List() {
    return *Find("Canvas/CustomizationPanel")
                ->GetComponent<WeaponCustomization::WeaponCustomizationSystem>();
  }
  engine::Object* Model() { return View()._tempModel.get(); }
  engine::Camera& ViewCamera() { return *View().setCustomElement->camera; }

  static const Weapon& First(const std::function<bool(const Weapon&)>& wanted) {
    for (const Weapon& w : DataBaseHandler::WeaponDatabase().weapons) {
      if (wanted(w)) return w;
    }
    throw std::logic_error("the catalogue has no such weapon");
  }
  static const Weapon& WeaponOf(int id) {
    return *Catalogue::FindWeaponById(DataBaseHandler::WeaponDatabase().weapons, id);
  }
  // An ordinary skin with a model: no knife, charm, sticker or fragment.
  static const Weapon& Rifle() {
    return First([](const Weapon& w) {
      return w.modelTemplate && !w.isKnife && !w.isCharm && !w.isSticker && !w.isFragment &&
             w.price > 0;
    });
  }
  static const Weapon& Sticker(int nth = 0) {
    return First([nth, seen = 0](const Weapon& w) mutable {
      return w.isSticker && w.price > 0 && seen++ == nth;
    });
  }

  static int Add(const Weapon& w, ItemType type = ItemType::Weapon) {
    return testing_support::AddEntry(type, Catalogue::ItemIdText(w.id));
  }
  // Stores `count` stickers on an entry, at made-up places.
  static void StoreStickers(int storageId, int count, int stickerId) {
    CustomData& custom = Storage::AddCustom(storageId);
    for (int i = 0; i < count; ++i) {
      custom.CustomElementData.emplace_back(
          stickerId, engine::Vec3{-0.2f + 0.1f * static_cast<float>(i), 0.02f, 0});
    }
    Storage::Save();
  }
  static std::size_t StickersOn(int storageId) {
    const CustomData* c = WeaponCustomization::FindCustom(storageId);
    return c ? c->CustomElementData.size() : 0;
  }

  // The decals on the shown model, in creation order.
  std::vector<WeaponCustomization::BaseDecals*> Decals() {
    return Model() ? Model()->GetComponentsInChildren<WeaponCustomization::BaseDecals>(true)
                   : std::vector<WeaponCustomization::BaseDecals*>{};
  }
  // Where a world point shows on the screen, in canvas units.
  engine::Vec2 OnScreen(const engine::Vec3& world) {
    return engine::Vec2(ViewCamera().WorldToScreenPoint(world));
  }
  engine::Vec2 ViewCentre() {
    return eng.ui().CanvasRect(*Find("Canvas/InspectPanel/ModelView")).center();
  }

  // The customisation screen for sticker entry `sticker`, then the row of entry `weapon` chosen.
  void Customise(int sticker, int weapon) {
    panels().OpenCustomWeapon(sticker);
    Frame();
    if (WeaponCustomization::CustomItem* row = List().RowOf(weapon)) {
      row->Click();
      Frame();
      return;
    }
    FAIL() << "entry " << weapon << " is not listed in view";
  }

  // A finger down at `from`, moved to `to` over `steps` frames, and (unless `hold`) lifted there.
  void Drag(engine::Vec2 from, engine::Vec2 to, int steps = 10, bool hold = false) {
    engine::Input& input = eng.input();
    input.PointerPress(from);
    Frame();
    for (int i = 1; i <= steps; ++i) {
      input.PointerMove(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
      Frame();
    }
    if (!hold) {
      input.PointerRelease(to);
      Frame();
    }
  }
};

}  // namespace customization_test
