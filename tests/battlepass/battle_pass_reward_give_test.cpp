// The reward track's grant step: reached levels pay their free reward once, the gold pass pays
// every reached gold reward retroactively, each kind of reward lands in the storage as its entry
// or as gold, and a value that names nothing is skipped with a log line.
#include "battlepass/battle_pass_reward_give.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "battlepass/battle_pass_core.h"
#include "catalogue_fixture.h"
#include "platform/core/context.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/prefs/prefs_store.h"
#include "reward_track_fixture.h"
#include "state/storage.h"
#include "test_engine.h"

namespace {

using Entry = std::pair<ItemType, std::string>;

// Always draws the same position (clamped into the range asked for) and remembers the range.
class FixedRandom final : public engine::Random {
 public:
  int Range(int minInclusive, int maxExclusive) override {
    lastCount = maxExclusive - minInclusive;
    return std::min(minInclusive + pick, maxExclusive - 1);
  }
  float Range(float minInclusive, float) override { return minInclusive; }
  int pick = 0;
  int lastCount = -1;
};

// The track catalogue with a battle-pass case at the head of the main case list.
testing_support::CatalogueData TrackCatalogue() {
  testing_support::CatalogueData d = reward_track_test::TrackCatalogue();
  Case bp;
  bp.caseId = "BPX";
  bp.caseName = "Pass Case";
  bp.isBpCase = true;
  bp.collectionId = "C1";
  d.cases.cases.insert(d.cases.cases.begin(), bp);
  return d;
}

class RewardGiveTest : public ::testing::Test {
 protected:
  explicit RewardGiveTest(const testing_support::CatalogueData& data = TrackCatalogue())
      : catalogue(data) {
    catalogue.Install();
    Storage::Init();
    Storage::RemoveItem(0);  // the starting gift: tests begin with an empty inventory
    Storage::RemoveMoney(Storage::Gold());
    previousRandom = engine::Ctx().random;
    engine::Ctx().random = &random;
    giver = engine::Object::Create("RewardGive")->AddComponent<BattlePassRewardGive>();
  }
  ~RewardGiveTest() override { engine::Ctx().random = previousRandom; }

  engine::PrefsStore& prefs() { return env.eng.prefs(); }
  void SetStars(int stars) { BattlePassCore::SetCountOfStars(stars); }
  void UnlockGoldPass() { prefs().setInt("VIZEREDEZ_GoldPass", 1); }

  static std::vector<Entry> Entries() {
    std::vector<Entry> out;
    for (const StorageItem& e : Storage::GetStorage().storageItems) {
      out.emplace_back(e.itemType, e.itemId);
    }
    return out;
  }
  // The claim marks present, as "F0", "G2" ..., free ones first, for the first `count` positions.
  std::vector<std::string> Marks(int count = 6) {
    std::vector<std::string> out;
    for (int p = 0; p < count; ++p) {
      if (prefs().has(BattlePassCore::RewardGiveTag + std::to_string(p)))
        out.push_back("F" + std::to_string(p));
    }
    for (int p = 0; p < count; ++p) {
      if (prefs().has(BattlePassCore::RewardGoldGiveTag + std::to_string(p)))
        out.push_back("G" + std::to_string(p));
    }
    return out;
  }

  testing_support::TestEngine env;
  testing_support::CatalogueFixture catalogue;
  FixedRandom random;
  engine::Random* previousRandom = nullptr;
  BattlePassRewardGive* giver = nullptr;
};

// The track: 1 RandomCase | Gold 500, 2 BattleCase BC1 | Case 1C, 3 Gold 100 | BattleBox BB1,
// 4 (none) | RandomBox. The draws take the first candidate.
TEST_F(RewardGiveTest, ReachedLevelsPayTheirFreeRewardOnce) {
  struct Row {
    int stars;
    std::vector<Entry> entries;
    float gold;
    std::vector<std::string> marks;
  };
  const std::vector<Row> rows = {
      {0, {{ItemType::Case, "1C"}}, 0.0f, {"F0"}},
      {9, {{ItemType::Case, "1C"}}, 0.0f, {"F0"}},
      {19, {{ItemType::Case, "1C"}, {ItemType::Weapon, "7"}}, 0.0f, {"F0", "F1"}},
      {20, {{ItemType::Case, "1C"}, {ItemType::Weapon, "7"}}, 100.0f, {"F0", "F1", "F2"}},
      // Level 5 is past the track's end; level 4 has no free reward and gets no mark.
      {45, {{ItemType::Case, "1C"}, {ItemType::Weapon, "7"}}, 100.0f, {"F0", "F1", "F2"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE("stars " + std::to_string(row.stars));
    for (int p = 0; p < 6; ++p) prefs().remove(BattlePassCore::RewardGiveTag + std::to_string(p));
    for (const StorageItem& e : Storage::GetStorage().storageItems.ToVector())
      Storage::RemoveItem(e.storageId);
    Storage::RemoveMoney(Storage::Gold());
    SetStars(row.stars);

    giver->CheckAvailableReward();
    EXPECT_EQ(Entries(), row.entries);
    EXPECT_EQ(Storage::Gold(), row.gold);
    EXPECT_EQ(Marks(), row.marks);

    // A second run finds every mark and gives nothing more.
    giver->CheckAvailableReward();
    EXPECT_EQ(Entries(), row.entries);
    EXPECT_EQ(Storage::Gold(), row.gold);
  }
}

TEST_F(RewardGiveTest, GoldPassPaysEveryReachedLevelAtTheNextGrant) {
  SetStars(31);  // level 4
  giver->CheckAvailableReward();
  const std::vector<Entry> freeOnly = Entries();
  ASSERT_EQ(Marks(), (std::vector<std::string>{"F0", "F1", "F2"}));

  prefs().setInt("VIZEREDEZ_GoldPass", 2);  // anything but 1 is still locked
  giver->CheckAvailableReward();
  EXPECT_EQ(Entries(), freeOnly);

  UnlockGoldPass();
  giver->CheckAvailableReward();
  std::vector<Entry> expected = freeOnly;
  expected.push_back({ItemType::Case, "1C"});   // level 2
  expected.push_back({ItemType::Weapon, "7"});  // level 3, the battle box's weapon
  expected.push_back({ItemType::Box, "1B"});    // level 4
  EXPECT_EQ(Entries(), expected);
  EXPECT_EQ(Storage::Gold(), 100.0f + 500.0f);
  EXPECT_EQ(Marks(), (std::vector<std::string>{"F0", "F1", "F2", "G0", "G1", "G2", "G3"}));

  giver->CheckAvailableReward();
  EXPECT_EQ(Entries(), expected);
  EXPECT_EQ(Storage::Gold(), 600.0f);
}

TEST_F(RewardGiveTest, FreeRandomCaseLeavesOutBattlePassCasesGoldDoesNot) {
  // Main case list: BPX (battle pass), 1C, FC.
  random.pick = 0;
  BattlePassRewardGive::GiveReward(RewardBattleType::RandomCase, "1", false);
  EXPECT_EQ(random.lastCount, 2);
  BattlePassRewardGive::GiveReward(RewardBattleType::RandomCase, "1", true);
  EXPECT_EQ(random.lastCount, 3);
  EXPECT_EQ(Entries(), (std::vector<Entry>{{ItemType::Case, "1C"}, {ItemType::Case, "BPX"}}));
}

TEST_F(RewardGiveTest, EachKindOfRewardAddsItsEntry) {
  struct Row {
    RewardBattleType type;
    std::string value;
    int pick;
    std::vector<Entry> entries;
    float gold;
  };
  const std::vector<Row> rows = {
      // StatTrack variants are left out of the preview only; the draw can give them.
      {RewardBattleType::BattleCase,
       "BC1",
       1,
       {{ItemType::Weapon, std::to_string(reward_track_test::STAT_TRACK_SMG)}},
       0.0f},
      // A drawn fragment record is stored as a fragment entry.
      {RewardBattleType::BattleCase, "FC", 0, {{ItemType::Fragment, "798"}}, 0.0f},
      {RewardBattleType::BattleBox, "BB1", 0, {{ItemType::Weapon, "7"}}, 0.0f},
      {RewardBattleType::RandomBox, "1", 1, {{ItemType::Box, "7B"}}, 0.0f},
      {RewardBattleType::Case, "1C", 0, {{ItemType::Case, "1C"}}, 0.0f},
      {RewardBattleType::Gold, "500", 0, {}, 500.0f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.value);
    for (const StorageItem& e : Storage::GetStorage().storageItems.ToVector())
      Storage::RemoveItem(e.storageId);
    Storage::RemoveMoney(Storage::Gold());
    random.pick = row.pick;
    BattlePassRewardGive::GiveReward(row.type, row.value, false);
    EXPECT_EQ(Entries(), row.entries);
    EXPECT_EQ(Storage::Gold(), row.gold);
  }
}

TEST_F(RewardGiveTest, ValueNamingNothingIsSkippedWithALogLine) {
  const std::vector<std::pair<RewardBattleType, std::string>> bad = {
      {RewardBattleType::BattleCase, "NOPE"},  {RewardBattleType::BattleBox, "NOPE"},
      {RewardBattleType::Gold, "lots"},        {RewardBattleType::Gold, "12.5"},
      {static_cast<RewardBattleType>(9), "1"},
  };
  for (const auto& [type, value] : bad) {
    SCOPED_TRACE(value);
    engine::LogCapture log;
    BattlePassRewardGive::GiveReward(type, value, false);
    EXPECT_TRUE(log.Contains("skipped"));
    EXPECT_TRUE(Entries().empty());
    EXPECT_EQ(Storage::Gold(), 0.0f);
  }
}

// A track whose first level names a battle case without weapons and a gold amount that is no
// number.
class BrokenTrackTest : public RewardGiveTest {
 protected:
  BrokenTrackTest() : RewardGiveTest(Broken()) {}
  static testing_support::CatalogueData Broken() {
    testing_support::CatalogueData d = TrackCatalogue();
    d.rewards.rewards = {
        {1, "NOPE", "lots", RewardBattleType::BattleCase, RewardBattleType::Gold, {}, {}},
        {2, "1C", "", RewardBattleType::Case, RewardBattleType::Gold, {}, {}},
    };
    return d;
  }
};

TEST_F(BrokenTrackTest, BrokenRewardIsMarkedAndTheRestOfTheTrackStillPays) {
  UnlockGoldPass();
  SetStars(10);
  engine::LogCapture log;
  giver->CheckAvailableReward();
  EXPECT_TRUE(log.Contains("skipped"));
  EXPECT_EQ(Entries(), (std::vector<Entry>{{ItemType::Case, "1C"}}));
  EXPECT_EQ(Storage::Gold(), 0.0f);
  // The broken rewards keep their marks, so they are not tried again at every showing.
  EXPECT_EQ(Marks(), (std::vector<std::string>{"F0", "F1", "G0"}));
}

}  // namespace
