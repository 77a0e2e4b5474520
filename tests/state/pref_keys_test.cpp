// The composed preference keys: the daily keys follow the clock's day of the year across the turn
// of the year (leap years included), the seen-marker of a gift ends in a slash, promo codes are
// keyed in lower case in any script, and the "TimeToGift" text gives back the exact moment.
#include "state/pref_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battlepass/battle_pass_core.h"
#include "platform/prefs/prefs_store.h"
#include "state_fixture.h"

namespace {

using engine::LocalDateTime;

// Checks preference keys against literal strings, so a change to a prefix, separator or suffix
// fails here. The daily keys take their day from the engine's clock, so those tests create an
// engine, keep it alive and set its manual clock before asking for a key. Counting an action
// writes through the same keys, which ties the composed text to the stored counters. The remaining
// tests pass their values in directly and need no engine.
TEST(PrefKeys, DailyKeysFollowTheDayOfTheYearAndSeasonKeysDoNot) {
  struct Case {
    LocalDateTime now;
    int day;
  };
  // 29 February is day 31 + 29 = 60, and 31 December is day 366 in leap year 2024 but 365 in 2026.
  const std::vector<Case> cases = {
      {{2026, 12, 31, 23, 59, 59, 999}, 365}, {{2027, 1, 1, 0, 0, 0, 0}, 1},
      {{2024, 12, 31, 12, 0, 0, 0}, 366},     {{2024, 2, 29, 12, 0, 0, 0}, 60},
      {{2026, 2, 14, 9, 0, 0, 0}, 45},        {{2026, 12, 20, 9, 0, 0, 0}, 354},
  };
  auto eng = state_test::MakeEngine();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.now.ToIso8601());
    eng->manualClock()->Set(c.now);
    const std::string d = "VIZEREDEZ_/" + std::to_string(c.day);
    EXPECT_EQ(PrefKeys::Today(), c.day);
    // Counter suffixes are not the mission names: Open counts under "_knifes" and Ad under
    // "_reward", while the check keys do carry the name, as in "_check_Craft".
    EXPECT_EQ(PrefKeys::DailyCounter(MissionType::Case), d + "_cases");
    EXPECT_EQ(PrefKeys::DailyCounter(MissionType::Open), d + "_knifes");
    EXPECT_EQ(PrefKeys::DailyCounter(MissionType::Ad), d + "_reward");
    EXPECT_EQ(PrefKeys::DailyCheck(c.day, MissionType::Craft), d + "_check_Craft");
    // Season keys have no slash or day, so the prefix's trailing underscore meets the suffix's
    // leading one and gives two in a row.
    EXPECT_EQ(PrefKeys::SeasonCounter(MissionType::Case), "VIZEREDEZ__cases");
  }
  // Rank has no daily counter, which is expressed as an empty key.
  EXPECT_EQ(PrefKeys::DailyCounter(MissionType::Rank), "");
  EXPECT_EQ(PrefKeys::SeasonCheck(MissionType::Sell), "VIZEREDEZ__check_Sell");
  EXPECT_EQ(PrefKeys::FreePassCheck(3), "VIZEREDEZ_/FreePass_check_3");
  EXPECT_EQ(PrefKeys::GoldPassCheck(0), "VIZEREDEZ_/GoldPass_check_0");
}

TEST(PrefKeys, OpeningsEitherSideOfNewYearCountOnTheirOwnDaysAndTheSeason) {
  auto eng = state_test::MakeEngine();
  eng->manualClock()->Set({2026, 12, 31, 23, 59, 59, 0});
  BattlePassCore::CountAction(MissionType::Case);
  // Two seconds after 23:59:59 is 00:00:01 on 1 January 2027, so the next action falls on day 1.
  eng->manualClock()->Advance(2.0);
  BattlePassCore::CountAction(MissionType::Case);
  // Each action raises a day counter and the season counter: one on day 365, one on day 1, two for
  // the season.
  EXPECT_EQ(eng->prefs().getInt("VIZEREDEZ_/365_cases"), 1);
  EXPECT_EQ(eng->prefs().getInt("VIZEREDEZ_/1_cases"), 1);
  EXPECT_EQ(eng->prefs().getInt("VIZEREDEZ__cases"), 2);
}

TEST(PrefKeys, ComposedKeys) {
  struct Case {
    std::string key;
    std::string expected;
  };
  // An empty gift id still leaves the slash, and a negative number keeps its sign. Promo codes
  // must be lowered beyond ASCII, while a rank name keeps its capitals and space.
  const std::vector<Case> cases = {
      {PrefKeys::SeenMarker(7, ""), "7/"},
      {PrefKeys::SeenMarker(12, "512"), "12/512"},
      {PrefKeys::SeenMarker(-3, "case_alpha"), "-3/case_alpha"},
      {PrefKeys::DayKey(45, "_cases"), "VIZEREDEZ_/45_cases"},
      {PrefKeys::PromoCodeUsed("FREE2026"), "free2026"},
      {PrefKeys::PromoCodeUsed("MiXeD"), "mixed"},
      {PrefKeys::PromoCodeUsed("ПОДАРОК"), "подарок"},
      {PrefKeys::PromoCodeUsed("ҐІЇЄ"), "ґіїє"},
      {PrefKeys::RankRewardGiven("Gold Nova"), "Gold Nova"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.key, c.expected);
}

TEST(PrefKeys, TimeToGiftTextGivesBackTheExactMoment) {
  // Covers both ends of the year range, a leap day and non-zero milliseconds; text that dropped
  // the 431 or the 1 would fail the comparison.
  const std::vector<LocalDateTime> moments = {
      {2026, 12, 23, 12, 0, 0, 0}, {2026, 12, 23, 17, 5, 9, 431},   {2024, 2, 29, 0, 0, 0, 1},
      {1, 1, 1, 0, 0, 0, 0},       {9999, 12, 31, 23, 59, 59, 999},
  };
  for (const LocalDateTime& t : moments) {
    const std::string text = PrefKeys::TimeToGiftText(t);
    SCOPED_TRACE(text);
    const auto back = PrefKeys::ParseTimeToGift(text);
    // The parse result may be empty, so it is checked before it is dereferenced.
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, t);
  }
  // The general date-and-time form is read too; other text is not a moment.
  const auto general =
      PrefKeys::ParseTimeToGift(LocalDateTime{2026, 12, 23, 5, 19, 28, 0}.ToString());
  ASSERT_TRUE(general);
  EXPECT_EQ(*general, (LocalDateTime{2026, 12, 23, 5, 19, 28, 0}));
  EXPECT_FALSE(PrefKeys::ParseTimeToGift(""));
  EXPECT_FALSE(PrefKeys::ParseTimeToGift("tomorrow"));
  // Well formed, but February has no 30th day, so the calendar is checked as well as the layout.
  EXPECT_FALSE(PrefKeys::ParseTimeToGift("2026-02-30T10:00:00"));
}

}  // namespace
