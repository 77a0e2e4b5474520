// The win panel and the model's rotation: what a weapon or a gift content shows (name with the
// StatTrack prefix, rarity, collection, model or picture, the stat-track counter, the preview
// turn), the shared material's textures, the back button, and InspectTest's turn, drag and
// levelling.
#include "opening/win_panel_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "catalogue/data_base_handler.h"
#include "catalogue/lookups.h"
#include "customization/inspect_test.h"
#include "opening_fixture.h"
#include "platform/scene3d/material.h"
#include "platform/ui/input.h"

namespace {

using opening_test::OpeningFixture;

testing_support::CatalogueData WinCatalogue() {
  testing_support::CatalogueData d = testing_support::SmallCatalogue();
  for (Weapon& w : d.weapons.weapons) {
    if (w.id == 3) {  // the StatTrack twin of the rifle, with its own model and a normal map
      w.modelTemplate = engine::ModelRef{"Models/rifle"};
      w.normalMap = engine::TextureRef{"Textures/rifle_normal"};
    }
    if (w.id == 6) w.modelTemplate = engine::ModelRef{"Models/charm"};
  }
  d.gifts.gifts.push_back(Gift{"StatTrack Gift", "RARE", "3", ItemType::Weapon, 0, "NAM",
                               engine::PictureRef{"Gifts/st"}});
  return d;
}

class WinPanelTest : public OpeningFixture {
 protected:
  WinPanelTest() : OpeningFixture(WinCatalogue()) {}
  static const Weapon& WeaponOf(int id) {
    return *Catalogue::FindWeaponById(DataBaseHandler::WeaponDatabase().weapons, id);
  }
  static const Gift& GiftNamed(const std::string& name) {
    for (const Gift& g : DataBaseHandler::GiftDatabase().gifts) {
      if (g.giftName == name) return g;
    }
    throw std::logic_error("no gift " + name);
  }
  InspectTest* Inspect() const {
    return win->_tempModel ? win->_tempModel->GetComponent<InspectTest>() : nullptr;
  }
  float Heading() const { return win->_tempModel->transform().eulerAngles().y; }
};

TEST_F(WinPanelTest, AWeaponShowsItsNameRarityCollectionAndModel) {
  struct Row {
    int id;
    std::string name;
    std::string rarity;
    std::string rarityBg;
    bool model;
    bool statTrackShown;
    float headingAfterTurn;  // where the model rests half a second later
  };
  const Row rows[] = {
      {1, "Pistol | Dust", "Common", "Rarity/bg_COMMON", false, false, 0},
      {2, "Rifle | Storm", "Rare", "Rarity/bg_RARE", true, false, 75},
      {3, "<color=#FFAD41>STATTRACK* </color>Rifle | Storm", "Rare", "Rarity/bg_RARE", true, true,
       75},
      {6, "Charm | Bell", "Rare", "Rarity/bg_RARE", true, false, 90},  // charms keep their angle
      {8, "Blade | Echo", "Nameless", "Rarity/bg_NAME1", false, false, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    panels->OpenWinPanel(WeaponOf(row.id));
    EXPECT_EQ(panels->_currentPanel.get(), winPanel);
    EXPECT_EQ(win->_weaponText->text, row.name);
    EXPECT_EQ(win->_rarityText->text, row.rarity);
    EXPECT_EQ(win->_gradBg->sprite.path, row.rarityBg);
    EXPECT_EQ(win->_collectionText->text, "First Collection");
    EXPECT_EQ(win->_collectionImage->sprite.path, "Collections/logo_C1");
    EXPECT_EQ(win->_bgImage->sprite.path, "Collections/bg_C1");
    EXPECT_EQ(win->_weaponImage->sprite.path, WeaponOf(row.id).sprite.path);
    EXPECT_EQ(static_cast<bool>(win->_tempModel), row.model);
    EXPECT_EQ(win->_weaponImage->gameObject().activeSelf(), !row.model);
    EXPECT_EQ(win->_rotIcon->activeSelf(), row.model);
    // The title row is laid out again once the texts are in.
    EXPECT_FALSE(win->_horiz->enabled());
    Frames(31);
    EXPECT_TRUE(win->_horiz->enabled());
    if (row.model) {
      ASSERT_NE(Inspect(), nullptr);
      ASSERT_TRUE(Inspect()->statTrackObject);
      EXPECT_EQ(Inspect()->statTrackObject->activeSelf(), row.statTrackShown);
      EXPECT_NEAR(Heading(), row.headingAfterTurn, 0.01f);
    }
    panels->OpenInventoryPanel();
    Frames(1);
    // Leaving the panel takes the model with it.
    EXPECT_FALSE(win->_tempModel);
    EXPECT_EQ(win->_mainContainer->childCount(), 0);
  }
}

TEST_F(WinPanelTest, AGiftContentShowsTheGiftRecordAndAWeaponContentsModel) {
  panels->OpenWinGiftPanel(GiftNamed("Case Gift"));
  EXPECT_EQ(win->_weaponText->text, "Case Gift");
  EXPECT_EQ(win->_rarityText->text, "Rare");
  EXPECT_EQ(win->_collectionText->text, "Nameless Collection");
  EXPECT_EQ(win->_weaponImage->sprite.path, "Gifts/case");
  EXPECT_TRUE(win->_weaponImage->gameObject().activeSelf());
  EXPECT_FALSE(win->_tempModel);
  EXPECT_FALSE(win->_rotIcon->activeSelf());
  win->_backButton->Press();
  EXPECT_EQ(panels->_currentPanel.get(), inventoryPanel);

  panels->OpenWinGiftPanel(GiftNamed("StatTrack Gift"));
  EXPECT_EQ(win->_weaponText->text, "<color=#FFD700>STATTRACK* </color>StatTrack Gift");
  ASSERT_TRUE(win->_tempModel);
  EXPECT_TRUE(Inspect()->statTrackObject->activeSelf());
  EXPECT_FALSE(win->_weaponImage->gameObject().activeSelf());
  // No preview turn for a gift content: the model rests at its side view.
  EXPECT_FALSE(Inspect()->startRotTween().IsActive());
  Frames(40);
  EXPECT_NEAR(Heading(), InspectTest::INSPECTED_ANGLES.y, 0.01f);
  EXPECT_TRUE(win->_horiz->enabled());
}

TEST_F(WinPanelTest, TheSharedMaterialCarriesOnlyTheLastWeaponsTextures) {
  engine::Material& m = *win->_mainWeaponMaterial;
  panels->OpenWinPanel(WeaponOf(2));
  EXPECT_EQ(m.GetTexture("_MainTex").path, "Textures/rifle_albedo");
  EXPECT_FALSE(m.IsKeywordEnabled("_NORMALMAP"));
  m.SetTexture("_DetailNormalMap", engine::TextureRef{"Textures/stale"});
  m.SetInt("_Metallic", 1);

  panels->OpenWinPanel(WeaponOf(3));
  EXPECT_FALSE(m.HasTexture("_MainTex"));
  EXPECT_EQ(m.GetTexture("_BumpMap").path, "Textures/rifle_normal");
  EXPECT_TRUE(m.IsKeywordEnabled("_NORMALMAP"));
  EXPECT_FALSE(m.HasTexture("_DetailNormalMap"));
  EXPECT_EQ(m.GetInt("_Metallic"), 0);
  // One model at a time: the previous one went with the panel's hiding.
  Frames(1);
  EXPECT_EQ(win->_mainContainer->childCount(), 1);
}

TEST_F(WinPanelTest, TheMarketBackButtonLeadsToTheMarketItemPage) {
  engine::Object* market = engine::Object::CreateUI("MarketItemPanel", canvas);
  panels->_marketItemPanel = market;
  panels->OpenInspectPanel(WeaponOf(2));
  EXPECT_EQ(win->_backButton->onClick.listenerCount(), 1);
  win->_backButton->Press();
  EXPECT_EQ(panels->_currentPanel.get(), market);
  EXPECT_FALSE(winPanel->activeSelf());
}

TEST_F(WinPanelTest, InspectTestTurnsToThePreviewAngleAndADragTakesOver) {
  panels->OpenWinPanel(WeaponOf(2));
  InspectTest* inspect = Inspect();
  ASSERT_NE(inspect, nullptr);
  EXPECT_TRUE(inspect->startRotTween().IsActive());
  Frames(15);  // a quarter of a second: on the way from the side view to the preview angle
  EXPECT_GT(Heading(), 75.5f);
  EXPECT_LT(Heading(), 89.5f);
  Frames(16);
  EXPECT_NEAR(Heading(), 75.0f, 0.01f);

  // A drag turns the model with the finger and cancels a running turn.
  inspect->SetPreviewRotation();
  engine::Input& input = eng.input();
  input.PointerPress({540, 1000});
  Frames(1);
  input.PointerMove({440, 1100});  // "Mouse X" -5, "Mouse Y" +5
  Frames(1);
  EXPECT_FALSE(inspect->startRotTween().IsActive());
  const engine::Vec3 dragged = win->_tempModel->transform().eulerAngles();
  EXPECT_NEAR(engine::DeltaAngle(dragged.z, 0.0f), 0.0f, 0.01f);   // never any roll
  EXPECT_GT(std::abs(engine::DeltaAngle(dragged.x, 0.0f)), 1.0f);  // tilted
  const float heading = dragged.y;
  input.PointerRelease({440, 1100});
  Frames(120);
  // Released, the tilt eases back to level and the heading stays.
  const engine::Vec3 rested = win->_tempModel->transform().eulerAngles();
  EXPECT_NEAR(engine::DeltaAngle(rested.x, 0.0f), 0.0f, 0.5f);
  EXPECT_NEAR(engine::DeltaAngle(rested.y, heading), 0.0f, 0.5f);
}

TEST_F(WinPanelTest, TheInspectionAnglesSetAtOnceAndTheBaseAngleHoldsStill) {
  panels->OpenWinPanel(WeaponOf(2));
  Frames(31);  // past the preview turn
  InspectTest* inspect = Inspect();
  inspect->SetInspectedRotation();
  EXPECT_NEAR(Heading(), 90.0f, 0.01f);
  inspect->SetBaseRotation();
  EXPECT_FALSE(inspect->enabled());
  eng.input().PointerPress({540, 1000});
  Frames(1);
  eng.input().PointerMove({300, 1000});
  Frames(1);
  EXPECT_NEAR(Heading(), 90.0f, 0.01f);
}

}  // namespace
