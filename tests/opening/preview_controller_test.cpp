// The contents preview: what each kind of container lists, in which order, with which gradient
// and which chances (each grade heading its items, the figures adding up to 100 %), and that
// hiding the screen takes the list down.
#include "opening/preview_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "opening/preview_item.h"
#include "opening_fixture.h"

namespace {

using opening_test::OpeningFixture;

testing_support::CatalogueData PreviewCatalogue() {
  testing_support::CatalogueData d = testing_support::SmallCatalogue();
  for (Weapon& w : d.weapons.weapons) {
    if (w.id == 8) {  // the nameless blade drops from the first box too
      w.boxId = "1B";
      w.rarityBoxId = "RARE";
    }
  }
  return d;
}

class PreviewTest : public OpeningFixture {
 protected:
  PreviewTest() : OpeningFixture(PreviewCatalogue()) {}
  PreviewController* preview() const { return opener->_previewController.get(); }
  std::vector<std::string> Listed() const {
    std::vector<std::string> out;
    for (const auto& view : preview()->previewItems) {
      const std::string gradient =
          view->_gradSprite->enabled() ? view->_gradSprite->sprite.path : "-";
      out.push_back(view->_weaponName->text + " @" + gradient);
    }
    return out;
  }
};

// "12.50 %" as the preview writes it.
std::string P(const std::string& number) {
  return number + "\u00a0%";
}

TEST_F(PreviewTest, EachKindListsItsContentsByGradeWithTheChancesOfTheDrawRule) {
  struct Row {
    SimulatorType kind;
    std::string id;
    std::vector<std::string> listed;
  };
  // Case 1C, case column: COMMON wins 80 rolls, RARE 15, CASE4 5. Within RARE the three skins
  // share alike and the StatTrack rifle keeps a fifth: weights 400 | 25, 5, 25 | 25 of 480.
  // Box 1B: CASE4 holds no item and restarts, leaving 70 | 12.5, 12.5 of 95 shares of five.
  // Gift: sticker column, COMMON 60 rolls shared by two gifts, RARE 35, NAME1 5.
  const Row rows[] = {
      // The StatTrack twin is listed on its skin's tile; the nameless blade shows under the
      // nameless grade only.
      {SimulatorType::Case,
       "1C",
       {"# Common " + P("83.33"), "Pistol | Dust @Rarity/grad_COMMON " + P("83.33"),
        "# Rare " + P("6.25"),
        "Rifle | Storm @Rarity/grad_RARE " + P("5.21") + " + StatTrack " + P("1.04"),
        "# Covert " + P("5.21"), "Knife | Fang @Rarity/grad_CASE4 " + P("5.21"),
        "# Nameless " + P("5.21"), "Blade | Echo @Rarity/grad_NAME1 " + P("5.21")}},
      // In a box the nameless blade is listed under its box grade.
      {SimulatorType::Box,
       "1B",
       {"# Common " + P("73.68"), "Pistol | Dust @Rarity/grad_COMMON " + P("73.68"),
        "# Rare " + P("26.32"), "Charm | Bell @Rarity/grad_RARE " + P("13.16"),
        "Blade | Echo @Rarity/grad_RARE " + P("13.16")}},
      {SimulatorType::Fragment,
       "799",
       {"# Rare " + P("100.00"), "Crafted | 799 @Rarity/grad_RARE " + P("100.00")}},
      {SimulatorType::Fragment,
       "803",
       {"# Nameless " + P("100.00"), "Crafted | 803 @Rarity/grad_NAME1 " + P("100.00")}},
      // A gift lists every gift content in catalogue order, a head for each run of one grade.
      {SimulatorType::Gift,
       "",
       {"# Common " + P("30.00"), "Pistol Gift @Rarity/grad_COMMON " + P("30.00"),
        "# Rare " + P("35.00"), "Case Gift @Rarity/grad_RARE " + P("35.00"),
        "# Nameless " + P("5.00"), "Fragment Gift @Rarity/grad_NAME1 " + P("5.00"),
        "# Common " + P("30.00"), "Gift Gift @Rarity/grad_COMMON " + P("30.00")}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.id);
    panels->OpenCasePanel(row.kind, row.id, {});
    Frames(1);
    // The content's children in order: grade heads and item views.
    std::vector<std::string> listed;
    for (int i = 0; i < preview()->_content->childCount(); ++i) {
      const PreviewItem* view = preview()->_content->GetChild(i)->GetComponent<PreviewItem>();
      ASSERT_TRUE(view);
      const bool head = view->gameObject().name == "previewGrade";
      const std::string gradient =
          view->_gradSprite->enabled() ? view->_gradSprite->sprite.path : "-";
      std::string statTrack;
      if (view->_statTrackRow->activeSelf())
        statTrack = " + StatTrack " + view->_statTrackChance->text;
      listed.push_back(head ? "# " + view->_weaponName->text + " " + view->_chanceText->text
                            : view->_weaponName->text + " @" + gradient + " " +
                                  view->_chanceText->text + statTrack);
    }
    EXPECT_EQ(listed, row.listed);
    EXPECT_EQ(preview()->previewItems.size() + preview()->gradeViews.size(), row.listed.size());
    panels->OpenInventoryPanel();
    Frames(1);
    EXPECT_TRUE(preview()->previewItems.empty());
    EXPECT_TRUE(preview()->gradeViews.empty());
    EXPECT_EQ(preview()->_content->childCount(), 0);
  }
}

TEST_F(PreviewTest, PicturesUseThePreviewPictureOrKeepTheirAspect) {
  panels->OpenCasePanel(SimulatorType::Case, "1C", {});
  const auto& views = preview()->previewItems;
  ASSERT_EQ(views.size(), 4u);
  EXPECT_EQ(views[0]->_weapnSprite->sprite.path, "Weapons/w1");
  EXPECT_TRUE(views[0]->_weapnSprite->preserveAspect);
  EXPECT_EQ(views[1]->_weapnSprite->sprite.path, "Weapons/w2_preview");
  EXPECT_FALSE(views[1]->_weapnSprite->preserveAspect);

  panels->OpenCasePanel(SimulatorType::Gift, "", {});
  ASSERT_EQ(views.size(), 4u);
  EXPECT_FALSE(views[0]->_weapnSprite->preserveAspect);  // a weapon content
  EXPECT_TRUE(views[1]->_weapnSprite->preserveAspect);   // a case content
}

}  // namespace
