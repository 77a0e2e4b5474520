// The reward-track panel built by its real builder: rows with ticks and locks from the stars and
// the gold pass, the level and progress display with its grant step, the preview of each kind of
// reward from a tap on it, and the gold-pass unlock.
#include "battlepass/reward_generator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battlepass/battle_pass_core.h"
#include "battlepass/but_gold_pass.h"
#include "battlepass/preview_next_reward.h"
#include "battlepass/progress_widget.h"
#include "battlepass/reward_item.h"
#include "battlepass/reward_track_layout.h"
#include "catalogue_fixture.h"
#include "game_fixture.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/prefs/prefs_store.h"
#include "platform/ui/input.h"
#include "platform/ui/ui_system.h"
#include "reward_track_fixture.h"
#include "shell/language_contoller.h"
#include "shell/layout_kit.h"
#include "shop/rewarded_ads.h"
#include "state/storage.h"
#include "test_engine.h"

namespace {

class RewardPanelTest : public testing_support::GameFixture {
 protected:
  RewardPanelTest() : GameFixture(reward_track_test::TrackCatalogue()) {
    StartPlayer({.gold = 0.0f, .agreed = false});
  }

  // Builds the panel hidden, then shows it with the stars and gold pass as they stand.
  void Build(int stars, bool goldPass) {
    BattlePassCore::SetCountOfStars(stars);
    if (goldPass) eng.prefs().setInt("VIZEREDEZ_GoldPass", 1);
    {
      engine::BuildScope scope(eng.scene());
      AddCanvas();
      panel = LayoutKit::ScreenPanel("BattlePassPanel", canvas,
                                     {"Battle pass", "Боевой пропуск", "Бойова перепустка"}, false);
      panel->SetActive(false);
      RewardTrackLayout::BuildBattlePassPanel(panel);
      generator = panel->GetComponent<RewardGenerator>();
    }
    Frames(1);
    Reopen();
  }
  void Reopen() {
    panel->SetActive(false);
    Frames(1);
    panel->SetActive(true);
    Frames(2);
  }
  // Lets the press and the release take a frame each, and two frames after for the rebuild.
  void Tap(const engine::Object& o) {
    Frames(1);
    const engine::Vec2 p = eng.ui().CanvasRect(o).center();
    eng.input().PointerPress(p);
    Frames(1);
    eng.input().PointerRelease(p);
    Frames(2);
  }

  std::vector<RewardItem*> Rows() const {
    std::vector<RewardItem*> out;
    for (const engine::Ref<RewardItem>& row : generator->_rewardItems) {
      if (row) out.push_back(row.get());
    }
    return out;
  }
  // The names on the preview entries in row order.
  std::vector<std::string> PreviewNames() const {
    std::vector<std::string> out;
    for (const engine::Ref<PreviewItemBattlePass>& entry : generator->_previewItems) {
      if (entry && !entry->gameObject().destroying()) out.push_back(entry->_weaponName->text);
    }
    return out;
  }
  static bool Shown(const engine::Ref<engine::Object>& o) { return o && o->activeSelf(); }

  engine::Object* panel = nullptr;
  RewardGenerator* generator = nullptr;
};

TEST_F(RewardPanelTest, RowsTickReachedLevelsAndLockTheGoldTrack) {
  for (const bool gold : {false, true}) {
    SCOPED_TRACE(gold ? "gold pass" : "locked");
    eng.scene().Clear();
    eng.prefs().remove("VIZEREDEZ_GoldPass");
    Build(23, gold);  // level 3 of 4
    const std::vector<RewardItem*> rows = Rows();
    ASSERT_EQ(rows.size(), 4u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
      SCOPED_TRACE("row " + std::to_string(i + 1));
      EXPECT_EQ(rows[i]->_levelText->text, std::to_string(i + 1));
      EXPECT_EQ(Shown(rows[i]->_freePassCheck), i < 3);
      EXPECT_EQ(Shown(rows[i]->_goldPassCheck), gold && i < 3);
      EXPECT_EQ(Shown(rows[i]->_goldPassLock), !gold);
    }
    // Level 4 has no free picture: its picture is hidden.
    EXPECT_TRUE(rows[0]->_freePass->gameObject().activeSelf());
    EXPECT_FALSE(rows[3]->_freePass->gameObject().activeSelf());
    EXPECT_EQ(Shown(generator->_lockGoldObject), !gold);
  }
}

TEST_F(RewardPanelTest, ProgressShowsStarsIntoTheLevelAndGrantsReachedRewards) {
  Build(23, false);
  const ProgressWidget* widget = panel->GetComponentInChildren<ProgressWidget>();
  ASSERT_NE(widget, nullptr);
  EXPECT_EQ(widget->_levelText->text, "3");
  EXPECT_EQ(widget->_progressText->text, "23|30");
  EXPECT_NEAR(widget->_fillImage->fillAmount, 0.3f, 1e-6f);
  // Levels 1 to 3 on the free track: a random case, the battle case's weapon, 100 gold.
  EXPECT_EQ(Storage::GetStorage().storageItems.size(), 2u);
  EXPECT_EQ(Storage::Gold(), 100.0f);
}

TEST_F(RewardPanelTest, TheNextRewardsShowTheFollowingTwoLevels) {
  struct Case {
    int stars;
    bool gold;
    const char* first;  // level shown first, then its free and gold pictures ("" hidden)
    const char* firstFree;
    const char* firstGold;
    const char* second;
    const char* secondFree;
    const char* secondGold;
  };
  const Case cases[] = {
      {3, false, "2", "Rewards/bc", "", "3", "", ""},
      {13, false, "3", "", "", "4", "", "Rewards/box"},
      // Level 3: levels 4 and 5 follow; the track ends at 4, so level 5 shows nothing.
      {23, false, "4", "", "Rewards/box", "5", "", ""},
      {23, true, "4", "", "Rewards/box", "5", "", ""},
  };
  auto picture = [](const engine::Ref<engine::Image>& image) {
    return image && image->gameObject().activeSelf() ? image->sprite.path : std::string();
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.stars) + (c.gold ? " gold" : ""));
    eng.scene().Clear();
    eng.prefs().remove("VIZEREDEZ_GoldPass");
    Build(c.stars, c.gold);
    const PreviewNextReward* next = panel->GetComponentInChildren<PreviewNextReward>();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->_levelFreePassFirst->text, c.first);
    EXPECT_EQ(next->_levelGoldPassFirst->text, c.first);
    EXPECT_EQ(next->_levelFreePassSecond->text, c.second);
    EXPECT_EQ(next->_levelGoldPassSecond->text, c.second);
    EXPECT_EQ(picture(next->_freePassPreviewFirst), c.firstFree);
    EXPECT_EQ(picture(next->_goldPassPreviewFirst), c.firstGold);
    EXPECT_EQ(picture(next->_freePassPreviewSecond), c.secondFree);
    EXPECT_EQ(picture(next->_goldPassPreviewSecond), c.secondGold);
    EXPECT_EQ(Shown(next->_firstLock), !c.gold);
    EXPECT_EQ(Shown(next->_secondLock), !c.gold);
    EXPECT_EQ(next->_passPreview->sprite.path == next->_goldPass.path, c.gold);
  }
}

TEST_F(RewardPanelTest, ShowingTheTrackPreviewsTheFirstGoldReward) {
  Build(0, false);
  // Level 1's gold reward is 500 gold.
  EXPECT_EQ(generator->_inspectName->text, "Coins 500");
  EXPECT_EQ(generator->_collectionName->text, "Basic Tarnhold Currency");
  EXPECT_FALSE(generator->_rarityName->gameObject().activeSelf());
  EXPECT_FALSE(Shown(generator->_previewSet));
  EXPECT_EQ(generator->_collectionLogo->sprite.path, "UI/Icons/gold");
}

TEST_F(RewardPanelTest, TappingARewardPreviewsWhatItGives) {
  Build(0, false);
  const std::vector<RewardItem*> rows = Rows();
  ASSERT_EQ(rows.size(), 4u);
  struct Row {
    const char* what;
    const engine::Button* button;
    std::vector<std::string> entries;
    std::string inspectName;
    std::string collectionName;
  };
  const std::vector<Row> cases = {
      // A random case: every case of the main list, the first one large.
      {"random case",
       rows[0]->_freeButton.get(),
       {"First Case", "Fragment Case"},
       "First Case",
       "First Collection"},
      // The battle case's weapons without their StatTrack variants.
      {"battle case",
       rows[1]->_freeButton.get(),
       {"Smg | Ember"},
       "Smg | Ember",
       "First Collection"},
      // A locked gold reward can still be looked at: case 1C's weapons.
      {"case",
       rows[1]->_goldButton.get(),
       {"Pistol | Dust", "Rifle | Storm", "Knife | Fang", "Blade | Echo"},
       "Pistol | Dust",
       "First Collection"},
      // A battle box's weapons.
      {"battle box",
       rows[2]->_goldButton.get(),
       {"Smg | Ember"},
       "Smg | Ember",
       "First Collection"},
  };
  for (const Row& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(c.button, nullptr);
    // The third row lies below the visible part of the list: scrolled up to it first.
    if (std::string(c.what) == "battle box") {
      generator->_content->rectTransform()->anchoredPosition.y =
          2 * (RewardTrackLayout::ROW_HEIGHT + RewardTrackLayout::ROW_SPACING);
    }
    Tap(c.button->gameObject());
    EXPECT_EQ(PreviewNames(), c.entries);
    EXPECT_TRUE(Shown(generator->_previewSet));
    EXPECT_EQ(generator->_inspectName->text, c.inspectName);
    EXPECT_EQ(generator->_collectionName->text, c.collectionName);
    // The row is laid out again once the frame is over.
    EXPECT_TRUE(generator->_horiz->enabled());
  }
  // Level 4's random box is below the fold of the list: preview it directly.
  generator->SetPreview(RewardBattleType::RandomBox, "1", {});
  EXPECT_EQ(PreviewNames(), (std::vector<std::string>{"First Box", "Sticker Box"}));
  EXPECT_EQ(generator->_inspectName->text, "First Box");
}

TEST_F(RewardPanelTest, TappingAPreviewEntryShowsThatItemWithItsGrade) {
  Build(0, false);
  Tap(Rows()[1]->_goldButton->gameObject());  // case 1C's weapons
  ASSERT_GE(generator->_previewItems.size(), 2u);
  Tap(generator->_previewItems[1]->gameObject());  // Rifle | Storm, which has a model
  EXPECT_EQ(generator->_inspectName->text, "Rifle | Storm");
  EXPECT_TRUE(generator->_rarityName->gameObject().activeSelf());
  EXPECT_EQ(generator->_rarityName->text, "Rare");
  ASSERT_TRUE(generator->_prevModel);
  EXPECT_FALSE(generator->_inspectImage->gameObject().activeSelf());

  // Back to a flat item: the model goes and the picture returns.
  Tap(generator->_previewItems[0]->gameObject());
  EXPECT_EQ(generator->_inspectName->text, "Pistol | Dust");
  EXPECT_FALSE(generator->_prevModel);
  EXPECT_TRUE(generator->_inspectImage->gameObject().activeSelf());
}

TEST_F(RewardPanelTest, GoldPassButtonAsksForAnAdvertAndTheUnlockOpensTheTrack) {
  Build(23, false);
  ButGoldPass* button = panel->GetComponentInChildren<ButGoldPass>();
  ASSERT_NE(button, nullptr);
  Tap(button->gameObject());
  // No advert is loaded: the press only asks for one and the pass stays locked.
  EXPECT_FALSE(BattlePassCore::IsGoldPassBought());
  ASSERT_TRUE(RewardedAds::onReward);

  // The advert pays out.
  RewardedAds::onReward();
  EXPECT_TRUE(BattlePassCore::IsGoldPassBought());
  const float gold = Storage::Gold();
  Reopen();
  EXPECT_FALSE(Shown(generator->_lockGoldObject));
  EXPECT_TRUE(Shown(Rows()[0]->_goldPassCheck));
  // The grant step of the new showing paid the reached gold rewards (level 1: 500 gold).
  EXPECT_EQ(Storage::Gold(), gold + 500.0f);
}

}  // namespace
