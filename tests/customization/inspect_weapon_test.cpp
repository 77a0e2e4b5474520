// The inspection view: what it shows of a weapon, the shared skin material, the relayout wait, the
// model going whenever the view hides, both modes under a finger, and every caller reaching it.
#include "customization/inspect_weapon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "customization_fixture.h"
#include "inventory/item.h"
#include "platform/scene3d/material.h"

namespace {

using customization_test::CustomizationFixture;

// Opens the view through the panel manager, as the game does, and reads the model's pose in
// degrees. The pose helpers dereference the model, so a test may call them only while one is
// shown.
class InspectWeaponTest : public CustomizationFixture {
 protected:
  // The default id of -1 opens a bare catalogue record with no storage entry behind it. The frame
  // lets the view settle before a test reads it.
  void Inspect(const Weapon& w, int storageId = -1) {
    panels().OpenInspectWeapon(w, storageId);
    Frame();
  }
  // This is the raw y angle, which can wrap at 360, so a comparison of two headings should go
  // through DeltaAngle.
  float Heading() { return Model()->transform().eulerAngles().y; }
  // Folded to the short way round from level: an x angle of 350 counts as 10 degrees of tilt, not
  // 350.
  float Tilt() { return engine::DeltaAngle(Model()->transform().eulerAngles().x, 0.0f); }
};

TEST_F(InspectWeaponTest, ShowsNameRarityCollectionAndTheStatTrackCounter) {
  struct Row {
    const char* what;
    std::function<bool(const Weapon&)> wanted;
  };
  // The first row may pick a weapon that is nameless too. The checks below therefore branch on the
  // record's own flags and not on the row.
  const Row rows[] = {
      {"stat-track", [](const Weapon& w) { return w.isStatTrack && w.modelTemplate; }},
      {"plain", [](const Weapon& w) { return !w.isStatTrack && !w.isNameless && w.modelTemplate; }},
      {"nameless", [](const Weapon& w) { return w.isNameless && w.modelTemplate; }},
  };
  const auto& rarities = DataBaseHandler::RarityDatabase().rarities;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const Weapon& w = First(row.wanted);
    Inspect(w);
    InspectWeapon& v = View();
    EXPECT_EQ(v._weaponText->text,
              w.isStatTrack ? std::string(InspectWeapon::STAT_TRACK_PREFIX) + w.weaponName
                            : w.weaponName);
    const Rarity* grade = w.isNameless ? Catalogue::FindNamelessRarity(rarities)
                                       : Catalogue::FindRarityOfWeapon(rarities, w);
    ASSERT_NE(grade, nullptr);
    // The expected grade comes from a catalogue lookup, so its id is checked separately to catch
    // that lookup returning an ordinary rarity.
    if (w.isNameless) {
      EXPECT_NE(grade->chanceId.find("NAME1"), std::string::npos);
    }
    EXPECT_EQ(v._rarityText->text, grade->chanceName);
    EXPECT_EQ(v._gradBg->sprite, grade->bgSprite);
    const Collection* collection = Catalogue::FindCollection(
        DataBaseHandler::CollectionDatabase().collections, w.collectionId);
    ASSERT_NE(collection, nullptr);
    EXPECT_EQ(v._collectionText->text, collection->collectionName);
    EXPECT_EQ(v._bgImage->sprite, collection->collectionBgSprite);
    ASSERT_NE(Model(), nullptr);
    EXPECT_EQ(Model()->GetComponent<InspectTest>()->statTrackObject->activeSelf(), w.isStatTrack);
    v.Close();
    Frame();
  }
}

TEST_F(InspectWeaponTest, TheSharedMaterialCarriesOnlyTheOpenedSkinsTextures) {
  // A copy, so that setting the detail normal below leaves the catalogue record untouched.
  Weapon withNormal = First([](const Weapon& w) { return w.normalMap && w.modelTemplate; });
  withNormal.detailNormal = withNormal.normalMap;  // never applied
  Inspect(withNormal);
  // The reference is kept across Close and the second opening, because what the first skin leaves
  // behind in this one material is the point of the test.
  engine::Material& m = *View()._mainWeaponMaterial;
  EXPECT_TRUE(m.IsKeywordEnabled("_NORMALMAP"));
  EXPECT_EQ(m.GetTexture("_BumpMap"), withNormal.normalMap);
  EXPECT_EQ(m.GetTexture("_MainTex"), withNormal.albedo);
  EXPECT_TRUE(m.GetTexture("_DetailNormalMap").empty());
  View().Close();

  const Weapon& without = First([](const Weapon& w) { return !w.normalMap && w.modelTemplate; });
  Inspect(without);
  // The second skin has no normal map, so opening it must actively clear the keyword and the
  // texture; merely skipping them would show the first skin's bumps.
  EXPECT_FALSE(m.IsKeywordEnabled("_NORMALMAP"));
  EXPECT_TRUE(m.GetTexture("_BumpMap").empty());
  EXPECT_EQ(m.GetTexture("_MainTex"), without.albedo);
  EXPECT_EQ(m.GetInt("_Metallic"), 0);
}

TEST_F(InspectWeaponTest, TheTitleRowIsLaidOutAgainAfterTwoHundredMilliseconds) {
  // Opened without the Inspect helper, whose extra frame would use up part of the wait. The checks
  // then fall at 0.15 s and 0.25 s, either side of 0.2 s.
  panels().OpenInspectWeapon(Rifle(), -1);
  EXPECT_FALSE(View()._horiz->enabled());
  Run(0.15);
  EXPECT_FALSE(View()._horiz->enabled());
  Run(0.1);
  EXPECT_TRUE(View()._horiz->enabled());
}

TEST_F(InspectWeaponTest, TheModelGoesWheneverTheViewIsHidden) {
  // Two hides go through code that knows the view; the other two only deactivate the panel or its
  // ancestor, so the cleanup cannot depend on Close being called.
  const std::function<void()> hides[] = {
      [&] { View().Close(); },
      [&] { panels().CloseInspectWeapon(); },
      [&] { Find("Canvas/InspectPanel")->SetActive(false); },
      [&] { Find("Canvas")->SetActive(false); },
  };
  const int sticker = Add(Sticker());
  const int rifle = Add(Rifle());
  for (const auto& hide : hides) {
    // Keeps the rows independent of their order, since one of them leaves the whole canvas off.
    Find("Canvas")->SetActive(true);
    Customise(sticker, rifle);
    // The reference turns false once the object is destroyed, where a raw pointer would dangle.
    engine::Ref<engine::Object> model = Model();
    ASSERT_TRUE(model);
    // Without this the last check could pass on a raycaster that had never been switched off.
    ASSERT_FALSE(List().graphicRaycaster->enabled());
    hide();
    Frame();
    EXPECT_FALSE(model);
    EXPECT_FALSE(View()._tempModel);
    EXPECT_EQ(View()._mainContainer->childCount(), 0);
    // However the view went, the list behind it takes touches again.
    EXPECT_TRUE(List().graphicRaycaster->enabled());
    panels().CloseCustomWeapon();
  }
}

TEST_F(InspectWeaponTest, AWeaponWithoutAModelShowsOnlyItsTexts) {
  Weapon flat = Rifle();
  flat.modelTemplate = {};
  flat.weaponName = "Flat | Test";
  // OpenPanel is called directly with an altered copy of the record, so the test activates the
  // view itself first.
  View().gameObject().SetActive(true);
  View().OpenPanel(flat, -1, -1);
  Frame();
  EXPECT_EQ(Model(), nullptr);
  EXPECT_EQ(View()._weaponText->text, "Flat | Test");
  EXPECT_EQ(View()._mainContainer->childCount(), 0);
}

TEST_F(InspectWeaponTest, InspectionModeTurnsWithTheFingerAndLevelsOnRelease) {
  // A real entry is passed, yet Apply stays hidden: a storage id alone does not bring on customise
  // mode.
  Inspect(Rifle(), Add(Rifle()));
  EXPECT_FALSE(Shown("Canvas/InspectPanel/ApplyButton"));
  EXPECT_NEAR(Heading(), 90.0f, 0.01f);
  const engine::Vec2 c = ViewCentre();
  // The finger stays down so that the tilt can be read before the release levels it.
  Drag(c, c + engine::Vec2{-200, 150}, 10, true);
  const float heading = Heading();
  EXPECT_GT(std::abs(engine::DeltaAngle(heading, 90.0f)), 20.0f);
  EXPECT_GT(std::abs(Tilt()), 2.0f);
  eng.input().PointerRelease(c + engine::Vec2{-200, 150});
  // Three seconds give the levelling time to finish. Only the tilt returns to zero; the heading
  // stays where the finger left it.
  Run(3.0);
  EXPECT_NEAR(Tilt(), 0.0f, 0.5f);
  EXPECT_NEAR(engine::DeltaAngle(Heading(), heading), 0.0f, 0.5f);
}

TEST_F(InspectWeaponTest, CustomiseModeHoldsTheModelStillAndShowsApply) {
  const int sticker = Add(Sticker());
  const int rifle = Add(Rifle());
  Customise(sticker, rifle);
  EXPECT_TRUE(Shown("Canvas/InspectPanel/ApplyButton"));
  EXPECT_FALSE(Model()->GetComponent<InspectTest>()->enabled());
  const engine::Quat before = Model()->transform().rotation();
  const engine::Vec2 c = ViewCentre();
  Drag(c + engine::Vec2{0, -300}, c + engine::Vec2{-300, -100});
  Run(1.0);
  const engine::Quat after = Model()->transform().rotation();
  // A quaternion and its negative are the same rotation, so the absolute dot product is compared;
  // 1 means the model has not turned.
  EXPECT_NEAR(std::abs(glm::dot(before, after)), 1.0f, 1e-6f);
}

TEST_F(InspectWeaponTest, ThePresentsWeaponShowsWithoutStickers) {
  const Weapon& rifle = Rifle();
  // A record of storage id -1 can only come from outside; the present must not show it.
  StoreStickers(-1, 2, Sticker().id);
  // A plain lookup by id would now find the two stickers stored under -1, so the view has to treat
  // -1 as having no entry.
  Inspect(rifle, -1);
  EXPECT_TRUE(Shown("Canvas/InspectPanel"));
  ASSERT_NE(Model(), nullptr);
  EXPECT_TRUE(Decals().empty());
  EXPECT_FALSE(Shown("Canvas/InspectPanel/ApplyButton"));
  EXPECT_EQ(View()._weaponStorageId, -1);
}

TEST_F(InspectWeaponTest, TheInventorysInspectButtonOpensTheEntryWithItsStickers) {
  const int rifle = Add(Rifle());
  StoreStickers(rifle, 2, Sticker().id);
  panels().OpenInventoryPanel();
  Frame(2);
  Inventory::Item* tile = nullptr;
  // The tile is found by its storage id, as several entries could share one weapon record.
  for (Inventory::Item* item :
       Find("Canvas/InventoryPanel")->GetComponentsInChildren<Inventory::Item>()) {
    if (item->StorageId() == rifle) tile = item;
  }
  ASSERT_NE(tile, nullptr);
  testing_support::TapCentre(eng, tile->gameObject());
  TapText("INSPECT");
  EXPECT_TRUE(Shown("Canvas/InspectPanel"));
  EXPECT_EQ(View()._weaponStorageId, rifle);
  // Both stored stickers must arrive as decals, which shows that the button passed on the entry
  // and not just its weapon.
  EXPECT_EQ(Decals().size(), 2u);
  // Back leaves the inventory as it was.
  TapText("Back");
  EXPECT_FALSE(Shown("Canvas/InspectPanel"));
  EXPECT_EQ(panels()._currentPanel.get(), Find("Canvas/InventoryPanel"));
}

}  // namespace
