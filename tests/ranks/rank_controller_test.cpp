// The rank screen and its marker: where the points put the player on the track (current segment,
// progress, arrow, header, the stored rank index and the track's position), the rewards of
// reached ranks given once each and one at a time, the reward panel's texts and count badge, the
// opened-containers line in each language, and the waiting-reward marker.
#include "ranks/rank_controller.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "catalogue_fixture.h"
#include "finger.h"
#include "game_fixture.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/prefs/prefs_store.h"
#include "platform/ui/button.h"
#include "ranks/fragment.h"
#include "ranks/rank_layout.h"
#include "ranks/rank_notification.h"
#include "shell/language_contoller.h"
#include "shell/layout_kit.h"
#include "state/storage.h"
#include "test_engine.h"

namespace {

using testing_support::CatalogueData;
using testing_support::CatalogueFixture;

Rank R(std::string name, int points, int reward, RewardRankType type) {
  Rank r;
  r.rankId = name;
  r.rankName = std::move(name);
  r.points = points;
  r.reward = reward;
  r.type = type;
  r.sprite = engine::PictureRef{"Ranks/" + r.rankName};
  r.gradSprite = engine::PictureRef{"Ranks/grad_" + r.rankName};
  return r;
}

// The real rank screen filling a profile-like panel, and a marker on a tab of another panel that
// stays shown, on a catalogue whose ranks the test may choose. The shared small catalogue's ranks
// are Private 10 (100 gold), Corporal 50 (2 gifts), Sergeant 100 (weapon 4, "Knife | Fang") and
// Major 200 (1 random case).
class RankTest : public testing_support::GameFixture {
 protected:
  void Start(const CatalogueData& data = testing_support::SmallCatalogue()) {
    UseCatalogue(data);
    StartPlayer({.agreed = false});  // the starting gift taken: the inventory starts empty
    {
      engine::BuildScope scope(eng.scene());
      AddCanvas();
      profile = LayoutKit::Place("Profile", canvas, {0.5f, 0.5f}, {0, 0}, {1016, 1012});
      const std::shared_ptr<const RankDatabase> ranks = RankLayout::LoadRankDatabase();
      controller = RankLayout::BuildRankPanel(profile, ranks)->GetComponent<RankController>();
      profile->SetActive(false);
      tab = LayoutKit::Place("Tab", canvas, {0.0f, 0.0f}, {0, 0}, {216, 200});
      notification =
          RankLayout::BuildRankNotification(tab, ranks)->GetComponent<RankNotification>();
      tab->SetActive(false);
    }
    Frames(1);
  }
  void SetPoints(int points) { Storage::AddPoints(points - Storage::Points()); }
  void Show() {
    profile->SetActive(true);
    Frames(1);
  }
  void Hide() {
    profile->SetActive(false);
    Frames(1);
  }
  std::vector<Fragment*> Segments() const {
    std::vector<Fragment*> out;
    for (engine::Object* child : controller->_content->children()) {
      if (!child->destroying()) out.push_back(child->GetComponent<Fragment>());
    }
    return out;
  }
  bool PrizeShown() const { return controller->_prizePanel->activeSelf(); }
  void TapTake() { testing_support::TapCentre(eng, *controller->_prizePanel->Find("Dialog/Take")); }
  int Entries(ItemType type) const {
    int n = 0;
    for (const StorageItem& e : Storage::GetStorage().storageItems) n += e.itemType == type;
    return n;
  }

  engine::Object* profile = nullptr;
  engine::Object* tab = nullptr;
  RankController* controller = nullptr;
  RankNotification* notification = nullptr;
};

TEST_F(RankTest, PointsPlaceThePlayerOnTheTrack) {
  Start();
  eng.prefs().setInt("RankCurrent", 7);  // left as it is while no rank is reached
  struct Case {
    int points;
    int rankCurrent;
    int current;  // the segment showing the points and the progress; -1 for none
    std::string progress;
    float fill;
    int arrow;  // the segment carrying the arrow; -1 for none
    std::string header;
    int moved;  // segments the track has moved by
  };
  const std::vector<Case> cases = {
      {4, 7, 0, "40%", 0.4f, -1, "No rank", 0},  // below the first rank: P x 100 / 10
      {10, 0, 1, "0%", 0.2f, 0, "Private", 1},   // exactly at a rank's points: reached
      {25, 0, 1, "37%", 0.5f, 0, "Private", 1},  // 15 / 40 truncated; the bar is 25 / 50
      {75, 1, 2, "50%", 0.75f, 1, "Corporal", 2}, {100, 2, 3, "0%", 0.5f, 2, "Sergeant", 3},
      {250, 3, -1, "", 0.0f, -1, "Major", 3},  // every rank reached: the last one in view
  };
  engine::Vec2 start{0.0f, 0.0f};
  for (const Case& c : cases) {
    SCOPED_TRACE("points " + std::to_string(c.points));
    SetPoints(c.points);
    Show();
    if (start == engine::Vec2(0.0f, 0.0f)) start = controller->_startPos;
    EXPECT_NE(start, engine::Vec2(0.0f, 0.0f));
    EXPECT_EQ(controller->_startPos, start);  // recorded once, never from a moved track

    EXPECT_EQ(eng.prefs().getInt("RankCurrent", 0), c.rankCurrent);
    const std::vector<Fragment*> segments = Segments();
    ASSERT_EQ(segments.size(), 4u);
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE("segment " + std::to_string(i));
      const Fragment& s = *segments[static_cast<std::size_t>(i)];
      EXPECT_EQ(s.gameObject().name, std::to_string(i));
      const bool current = i == c.current;
      EXPECT_EQ(s._currentPoints->gameObject().activeSelf(), current);
      EXPECT_EQ(s._currentProgress->gameObject().activeSelf(), current);
      EXPECT_EQ(s._arrow->activeSelf(), i == c.arrow);
      const bool passed = c.points >= s._rank->points;
      EXPECT_EQ(s._gift->color.a, passed ? 0.3f : 1.0f);
      EXPECT_EQ(s._defaultLine->sprite.path,
                passed ? "UI/Rank/line_passed" : "UI/Rank/line_not_passed");
      EXPECT_EQ(s._noRank->activeSelf(), i == 0);
      EXPECT_EQ(s._defaultLine->gameObject().activeSelf(), i != 3);
      EXPECT_EQ(s._lastLine->gameObject().activeSelf(), i == 3);
      if (current) {
        EXPECT_EQ(s._currentPoints->text, std::to_string(c.points) + " xp");
        EXPECT_EQ(s._currentProgress->text, c.progress);
        EXPECT_FLOAT_EQ(s._progressLine->fillAmount, c.fill);
        EXPECT_FLOAT_EQ(s._progressLastLine->fillAmount, c.fill);
      }
    }
    EXPECT_EQ(controller->_rankName->text, c.header);
    EXPECT_FLOAT_EQ(controller->_content->transform().localPosition().x,
                    start.x - 300.0f * static_cast<float>(c.moved));
    Hide();
    EXPECT_TRUE(Segments().empty());
  }
}

TEST_F(RankTest, ReachedRanksGiveTheirRewardsOneAtATimeAndOnce) {
  Start();
  SetPoints(120);  // Private, Corporal and Sergeant reached at once
  const float gold = Storage::Gold();
  Show();

  struct Step {
    std::string rank;
    std::string emblem;
    std::string rewardText;
    std::string picture;
    bool badge;
    std::string count;
  };
  const std::vector<Step> steps = {
      {"Private", "Ranks/r1", "GOLD", "UI/Rewards/gold", true, "<size=28>x</size>100"},
      {"Corporal", "Ranks/r2", "GIFT", "Gifts/gift", true, "<size=28>x</size>2"},
      {"Sergeant", "Ranks/r3", "Knife | Fang", "Weapons/w4", false, ""},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.rank);
    ASSERT_TRUE(PrizeShown());
    EXPECT_EQ(controller->_rangName->text, step.rank);
    EXPECT_EQ(controller->_rangRewardImage->sprite.path, step.emblem);
    EXPECT_EQ(controller->_rewardText->text, step.rewardText);
    EXPECT_EQ(controller->_prizeImage->sprite.path, step.picture);
    EXPECT_EQ(controller->_countPanel->activeSelf(), step.badge);
    if (step.badge) {
      EXPECT_EQ(controller->_count->text, step.count);
    }
    EXPECT_TRUE(eng.prefs().has(step.rank));

    TapTake();  // closes the panel; the next reward follows a tenth of a second later
    EXPECT_FALSE(PrizeShown());
    Frames(4);
    EXPECT_FALSE(PrizeShown());
    Frames(4);
  }
  EXPECT_FALSE(PrizeShown());
  EXPECT_FALSE(eng.prefs().has("Major"));
  EXPECT_FLOAT_EQ(Storage::Gold(), gold + 100.0f);
  EXPECT_EQ(Entries(ItemType::Gift), 2);
  ASSERT_EQ(Entries(ItemType::Weapon), 1);
  EXPECT_EQ(Storage::GetStorage().storageItems.back().itemId, "4");

  // Shown again, nothing is given twice.
  const std::size_t held = Storage::GetStorage().storageItems.size();
  Hide();
  Show();
  Frames(10);
  EXPECT_FALSE(PrizeShown());
  EXPECT_EQ(Storage::GetStorage().storageItems.size(), held);
  EXPECT_FLOAT_EQ(Storage::Gold(), gold + 100.0f);
}

TEST_F(RankTest, RewardPanelByKindAndAmount) {
  CatalogueData data = testing_support::SmallCatalogue();
  data.ranks.ranks = {R("OneGift", 10, 1, RewardRankType::Gift),
                      R("ThreeGifts", 20, 3, RewardRankType::Gift),
                      R("TwoCases", 30, 2, RewardRankType::RandomCase),
                      R("NoSuchWeapon", 40, 999, RewardRankType::Weapon)};
  Start(data);
  SetPoints(40);
  struct Step {
    std::string rank;
    std::string rewardText;
    bool badge;
    std::string count;
    int gifts;  // gift and case entries held after the step
    int cases;
  };
  const std::vector<Step> steps = {
      {"OneGift", "GIFT", false, "", 1, 0},
      {"ThreeGifts", "GIFT", true, "<size=28>x</size>3", 4, 0},
      {"TwoCases", "RANDOM CASE", true, "<size=28>x</size>2", 4, 2},
      // A weapon the catalogue does not have: the panel keeps the texts it had and gives nothing,
      // but the rank counts as rewarded.
      {"NoSuchWeapon", "RANDOM CASE", false, "", 4, 2},
  };
  Show();
  for (const Step& step : steps) {
    SCOPED_TRACE(step.rank);
    ASSERT_TRUE(PrizeShown());
    EXPECT_EQ(controller->_rangName->text, step.rank);
    EXPECT_EQ(controller->_rewardText->text, step.rewardText);
    EXPECT_EQ(controller->_countPanel->activeSelf(), step.badge);
    if (step.badge) {
      EXPECT_EQ(controller->_count->text, step.count);
    }
    EXPECT_EQ(Entries(ItemType::Gift), step.gifts);
    EXPECT_EQ(Entries(ItemType::Case), step.cases);
    EXPECT_EQ(Entries(ItemType::Weapon), 0);
    EXPECT_TRUE(eng.prefs().has(step.rank));
    TapTake();
    Frames(8);
  }
  for (const StorageItem& e : Storage::GetStorage().storageItems) {
    if (e.itemType == ItemType::Case) {
      EXPECT_TRUE(e.itemId == "1C" || e.itemId == "FC") << e.itemId;
    }
  }
}

TEST_F(RankTest, ARandomCaseFromAnEmptyCaseListGivesNothing) {
  CatalogueData data = testing_support::SmallCatalogue();
  data.cases.cases.clear();
  data.ranks.ranks = {R("Cases", 10, 3, RewardRankType::RandomCase)};
  Start(data);
  SetPoints(10);
  Show();
  EXPECT_TRUE(PrizeShown());
  EXPECT_EQ(controller->_rewardText->text, "RANDOM CASE");
  EXPECT_TRUE(Storage::GetStorage().storageItems.empty());
  EXPECT_TRUE(eng.prefs().has("Cases"));
}

TEST_F(RankTest, OpenedContainersLineInEachLanguage) {
  Start();
  Storage::AddCountCases(12);
  const std::vector<std::pair<SystemLanguage, std::string>> cases = {
      {SystemLanguage::English, "<alpha=#60>Total cases opened         <alpha=#FF>12"},
      {SystemLanguage::Russian, "<alpha=#60>Открыто всего кейсов        <alpha=#FF>12"},
      {SystemLanguage::Ukrainian, "<alpha=#60>Відкрито всього кейсів        <alpha=#FF>12"},
  };
  for (const auto& [language, text] : cases) {
    SCOPED_TRACE(text);
    LanguageContoller::ChangeLanguage(language);
    Show();
    EXPECT_EQ(controller->_casesCount->text, text);
    Hide();
  }
}

TEST_F(RankTest, TheMarkerShowsWhileARewardWaits) {
  Start();
  const auto marker = [&] {
    tab->SetActive(true);
    Frames(1);
    const bool shown = notification->_notification->activeSelf();
    tab->SetActive(false);
    Frames(1);
    EXPECT_FALSE(notification->_notification->activeSelf());  // hidden with its place
    return shown;
  };
  SetPoints(5);
  EXPECT_FALSE(marker());
  SetPoints(60);  // Private and Corporal waiting
  EXPECT_TRUE(marker());
  EXPECT_FALSE(eng.prefs().has("Private"));  // the marker gives nothing

  Show();  // gives Private
  EXPECT_TRUE(marker());
  TapTake();
  Frames(8);  // gives Corporal
  EXPECT_FALSE(marker());
}

// The reward kinds, the empty rank name and the points read in the game's language.
TEST_F(RankTest, RewardKindsNoRankAndPointsFollowTheLanguage) {
  struct Case {
    SystemLanguage language;
    const char* gift;
    const char* gold;
    const char* cases;
    const char* noRank;
    const char* points;
  };
  const Case cases[] = {
      {SystemLanguage::English, "GIFT", "GOLD", "RANDOM CASE", "No rank", "0 xp"},
      {SystemLanguage::Russian, "ПОДАРОК", "ЗОЛОТО", "СЛУЧАЙНЫЙ КЕЙС", "Без звания", "0 опыта"},
      {SystemLanguage::Ukrainian, "ПОДАРУНОК", "ЗОЛОТО", "ВИПАДКОВИЙ КЕЙС", "Без звання",
       "0 досвіду"},
  };
  CatalogueData data = testing_support::SmallCatalogue();
  data.ranks.ranks = {R("Gifted", 10, 1, RewardRankType::Gift),
                      R("Golden", 20, 50, RewardRankType::Gold),
                      R("Boxed", 30, 1, RewardRankType::RandomCase)};
  Start(data);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(SystemLanguageName(c.language)));
    LanguageContoller::ChangeLanguage(c.language);
    Show();
    EXPECT_EQ(controller->_rankName->text, c.noRank);
    const std::vector<Fragment*> segments = Segments();
    ASSERT_FALSE(segments.empty());
    EXPECT_EQ(segments.front()->_currentPoints->text, c.points);
    const std::vector<std::pair<int, const char*>> rewards = {
        {0, c.gift}, {1, c.gold}, {2, c.cases}};
    for (const auto& [index, text] : rewards) {
      controller->InitPrize(data.ranks.ranks[static_cast<std::size_t>(index)]);
      EXPECT_EQ(controller->_rewardText->text, text);
    }
    Hide();
  }
}

}  // namespace
