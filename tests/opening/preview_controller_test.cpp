// The contents preview: what each kind of container lists, in which order and with which
// gradient, and that hiding the screen takes the list down.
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

TEST_F(PreviewTest, EachKindListsItsContentsByGradeFromCommonToRare) {
  struct Row {
    SimulatorType kind;
    std::string id;
    std::vector<std::string> listed;
  };
  const Row rows[] = {
      // The StatTrack twin is left out; the nameless blade shows under the nameless grade only.
      {SimulatorType::Case,
       "1C",
       {"Pistol | Dust @Rarity/grad_COMMON", "Rifle | Storm @Rarity/grad_RARE",
        "Knife | Fang @Rarity/grad_CASE4", "Blade | Echo @Rarity/grad_NAME1"}},
      // In a box the nameless blade is listed under its box grade.
      {SimulatorType::Box,
       "1B",
       {"Pistol | Dust @Rarity/grad_COMMON", "Charm | Bell @Rarity/grad_RARE",
        "Blade | Echo @Rarity/grad_RARE"}},
      {SimulatorType::Fragment, "799", {"Crafted | 799 @Rarity/grad_RARE"}},
      {SimulatorType::Fragment, "803", {"Crafted | 803 @Rarity/grad_NAME1"}},
      // A gift lists every gift content, whatever its grade.
      {SimulatorType::Gift,
       "",
       {"Pistol Gift @Rarity/grad_COMMON", "Case Gift @Rarity/grad_RARE",
        "Fragment Gift @Rarity/grad_NAME1", "Gift Gift @Rarity/grad_COMMON"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.id);
    panels->OpenCasePanel(row.kind, row.id, {});
    Frames(1);
    EXPECT_EQ(Listed(), row.listed);
    // The views are the content's children, in list order.
    ASSERT_EQ(preview()->_content->childCount(), static_cast<int>(row.listed.size()));
    for (std::size_t i = 0; i < preview()->previewItems.size(); ++i) {
      EXPECT_EQ(preview()->_content->GetChild(static_cast<int>(i)),
                &preview()->previewItems[i]->gameObject());
    }
    panels->OpenInventoryPanel();
    Frames(1);
    EXPECT_TRUE(preview()->previewItems.empty());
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
