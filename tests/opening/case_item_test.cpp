// The strip cell: each draw operation, fed by the context's random source, puts the drawn item's
// picture, its grade's gradient and its name into the cell's widgets and keeps the item; clearing
// empties the cell, and a container that can yield nothing leaves it empty, not stale.
#include "opening/case_item.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "catalogue/lookups.h"
#include "catalogue_fixture.h"
#include "platform/core/context.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "test_engine.h"

namespace {

// Hands out queued whole numbers, checking each lies in the range asked for.
class ScriptedRandom final : public engine::Random {
 public:
  // An empty queue is reported as a failure but still answered with the lowest allowed number, so
  // the draw can finish. A number outside the range is reported and handed out as it stands.
  int Range(int minInclusive, int maxExclusive) override {
    if (values.empty()) {
      ADD_FAILURE() << "the draw asked for more numbers than scripted";
      return minInclusive;
    }
    const int v = values.front();
    values.pop_front();
    EXPECT_GE(v, minInclusive);
    EXPECT_LT(v, maxExclusive);
    return v;
  }
  // Takes nothing from the queue, so only whole-number draws count against the script.
  float Range(float minInclusive, float) override { return minInclusive; }
  std::deque<int> values;
};

// One cell with its three widgets wired by hand, over the small catalogue. The order of the
// members matters: the context copies the engine's and swaps in the scripted source, so env and
// random come before it, and the scope that installs it comes after.
class CaseItemTest : public ::testing::Test {
 protected:
  CaseItemTest() {
    engine::Object* cell = engine::Object::CreateUI("Cell");
    item = cell->AddComponent<CaseItem>();
    // Given a value of its own so that the clearing test can see it survive.
    item->id = 3;
    item->_gradImage = engine::Object::CreateUI("Gradient", cell)->AddComponent<engine::Image>();
    item->_weaponImage = engine::Object::CreateUI("Picture", cell)->AddComponent<engine::Image>();
    item->_weaponName = engine::Object::CreateUI("Name", cell)->AddComponent<engine::Text>();
    // Starting empty means a draw has to switch the widgets on itself.
    item->Clear();
  }

  const Rarity& Grade(const char* id) const {
    return *Catalogue::FindRarityById(data.rarities.rarities, id);
  }
  bool PictureShown() const { return item->_weaponImage->gameObject().activeSelf(); }
  bool GradientShown() const { return item->_gradImage->gameObject().activeSelf(); }

  testing_support::TestEngine env;
  ScriptedRandom random;
  engine::Context context = [this] {
    engine::Context c = env.eng.context();
    c.random = &random;
    return c;
  }();
  engine::ContextScope scope{context};
  testing_support::CatalogueData data = testing_support::SmallCatalogue();
  CaseItem* item = nullptr;
};

TEST_F(CaseItemTest, EachDrawFillsTheCellFromTheContextsRandomSource) {
  struct Case {
    const char* what;
    std::function<void(CaseItem&, const testing_support::CatalogueData&)> draw;
    std::deque<int> numbers;  // grade roll, then the pick (fragments: the pick only)
    int weaponId;             // 0: a gift content
    const char* giftName;
    const char* picture;
    const char* gradient;
    const char* name;
  };
  // The returned draw captures id and type by value, because it runs in the loop below, after this
  // call has returned.
  const auto initCase = [](const char* id, SimulatorType type) {
    return [=](CaseItem& c, const testing_support::CatalogueData& d) {
      c.InitCase(id, type, d.weapons, d.rarities);
    };
  };
  // In the scripts for "1C" a roll of 50 gives the common grade and 10 the rare one; the pick is
  // an index among that grade's weapons. So {10, 0} yields weapon 2 and {10, 2} weapon 8, which
  // comes out of the rare roll yet shows the gradient of the nameless grade.
  const std::vector<Case> cases = {
      {"case: common grade, plain picture",
       initCase("1C", SimulatorType::Case),
       {50, 0},
       1,
       nullptr,
       "Weapons/w1",
       "Rarity/grad_COMMON",
       "Pistol | Dust"},
      {"case: preview picture wins",
       initCase("1C", SimulatorType::Case),
       {10, 0},
       2,
       nullptr,
       "Weapons/w2_preview",
       "Rarity/grad_RARE",
       "Rifle | Storm"},
      {"case: a nameless weapon shows the nameless grade",
       initCase("1C", SimulatorType::Case),
       {10, 2},
       8,
       nullptr,
       "Weapons/w8",
       "Rarity/grad_NAME1",
       "Blade | Echo"},
      {"fragment case by its own column",
       initCase("FC", SimulatorType::Fragment),
       {1, 0},
       803,
       nullptr,
       "Weapons/w803",
       "Rarity/grad_NAME1",
       "Fragment 803"},
      {"box",
       initCase("1B", SimulatorType::Box),
       {20, 0},
       6,
       nullptr,
       "Weapons/w6",
       "Rarity/grad_RARE",
       "Charm | Bell"},
      {"box 7B by the sticker column",
       initCase("7B", SimulatorType::Box),
       {50, 0},
       5,
       nullptr,
       "Weapons/w5",
       "Rarity/grad_COMMON",
       "Sticker | Star"},
      {"fragment set",
       [](CaseItem& c, const testing_support::CatalogueData& d) {
         // A fragment set has no grade to roll, so its script is the pick alone.
         c.InitFragment("800", SimulatorType::Fragment, d.weapons, d.rarities);
       },
       {0},
       100,
       nullptr,
       "Weapons/w100",
       "Rarity/grad_CASE4",
       "Crafted | 800"},
      {"gift",
       [](CaseItem& c, const testing_support::CatalogueData& d) {
         c.InitGift(d.gifts, d.rarities);
       },
       {50, 1},
       0,
       "Gift Gift",
       "Gifts/gift",
       "Rarity/grad_COMMON",
       "Gift Gift"},
  };
  // The rows share one cell without clearing it in between, so each draw also has to replace what
  // the one before left; the gift at the end must drop the weapon held until then.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    random.values = c.numbers;
    c.draw(*item, data);
    // Together with the failure on an empty queue this pins the exact count of numbers a draw
    // takes.
    EXPECT_TRUE(random.values.empty()) << "numbers left over";
    if (c.weaponId != 0) {
      ASSERT_NE(item->Weapon(), nullptr);
      EXPECT_EQ(item->Weapon()->id, c.weaponId);
      EXPECT_EQ(item->Gift(), nullptr);
    } else {
      EXPECT_EQ(item->Weapon(), nullptr);
      ASSERT_NE(item->Gift(), nullptr);
      EXPECT_EQ(item->Gift()->giftName, c.giftName);
    }
    EXPECT_EQ(item->_weaponImage->sprite.path, c.picture);
    EXPECT_EQ(item->_gradImage->sprite.path, c.gradient);
    EXPECT_EQ(item->_weaponName->text, c.name);
    EXPECT_TRUE(PictureShown());
    EXPECT_TRUE(GradientShown());
  }
}

// The cell keeps pointers, not copies: the lists must outlive the held item and must not be
// reallocated meanwhile.
TEST_F(CaseItemTest, HeldItemsPointIntoTheGivenLists) {
  random.values = {50, 0};
  item->InitCase("1C", SimulatorType::Case, data.weapons, data.rarities);
  EXPECT_EQ(item->Weapon(), &data.weapons.weapons[0]);
  random.values = {50, 0};
  item->InitGift(data.gifts, data.rarities);
  EXPECT_EQ(item->Gift(), &data.gifts.gifts[0]);
}

TEST_F(CaseItemTest, ClearEmptiesTheCell) {
  random.values = {10, 0};
  item->InitCase("1C", SimulatorType::Case, data.weapons, data.rarities);
  ASSERT_NE(item->Weapon(), nullptr);
  item->Clear();
  EXPECT_EQ(item->Weapon(), nullptr);
  EXPECT_EQ(item->Gift(), nullptr);
  EXPECT_FALSE(PictureShown());
  EXPECT_FALSE(GradientShown());
  EXPECT_EQ(item->_weaponName->text, "");
  EXPECT_EQ(item->id, 3);

  // The same again from a gift, since weapon and gift are held separately.
  random.values = {50, 1};
  item->InitGift(data.gifts, data.rarities);
  item->Clear();
  EXPECT_EQ(item->Gift(), nullptr);
  EXPECT_FALSE(PictureShown());
}

TEST_F(CaseItemTest, AContainerThatYieldsNothingLeavesTheCellEmpty) {
  // Filled first, so that anything stale would be seen after the failed draw.
  random.values = {10, 0};
  item->InitCase("1C", SimulatorType::Case, data.weapons, data.rarities);
  ASSERT_NE(item->Weapon(), nullptr);
  engine::LogCapture log;
  // The two scripted numbers are used up, so this draw must give up before asking for a random
  // number; asking would fail the test.
  item->InitCase("no_such_case", SimulatorType::Case, data.weapons, data.rarities);
  EXPECT_EQ(item->Weapon(), nullptr);
  EXPECT_FALSE(PictureShown());
  EXPECT_FALSE(GradientShown());
  EXPECT_EQ(item->_weaponName->text, "");
  EXPECT_FALSE(log.lines().empty());
}

TEST_F(CaseItemTest, ASkinWhoseGradeIsMissingShowsNoGradient) {
  // A copy of the first weapon, moved to fragment set 42 and given a grade id meant to match
  // nothing. The reference is taken after push_back, which may move the whole list.
  data.weapons.weapons.push_back(data.weapons.weapons[0]);
  Weapon& stray = data.weapons.weapons.back();
  stray.id = 900;
  stray.caseId = "";
  stray.fragmentId = 42;
  stray.rarityCaseId = "NO_GRADE";
  // A box draw shows a gradient first, so the next draw has to hide it and not merely leave it
  // alone.
  random.values = {50, 0};
  item->InitCase("1B", SimulatorType::Box, data.weapons, data.rarities);
  ASSERT_TRUE(GradientShown());
  random.values = {0};
  item->InitFragment("42", SimulatorType::Fragment, data.weapons, data.rarities);
  ASSERT_NE(item->Weapon(), nullptr);
  EXPECT_EQ(item->Weapon()->id, 900);
  EXPECT_TRUE(PictureShown());
  EXPECT_FALSE(GradientShown());
}

}  // namespace
