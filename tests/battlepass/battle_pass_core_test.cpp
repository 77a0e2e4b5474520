// The battle-pass core: counter keys by day of year, counting across midnight, the day's five
// daily missions by weekday with the pool wrap, the mission check paying each mission type once
// per list (keyed by type, fixed to the start day), stars and the gold-pass flag.
#include "battlepass/battle_pass_core.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "catalogue_fixture.h"
#include "platform/core/clock.h"
#include "platform/core/context.h"
#include "platform/core/log.h"
#include "platform/prefs/memory_prefs_store.h"

namespace {

using testing_support::CatalogueData;
using testing_support::CatalogueFixture;
using testing_support::SmallCatalogue;

engine::LocalDateTime Date(int y, int m, int d, int hh = 12, int mm = 0, int ss = 0) {
  return engine::LocalDateTime{y, m, d, hh, mm, ss, 0};
}

Mission M(int id, MissionType type, int quantity, int reward) {
  Mission m;
  m.id = id;
  m.missionType = type;
  m.quantity = quantity;
  m.reward = reward;
  return m;
}

// A fresh context with a clock and in-memory preferences, and the battle pass loaded from a
// catalogue whose mission lists the test chooses.
class BattlePassTest : public ::testing::Test {
 protected:
  void Start(const engine::LocalDateTime& now, std::vector<Mission> season,
             std::vector<Mission> daily) {
    clock_.Set(now);
    CatalogueData data = SmallCatalogue();
    data.missions.missions = std::move(season);
    data.dailyMissions.missions = std::move(daily);
    fixture_ = std::make_unique<CatalogueFixture>(data);
    fixture_->Install();
  }
  void Start(const engine::LocalDateTime& now) {
    const CatalogueData data = SmallCatalogue();
    Start(now, data.missions.missions, data.dailyMissions.missions);
  }
  int Get(const std::string& key) { return prefs_.getInt(key, 0); }

  engine::ManualClock clock_{Date(2026, 12, 20)};
  engine::MemoryPrefsStore prefs_;
  engine::ContextScope scope_{[this] {
    engine::Context c;
    c.clock = &clock_;
    c.prefs = &prefs_;
    return c;
  }()};
  std::unique_ptr<CatalogueFixture> fixture_;
};

TEST_F(BattlePassTest, CounterKeysFollowTheDayOfYear) {
  Start(Date(2026, 12, 20));  // day 354
  const std::vector<std::pair<std::function<std::string()>, std::string>> keys = {
      {BattlePassCore::DailyCasesTag, "VIZEREDEZ_/354_cases"},
      {BattlePassCore::DailyBoxesTag, "VIZEREDEZ_/354_boxes"},
      {BattlePassCore::DailyGiftTag, "VIZEREDEZ_/354_gifts"},
      {BattlePassCore::DailyKnifeTag, "VIZEREDEZ_/354_knifes"},
      {BattlePassCore::DailyCraftTag, "VIZEREDEZ_/354_craft"},
      {BattlePassCore::DailySellTag, "VIZEREDEZ_/354_sell"},
      {BattlePassCore::DailyBuyTag, "VIZEREDEZ_/354_buy"},
      {BattlePassCore::DailyRewardTag, "VIZEREDEZ_/354_reward"},
      {BattlePassCore::CasesTag, "VIZEREDEZ__cases"},
      {BattlePassCore::BoxesTag, "VIZEREDEZ__boxes"},
      {BattlePassCore::GiftTag, "VIZEREDEZ__gifts"},
      {BattlePassCore::KnifeTag, "VIZEREDEZ__knifes"},
      {BattlePassCore::CraftTag, "VIZEREDEZ__craft"},
      {BattlePassCore::SellTag, "VIZEREDEZ__sell"},
      {BattlePassCore::BuyTag, "VIZEREDEZ__buy"},
      {BattlePassCore::RewardTag, "VIZEREDEZ__reward"},
  };
  for (const auto& [accessor, expected] : keys) EXPECT_EQ(accessor(), expected);
  EXPECT_EQ(BattlePassCore::RewardGiveTag, "VIZEREDEZ_/FreePass_check_");
  EXPECT_EQ(BattlePassCore::RewardGoldGiveTag, "VIZEREDEZ_/GoldPass_check_");

  // The daily keys are recomputed from the clock at every call.
  const std::vector<std::pair<engine::LocalDateTime, std::string>> days = {
      {Date(2026, 2, 14), "VIZEREDEZ_/45_cases"},
      {Date(2026, 1, 1), "VIZEREDEZ_/1_cases"},
      {Date(2025, 12, 31), "VIZEREDEZ_/365_cases"},
      {Date(2024, 12, 31), "VIZEREDEZ_/366_cases"},
  };
  for (const auto& [date, expected] : days) {
    clock_.Set(date);
    EXPECT_EQ(BattlePassCore::DailyCasesTag(), expected);
  }
}

TEST_F(BattlePassTest, CountActionRaisesTheDayAndSeasonCountersOfItsKind) {
  Start(Date(2026, 12, 20));
  const std::vector<std::pair<MissionType, std::string>> kinds = {
      {MissionType::Case, "cases"}, {MissionType::Box, "boxes"},   {MissionType::Buy, "buy"},
      {MissionType::Sell, "sell"},  {MissionType::Craft, "craft"}, {MissionType::Open, "knifes"},
      {MissionType::Ad, "reward"},  {MissionType::Gift, "gifts"}};
  for (const auto& [type, suffix] : kinds) {
    SCOPED_TRACE(suffix);
    BattlePassCore::CountAction(type);
    BattlePassCore::CountAction(type);
    EXPECT_EQ(Get("VIZEREDEZ_/354_" + suffix), 2);
    EXPECT_EQ(Get("VIZEREDEZ__" + suffix), 2);
  }
  EXPECT_EQ(prefs_.size(), 16u);
  // Rank progress is the rank index, not a counter: counting it writes nothing.
  engine::LogCapture log;
  BattlePassCore::CountAction(MissionType::Rank);
  EXPECT_EQ(prefs_.size(), 16u);
}

TEST_F(BattlePassTest, ANewDayStartsItsCountersFromZeroWhileTheSeasonGoesOn) {
  Start(Date(2026, 12, 20, 23, 59, 59));
  BattlePassCore::CountAction(MissionType::Case);
  clock_.Advance(2);
  BattlePassCore::CountAction(MissionType::Case);
  EXPECT_EQ(Get("VIZEREDEZ_/354_cases"), 1);
  EXPECT_EQ(Get("VIZEREDEZ_/355_cases"), 1);
  EXPECT_EQ(Get("VIZEREDEZ__cases"), 2);

  // New Year's Eve and New Year's Day of a leap year.
  clock_.Set(Date(2024, 12, 31, 23, 59, 59));
  BattlePassCore::CountAction(MissionType::Box);
  clock_.Advance(2);
  BattlePassCore::CountAction(MissionType::Box);
  EXPECT_EQ(Get("VIZEREDEZ_/366_boxes"), 1);
  EXPECT_EQ(Get("VIZEREDEZ_/1_boxes"), 1);
  EXPECT_EQ(Get("VIZEREDEZ__boxes"), 2);
}

TEST_F(BattlePassTest, TheDaysMissionsStartAtTheWeekdayAndWrapAroundThePool) {
  struct Row {
    const char* what;
    engine::LocalDateTime date;
    int poolSize;
    std::vector<int> positions;
  };
  const Row rows[] = {
      {"Saturday, pool of six: 6 wraps to 0 at once", Date(2026, 12, 19), 6, {0, 1, 2, 3, 4}},
      {"Sunday, pool of three: repeats", Date(2026, 12, 20), 3, {0, 1, 2, 0, 1}},
      {"Wednesday, pool of seven", Date(2026, 12, 23), 7, {3, 4, 5, 6, 0}},
      {"Monday, pool of one", Date(2026, 12, 21), 1, {0, 0, 0, 0, 0}},
      {"Saturday, pool of eight", Date(2026, 12, 26), 8, {6, 7, 0, 1, 2}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    std::vector<Mission> pool;
    for (int i = 0; i < row.poolSize; ++i) pool.push_back(M(100 + i, MissionType::Case, 1, 1));
    Start(row.date, {}, pool);
    const std::vector<const Mission*> day = BattlePassCore::DailyMissions();
    std::vector<int> positions;
    for (const Mission* m : day) positions.push_back(m->id - 100);
    EXPECT_EQ(positions, row.positions);
  }
}

TEST_F(BattlePassTest, AnEmptyDailyPoolGivesNoMissionsAndTheCheckStillRuns) {
  engine::LogCapture log;
  Start(Date(2026, 12, 20), {M(1, MissionType::Case, 1, 4)}, {});
  EXPECT_TRUE(BattlePassCore::DailyMissions().empty());
  BattlePassCore::CountAction(MissionType::Case);
  BattlePassCore::CheckStarsDailyMissions();
  EXPECT_EQ(BattlePassCore::CountOfStars(), 4);
  EXPECT_TRUE(log.Contains("daily mission pool is empty"));
}

TEST_F(BattlePassTest, CompletionMarksAreKeyedByTypeSoEachTypePaysOncePerList) {
  // Season: two Sell missions; daily (Sunday, pool of three): Case, Sell, Case repeated.
  Start(Date(2026, 12, 20), {M(1, MissionType::Sell, 5, 3), M(2, MissionType::Sell, 20, 7)},
        {M(11, MissionType::Case, 1, 2), M(12, MissionType::Sell, 2, 1),
         M(13, MissionType::Case, 3, 5)});
  for (int i = 0; i < 5; ++i) BattlePassCore::CountAction(MissionType::Sell);
  BattlePassCore::CountAction(MissionType::Case);
  // Progress reaching a target pays nothing until the check runs.
  EXPECT_EQ(BattlePassCore::CountOfStars(), 0);
  BattlePassCore::CheckStarsDailyMissions();
  // Daily Case (2) + daily Sell (1) + season Sell target 5 (3).
  EXPECT_EQ(BattlePassCore::CountOfStars(), 6);
  EXPECT_EQ(Get("VIZEREDEZ_/354_check_Case"), 1);
  EXPECT_EQ(Get("VIZEREDEZ_/354_check_Sell"), 1);
  EXPECT_EQ(Get("VIZEREDEZ__check_Sell"), 1);

  for (int i = 0; i < 20; ++i) BattlePassCore::CountAction(MissionType::Sell);
  for (int i = 0; i < 3; ++i) BattlePassCore::CountAction(MissionType::Case);
  BattlePassCore::CheckStarsDailyMissions();
  BattlePassCore::CheckStarsDailyMissions();
  // The second Sell season mission and the second daily Case mission never pay.
  EXPECT_EQ(BattlePassCore::CountOfStars(), 6);
}

TEST_F(BattlePassTest, ProgressByMissionType) {
  Start(Date(2026, 12, 20),
        {M(1, MissionType::Rank, 3, 10), M(2, MissionType::Craft, 0, 1),
         M(3, MissionType{12}, 1, 50), M(4, MissionType{-1}, -5, 8)},
        {M(11, MissionType::Gift, 1, 1)});
  // A target of 0 pays at the first check; an unknown type has progress 0 and pays only when its
  // target is not above 0 (its mark is keyed by its number).
  BattlePassCore::CheckStarsDailyMissions();
  EXPECT_EQ(BattlePassCore::CountOfStars(), 1 + 8);
  EXPECT_EQ(Get("VIZEREDEZ__check_Craft"), 1);
  EXPECT_EQ(Get("VIZEREDEZ__check_-1"), 1);

  // Rank compares with "RankCurrent", the 0-based index of the current rank.
  prefs_.setInt("RankCurrent", 2);
  BattlePassCore::CheckStarsDailyMissions();
  EXPECT_EQ(BattlePassCore::CountOfStars(), 9);
  prefs_.setInt("RankCurrent", 3);
  BattlePassCore::CheckStarsDailyMissions();
  EXPECT_EQ(BattlePassCore::CountOfStars(), 19);

  const Mission daily = M(0, MissionType::Gift, 1, 1);
  BattlePassCore::CountAction(MissionType::Gift);
  EXPECT_EQ(BattlePassCore::MissionProgress(daily, true), 1);
  EXPECT_EQ(BattlePassCore::MissionProgress(M(0, MissionType::Rank, 1, 1), true), 3);
  EXPECT_EQ(BattlePassCore::MissionProgress(M(0, MissionType{12}, 1, 1), false), 0);
}

TEST_F(BattlePassTest, TheDailyMarkPrefixIsFixedAtStartUp) {
  Start(Date(2026, 12, 20, 23, 59, 0), {}, {M(11, MissionType::Case, 1, 2)});
  clock_.Advance(120);  // past midnight: day 355
  BattlePassCore::CountAction(MissionType::Case);
  BattlePassCore::CheckStarsDailyMissions();
  EXPECT_EQ(BattlePassCore::CountOfStars(), 2);
  // The counter is the new day's, the mark the start day's.
  EXPECT_EQ(Get("VIZEREDEZ_/355_cases"), 1);
  EXPECT_TRUE(prefs_.has("VIZEREDEZ_/354_check_Case"));
  EXPECT_FALSE(prefs_.has("VIZEREDEZ_/355_check_Case"));

  // A start later on day 355 tests against that day's marks, so the type pays once more.
  Start(Date(2026, 12, 21, 9, 0, 0), {}, {M(11, MissionType::Case, 1, 2)});
  BattlePassCore::CheckStarsDailyMissions();
  EXPECT_EQ(BattlePassCore::CountOfStars(), 4);
}

TEST_F(BattlePassTest, ADayOfYearMarkedAYearBeforePaysNothingAgain) {
  prefs_.setInt("VIZEREDEZ_/354_check_Case", 1);  // stored on 20 December 2025
  Start(Date(2026, 12, 20), {}, {M(11, MissionType::Case, 1, 2)});
  BattlePassCore::CountAction(MissionType::Case);
  BattlePassCore::CheckStarsDailyMissions();
  EXPECT_EQ(BattlePassCore::CountOfStars(), 0);
}

TEST_F(BattlePassTest, StarsAndGoldPass) {
  Start(Date(2026, 12, 20));
  EXPECT_EQ(BattlePassCore::CountOfStars(), 0);
  BattlePassCore::SetCountOfStars(23);
  EXPECT_EQ(Get("VIZEREDEZ_Stars"), 23);
  EXPECT_EQ(BattlePassCore::CountOfStars(), 23);

  EXPECT_FALSE(BattlePassCore::IsGoldPassBought());
  for (const auto& [value, bought] :
       std::vector<std::pair<int, bool>>{{0, false}, {1, true}, {2, false}, {-1, false}}) {
    prefs_.setInt("VIZEREDEZ_GoldPass", value);
    EXPECT_EQ(BattlePassCore::IsGoldPassBought(), bought) << value;
  }
}

TEST_F(BattlePassTest, InitLoadsTheFiveBattlePassLists) {
  const CatalogueData data = SmallCatalogue();
  Start(Date(2026, 12, 20));
  EXPECT_EQ(BattlePassCore::MissionsDatabase().missions.size(), data.missions.missions.size());
  EXPECT_EQ(BattlePassCore::DailyMissionsDatabase().missions.size(),
            data.dailyMissions.missions.size());
  ASSERT_EQ(BattlePassCore::RewardDatabase().rewards.size(), 4u);
  EXPECT_EQ(BattlePassCore::RewardDatabase().rewards[0].rewardGold, "500");
  EXPECT_EQ(BattlePassCore::RewardDatabase().rewards[2].rewardGoldType,
            RewardBattleType::BattleBox);
  EXPECT_EQ(BattlePassCore::CaseDatabase().cases.at(0).caseId, "BC1");
  EXPECT_EQ(BattlePassCore::BoxDatabase().boxes.at(0).boxId, "BB1");

  std::filesystem::remove(fixture_->dir() / "Database/RewardData.json");
  engine::LogCapture log;
  fixture_->Install();
  EXPECT_TRUE(BattlePassCore::RewardDatabase().rewards.empty());
  EXPECT_TRUE(log.Contains("Database/RewardData"));
  EXPECT_FALSE(BattlePassCore::MissionsDatabase().missions.empty());
}

}  // namespace
