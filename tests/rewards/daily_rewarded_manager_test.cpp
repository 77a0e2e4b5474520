// The daily-reward panel on the real screen: the slots a showing sets up, what a collection gives
// and stores, the wrap after day 7, a stored day outside the cycle, one collection per press, the
// separately drawn knives, and the status texts in the game's three languages.
#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "catalogue/data_base_handler.h"
#include "catalogue/lookups.h"
#include "platform/core/random.h"
#include "rewards_fixture.h"
#include "shell/language_contoller.h"

namespace rewards_test {
namespace {

using DailyRewarded::RewardedItem;

class DailyRewardsTest : public RewardsFixture {
 protected:
  // What each slot shows, day by day: "F" faded, "S" selected, "-" neither.
  std::string Overlays() {
    // One character per slot in day order. Fade and selection together give '!', which no expected
    // string contains, so that mix fails the comparison.
    std::string out;
    for (int day = 1; day <= 7; ++day) {
      const RewardedItem& s = Slot(day);
      const bool fade = s.Fade->activeSelf();
      const bool selected = s.Selected->activeSelf();
      out += fade && selected ? '!' : fade ? 'F' : selected ? 'S' : '-';
    }
    return out;
  }
  // Presses the slot of the stored day, or of day 1 when nothing is stored. A failed ASSERT leaves
  // this helper only, and the calling test goes on to its own checks.
  void Collect() {
    const int day = prefs().getInt(PrefKeys::CURRENT_DAY, 1);
    ASSERT_TRUE(Slot(day).Button->IsInteractable()) << "day " << day;
    Slot(day).Button->Press();
  }
};

TEST_F(DailyRewardsTest, DayOneIsCurrentAndCollectingGivesItsItems) {
  Start();
  ShowGiftPanel();

  EXPECT_EQ(Overlays(), "S------");
  EXPECT_EQ(Slot(1).Status->text, "Get!");
  for (int day = 2; day <= 7; ++day) {
    // A later day is blocked twice, by its status text and by a button that does not take presses.
    EXPECT_EQ(Slot(day).Status->text, "Unavailable") << day;
    EXPECT_FALSE(Slot(day).Button->interactable()) << day;
  }
  for (int day = 1; day <= 7; ++day) {
    EXPECT_EQ(Slot(day).Day->text, "Day " + std::to_string(day));
  }
  // The contents as the catalogue names them.
  EXPECT_EQ(Slot(1).WeaponName->text, "Gift");
  EXPECT_EQ(Slot(1).Image->sprite, manager().gift);
  EXPECT_EQ(Slot(2).WeaponName->text,
            Catalogue::FindCase(DataBaseHandler::CaseDatabase().cases, "ember_case")->caseName);
  EXPECT_EQ(Slot(3).WeaponName->text,
            Catalogue::FindBox(DataBaseHandler::BoxDatabase().boxes, "1B")->boxName);
  const Weapon* weapon =
      Catalogue::FindWeaponByIdNumber(DataBaseHandler::WeaponDatabase().weapons, "1");
  // The pointer is dereferenced next, so a missing weapon has to end the test here.
  ASSERT_NE(weapon, nullptr);
  EXPECT_EQ(Slot(4).WeaponName->text, weapon->weaponName);
  EXPECT_EQ(Slot(7).WeaponName->text, "Random knife");
  EXPECT_EQ(Slot(7).Image->sprite, manager().randomKnife);

  // Entries are counted from here, so whatever the storage held at the start does not matter.
  const std::size_t before = Entries().size();
  // Tapped by its caption: day 1 is the one slot that reads "Get!".
  TapText("Get!");

  ASSERT_EQ(Entries().size(), before + 1);
  EXPECT_EQ(Entries().back().itemType, ItemType::Gift);
  // A gift has no catalogue id, so its entry carries an empty one.
  EXPECT_EQ(Entries().back().itemId, "");
  // The fallback of 0 is not a day of the cycle, so a value that was not written cannot pass for a
  // stored day.
  EXPECT_EQ(prefs().getInt(PrefKeys::CURRENT_DAY, 0), 2);
  // Collecting also restarts the wait of the timed gift, which reads this same key.
  EXPECT_EQ(prefs().getString(PrefKeys::TIME_TO_GIFT), NowText());
  EXPECT_FALSE(Shown(GIFT_PANEL));
  // The collection itself leads back to the inventory; nothing in the test closes the gift panel.
  EXPECT_EQ(panels()._currentPanel.get(), Find("Canvas/InventoryPanel"));
  EXPECT_TRUE(Shown("Canvas/InventoryPanel"));
}

TEST_F(DailyRewardsTest, CycleWrapsAfterTheSeventhDay) {
  Start();
  const std::size_t before = Entries().size();
  // On day n the n - 1 slots before it are faded and slot n is selected, so day 3 reads "FFS----".
  const std::string expected[7] = {"S------", "FS-----", "FFS----", "FFFS---",
                                   "FFFFS--", "FFFFFS-", "FFFFFFS"};
  for (int day = 1; day <= 7; ++day) {
    // Shown again in each round, because a collection closes the panel and the next showing sets
    // the slots up for the new day.
    ShowGiftPanel();
    EXPECT_EQ(Overlays(), expected[day - 1]) << "day " << day;
    for (int k = 1; k < day; ++k) EXPECT_EQ(Slot(k).Status->text, "Collected");
    Collect();
    // Day 3 gives 3 % 7 + 1 = 4, and day 7 gives 0 + 1 = 1.
    EXPECT_EQ(prefs().getInt(PrefKeys::CURRENT_DAY, 0), day % 7 + 1);
  }

  ShowGiftPanel();
  // The first showing after the wrap has to clear six faded slots and move the selection back from
  // the seventh.
  EXPECT_EQ(Overlays(), "S------");
  EXPECT_EQ(Slot(1).Status->text, "Get!");
  EXPECT_EQ(Slot(7).Status->text, "Unavailable");

  // One week of slots: gifts 1 + 3, one ember case, two tide cases, two 1B boxes, weapon 1 and a
  // knife.
  std::map<std::pair<ItemType, std::string>, int> got;
  const std::vector<StorageItem> entries = Entries();
  for (std::size_t i = before; i < entries.size(); ++i) {
    std::string id = entries[i].itemId;
    // The knife is random, so its id cannot be listed in advance. A weapon other than 1 is checked
    // to be a knife and then counted under the common key "knife".
    if (entries[i].itemType == ItemType::Weapon && id != "1") {
      const Weapon* w =
          Catalogue::FindWeaponByIdNumber(DataBaseHandler::WeaponDatabase().weapons, id);
      ASSERT_NE(w, nullptr) << id;
      EXPECT_TRUE(w->isKnife) << id;
      id = "knife";
    }
    ++got[{entries[i].itemType, id}];
  }
  const std::map<std::pair<ItemType, std::string>, int> want = {
      {{ItemType::Gift, ""}, 4},          {{ItemType::Case, "ember_case"}, 1},
      {{ItemType::Case, "tide_case"}, 2}, {{ItemType::Box, "1B"}, 2},
      {{ItemType::Weapon, "1"}, 1},       {{ItemType::Weapon, "knife"}, 1}};
  // Comparing whole maps also catches an item of an unexpected kind, which checking the counts one
  // by one would miss.
  EXPECT_EQ(got, want);
}

// The parameter is the day number stored before the game starts.
class StoredDayOutsideTheCycle : public DailyRewardsTest,
                                 public ::testing::WithParamInterface<int> {};

TEST_P(StoredDayOutsideTheCycle, StartsAgainFromDayOne) {
  prefs().setInt(PrefKeys::CURRENT_DAY, GetParam());
  Start();
  ShowGiftPanel();
  // Showing the panel already writes day 1 back, before anything is collected. Collect relies on
  // that, as it picks its slot from the stored day.
  EXPECT_EQ(prefs().getInt(PrefKeys::CURRENT_DAY, 0), 1);
  EXPECT_EQ(Overlays(), "S------");
  Collect();
  EXPECT_EQ(prefs().getInt(PrefKeys::CURRENT_DAY, 0), 2);
}

// 8 and 9 lie beyond the seven slots; 0 and below are never written by the game, and collecting
// from them would reach a slot that does not exist.
INSTANTIATE_TEST_SUITE_P(Days, StoredDayOutsideTheCycle, ::testing::Values(8, 9, 0, -2));

TEST_F(DailyRewardsTest, ShowingTwiceStillCollectsOnce) {
  Start();
  ShowGiftPanel();
  HideGiftPanel();
  ShowGiftPanel();
  const std::size_t before = Entries().size();

  // Invoking the event runs whatever is bound to it. If the second showing had added its binding
  // to the first, this one press would give two entries.
  Slot(1).Button->onClick.Invoke();

  EXPECT_EQ(Entries().size(), before + 1);
  // The day has moved by one step as well, not by one for each showing.
  EXPECT_EQ(prefs().getInt(PrefKeys::CURRENT_DAY, 0), 2);
  // The press used its binding up: the same button does nothing until the panel shows again.
  Slot(1).Button->onClick.Invoke();
  EXPECT_EQ(Entries().size(), before + 1);
}

// Answers whole-number draws from a list, in turn.
class ScriptedRandom final : public engine::Random {
 public:
  explicit ScriptedRandom(std::vector<int> values) : values_(std::move(values)) {}
  // The answer comes from the list whatever range is asked for, and the range is kept for the test
  // to check. Asking for more values than were listed throws from at().
  int Range(int minInclusive, int maxExclusive) override {
    ranges.push_back({minInclusive, maxExclusive});
    return values_.at(next_++);
  }
  // Fractional draws take nothing from the list and are not recorded.
  float Range(float minInclusive, float) override { return minInclusive; }
  std::vector<std::pair<int, int>> ranges;

 private:
  std::vector<int> values_;
  std::size_t next_ = 0;
};

TEST_F(DailyRewardsTest, EveryRandomKnifeIsDrawnAnew) {
  // Day 7 is the slot with the random knife.
  prefs().setInt(PrefKeys::CURRENT_DAY, 7);
  Start();
  // Kept in catalogue order, so that a scripted draw of k should pick knives[k].
  std::vector<const Weapon*> knives;
  for (const Weapon& w : DataBaseHandler::WeaponDatabase().weapons) {
    if (w.isKnife) knives.push_back(&w);
  }
  // The script uses the indices 0 to 2, so at least three knives are needed.
  ASSERT_GE(knives.size(), 3u);
  // Rewards are indexed from 0, so 6 is day 7. The count is raised before the showing that sets up
  // the slot.
  manager().rewards[6].Count = 3;
  ShowGiftPanel();

  // Three different indices out of order, so one knife given three times, or knives handed out in
  // catalogue order, would both fail.
  ScriptedRandom random({2, 0, 1});
  // A copy of the current context with the random source alone replaced; the rest stays as the
  // game set it up.
  engine::Context c = engine::Ctx();
  c.random = &random;
  {
    engine::ContextScope scope(c);
    Collect();
  }

  // One draw per knife. A single draw reused for the three would leave one range here.
  ASSERT_EQ(random.ranges.size(), 3u);
  for (const auto& r : random.ranges) {
    EXPECT_EQ(r, (std::pair<int, int>{0, static_cast<int>(knives.size())}));
  }
  const std::vector<StorageItem> entries = Entries();
  // Guards the subtraction below: the size is unsigned and would wrap to a huge index with fewer
  // than three entries.
  ASSERT_GE(entries.size(), 3u);
  const std::size_t first = entries.size() - 3;
  EXPECT_EQ(entries[first].itemId, Catalogue::ItemIdText(knives[2]->id));
  EXPECT_EQ(entries[first + 1].itemId, Catalogue::ItemIdText(knives[0]->id));
  EXPECT_EQ(entries[first + 2].itemId, Catalogue::ItemIdText(knives[1]->id));
  // Three items from one slot are still one collection, so the cycle moves a single step, from 7
  // to 1.
  EXPECT_EQ(prefs().getInt(PrefKeys::CURRENT_DAY, 0), 1);
}

// One row per language: its name for the test, then the texts the panel should show.
struct LanguageCase {
  const char* name;
  SystemLanguage language;
  const char* collected;
  const char* current;
  const char* later;
  const char* day7;
  const char* gift;
  const char* randomKnife;
};

class StatusLanguage : public DailyRewardsTest,
                       public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(StatusLanguage, FollowsTheGameLanguage) {
  const LanguageCase& c = GetParam();
  // With day 2 stored, one showing holds the three states at once: slot 1 collected, slot 2
  // current, slot 3 still to come.
  prefs().setInt(PrefKeys::CURRENT_DAY, 2);
  Start();
  LanguageContoller::ChangeLanguage(c.language);
  ShowGiftPanel();
  EXPECT_EQ(Slot(1).Status->text, c.collected);
  EXPECT_EQ(Slot(2).Status->text, c.current);
  EXPECT_EQ(Slot(3).Status->text, c.later);
  EXPECT_EQ(Slot(7).Day->text, c.day7);
  EXPECT_EQ(Slot(1).WeaponName->text, c.gift);
  EXPECT_EQ(Slot(7).WeaponName->text, c.randomKnife);
  // Every name on one line at one size, the largest at which the longest fits its tile.
  float size = 0;
  for (int day = 1; day <= 7; ++day) {
    const engine::Text& name = *Slot(day).WeaponName;
    // Day 1's size becomes the reference that the other six are compared with.
    if (day == 1) size = name.fontSize;
    EXPECT_EQ(name.fontSize, size) << "day " << day;
    // The width the text would take on its own must not exceed the width of its object, or the
    // name would wrap or spill over.
    EXPECT_LE(name.PreferredSize().x, name.gameObject().size().x) << "day " << day;
  }
}

// The lambda at the end names each test after its row, so a failure shows the language instead of
// an index.
INSTANTIATE_TEST_SUITE_P(
    Languages, StatusLanguage,
    ::testing::Values(LanguageCase{"English", SystemLanguage::English, "Collected", "Get!",
                                   "Unavailable", "Day 7", "Gift", "Random knife"},
                      LanguageCase{"Russian", SystemLanguage::Russian, "Получено", "Получить!",
                                   "Недоступно", "День 7", "Подарок", "Случайный нож"},
                      LanguageCase{"Ukrainian", SystemLanguage::Ukrainian, "Оптиманно", "Оптимати!",
                                   "Недоступний", "День 7", "Подарунок", "Випадковий ніж"},
                      // A language the game does not speak reads English.
                      LanguageCase{"Other", static_cast<SystemLanguage>(14), "Collected", "Get!",
                                   "Unavailable", "Day 7", "Gift", "Random knife"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

}  // namespace
}  // namespace rewards_test
