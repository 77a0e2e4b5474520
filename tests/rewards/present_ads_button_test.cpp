// The advert-funded present: the draw gives the common weapon in 85 of 100 cases, a paid-out
// advert shows the drawn weapon, stores it and counts as an Ad action, an advert closed early
// gives nothing, and the panel shows one card per configured pair.
#include <gtest/gtest.h>

#include <deque>
#include <utility>

#include "catalogue/item_type.h"
#include "platform/core/random.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "present_fixture.h"

namespace present_test {
namespace {

// A random source that hands out the given values and records the ranges asked for.
class ScriptedRandom final : public engine::Random {
 public:
  // Takes the next value whatever the range. The test has to queue one value per draw, as front()
  // on an empty deque is undefined.
  int Range(int minInclusive, int maxExclusive) override {
    ranges.emplace_back(minInclusive, maxExclusive);
    const int v = values.front();
    values.pop_front();
    return v;
  }
  // Fractional draws use up no queued value and leave no range behind.
  float Range(float minInclusive, float) override { return minInclusive; }

  std::deque<int> values;
  std::vector<std::pair<int, int>> ranges;
};

// Puts a random source in the context for one scope.
class UseRandom {
 public:
  // Remembers the source in place before replacing it. The new source is not owned, so it must
  // outlive this object; declaring it first ensures that, since locals are destroyed in reverse
  // order.
  explicit UseRandom(engine::Random* random) : previous_(engine::Ctx().random) {
    engine::Ctx().random = random;
  }
  // Runs on a failed ASSERT as well, so the context is not left pointing at a source that has gone
  // out of scope.
  ~UseRandom() { engine::Ctx().random = previous_; }

 private:
  engine::Random* previous_;
};

// ---- the draw ---------------------------------------------------------------------------------

class PresentDraw : public PresentFixture {
 protected:
  // Gives an already built button another pair of weapon ids, so the draw can be tested without
  // building a panel for each pair.
  PresentAdsButton& Button(int first, int second) {
    PresentAdsButton& b = *presents.at(0);
    b.first = first;
    b.second = second;
    return b;
  }
};

TEST_F(PresentDraw, BelowEightyFiveGivesTheFirstWeaponFromThereTheSecond) {
  PresentAdsButton& button = Button(PISTOL, KNIFE);
  ScriptedRandom random;
  UseRandom use(&random);
  // The two ends of the range and the two values around the limit: 84 is the last to give the
  // first weapon, 85 the first to give the second.
  const std::pair<int, int> cases[] = {{0, PISTOL}, {84, PISTOL}, {85, KNIFE}, {99, KNIFE}};
  for (const auto& [r, id] : cases) {
    SCOPED_TRACE(r);
    // One queued value per draw, so a second draw inside GetWeapon would find the queue empty.
    random.values = {r};
    const Weapon* weapon = button.GetWeapon();
    ASSERT_NE(weapon, nullptr);
    EXPECT_EQ(weapon->id, id);
  }
  // The upper bound is exclusive, so the draw runs from 0 to 99: 85 values give the first weapon
  // and 15 the second.
  for (const auto& range : random.ranges) EXPECT_EQ(range, (std::pair<int, int>{0, 100}));
}

TEST_F(PresentDraw, OverManySeededPresentsAboutEightyFivePercentGiveTheFirst) {
  PresentAdsButton& button = Button(RIFLE, BLADE);
  constexpr int DRAWS = 4000;
  // Fixed seeds make the shares repeatable: a run that passes once does not fail later by chance.
  for (std::uint64_t seed : {1u, 7u, 2026u}) {
    SCOPED_TRACE(seed);
    engine::SeededRandom random(seed);
    UseRandom use(&random);
    int firsts = 0;
    for (int i = 0; i < DRAWS; ++i) {
      const Weapon* weapon = button.GetWeapon();
      ASSERT_NE(weapon, nullptr);
      // A third weapon would otherwise pass unnoticed as one that is not the first.
      ASSERT_TRUE(weapon->id == RIFLE || weapon->id == BLADE) << weapon->id;
      firsts += weapon->id == RIFLE ? 1 : 0;
    }
    // Four standard deviations of the share over this many draws is about 2.3 points.
    EXPECT_NEAR(static_cast<double>(firsts) / DRAWS, 0.85, 0.025);
  }
}

TEST_F(PresentDraw, TheSameIdInBothFieldsAlwaysGivesThatWeapon) {
  PresentAdsButton& button = Button(KNIFE, KNIFE);
  // The draw is left to the game's own source. At 15 % the second field is practically certain to
  // be chosen somewhere in 300 draws, so both branches are covered.
  for (int i = 0; i < 300; ++i) {
    const Weapon* weapon = button.GetWeapon();
    ASSERT_NE(weapon, nullptr);
    EXPECT_EQ(weapon->id, KNIFE);
  }
  EXPECT_EQ(button.GetWeapon()->weaponName, "Knife | Fang");
}

TEST_F(PresentDraw, AnIdTheCatalogueLacksGivesNothingAndOpensNoView) {
  PresentAdsButton& button = Button(PISTOL, 9999);
  ScriptedRandom random;
  UseRandom use(&random);
  // Two values for two draws, one in GetWeapon and one in Present. 85 picks the second field,
  // whose id 9999 is not in the catalogue.
  random.values = {85, 85};
  EXPECT_EQ(button.GetWeapon(), nullptr);
  button.Present();
  Frames(1);
  // Present has to stop at the null weapon, before it stores an entry or opens the view.
  EXPECT_TRUE(Entries().empty());
  EXPECT_FALSE(InspectShown());
}

// ---- through the advert -----------------------------------------------------------------------

using Present = PresentFixture;

// The order matters here: an advert must be loaded before the tap, and the weapon is drawn and
// stored once it has paid out.
TEST_F(Present, APaidOutAdvertShowsTheWeaponAddsOneEntryAndCountsAnAdAction) {
  AwaitAdvert();
  PresentAdsButton& button = *presents.at(1);
  Tap(button);
  // The tap has put an advert on the screen, so the empty storage checked next means that the gift
  // waits for it.
  ASSERT_NE(Local().showing(), nullptr);
  EXPECT_TRUE(Entries().empty()) << "nothing before the advert pays out";
  WatchRewarded();

  const std::vector<StorageItem> entries = Entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].itemType, ItemType::Weapon);
  // The draw is not scripted, so either weapon of this pair is accepted.
  EXPECT_TRUE(entries[0].itemId == "2" || entries[0].itemId == "8") << entries[0].itemId;
  EXPECT_TRUE(InspectShown());
  EXPECT_EQ(AdCounters(false), 1);
  EXPECT_EQ(AdCounters(true), 1);

  // The next present needs an advert of its own; it can be taken again.
  panels->CloseInspectWeapon();
  AwaitAdvert();
  // A newly loaded advert gives nothing by itself; the entry count changes after the next one is
  // watched.
  EXPECT_EQ(Entries().size(), 1u);
  Tap(button);
  WatchRewarded();
  EXPECT_EQ(Entries().size(), 2u);
  EXPECT_TRUE(InspectShown());
  EXPECT_EQ(AdCounters(true), 2);
}

TEST_F(Present, ClosingTheAdvertBeforeItPaysGivesNothingAndOpensNoView) {
  AwaitAdvert();
  Tap(*presents.at(0));
  ASSERT_NE(Local().showing(), nullptr);
  // Half the countdown leaves the advert showing but not yet paid out when it is closed.
  RunFor(REWARDED_COUNTDOWN / 2);
  Local().Rewarded().Close();
  Frames(2);
  EXPECT_TRUE(Entries().empty());
  EXPECT_FALSE(InspectShown());
  EXPECT_EQ(AdCounters(true), 0);
}

TEST_F(Present, WithNoAdvertLoadedAPressOnlyAsksForOne) {
  // No AwaitAdvert comes first, so the press finds nothing loaded.
  Tap(*presents.at(0));
  Frames(1);
  EXPECT_EQ(Local().showing(), nullptr);
  EXPECT_TRUE(Entries().empty());
  EXPECT_FALSE(InspectShown());
  // An advert arrives after the press, and the press itself has still given nothing.
  AwaitAdvert();
  EXPECT_TRUE(Local().Rewarded().IsLoaded());
}

// ---- the panel --------------------------------------------------------------------------------

class PresentPanel : public PresentFixture {
 protected:
  // The middle pair names an id that the catalogue lacks, between two valid ones, so the test also
  // shows that the cards after it move up.
  PresentPanel() : PresentFixture({{PISTOL, KNIFE}, {RIFLE, 9999}, {RIFLE, BLADE}}) {}
  // Returns an empty string for a missing object. The EXPECT has already named the path by then,
  // and the caller's comparison fails without a null dereference.
  std::string TextOf(const char* path) {
    const engine::Object* o = panel->Find(path);
    EXPECT_NE(o, nullptr) << path;
    return o ? o->GetComponent<engine::Text>()->text : "";
  }
  std::string PictureOf(const char* path) {
    const engine::Object* o = panel->Find(path);
    EXPECT_NE(o, nullptr) << path;
    return o ? o->GetComponent<engine::Image>()->sprite.path : "";
  }
};

TEST_F(PresentPanel, EachValidPairGetsACardWithBothWeaponsAndTheirChances) {
  // Both cards are indexed below, so the test cannot go on with fewer.
  ASSERT_EQ(presents.size(), 2u) << "the pair naming no weapon is left out";
  EXPECT_EQ(presents[0]->first, PISTOL);
  EXPECT_EQ(presents[0]->second, KNIFE);
  // The third configured pair takes the second place, so objects and cards are numbered by valid
  // pairs, not by their position in the configuration.
  EXPECT_EQ(presents[1]->first, RIFLE);
  EXPECT_EQ(presents[1]->second, BLADE);

  EXPECT_EQ(TextOf("Content/Present1/Common/Name"), "Pistol | Dust");
  EXPECT_EQ(TextOf("Content/Present1/Common/Chance"), "85%");
  EXPECT_EQ(PictureOf("Content/Present1/Common/Image"), "Weapons/w1");
  EXPECT_EQ(TextOf("Content/Present1/Rare/Name"), "Knife | Fang");
  // The rare chance is what the common one leaves: 100 - 85 = 15.
  EXPECT_EQ(TextOf("Content/Present1/Rare/Chance"), "15%");
  EXPECT_EQ(PictureOf("Content/Present1/Rare/Image"), "Weapons/w4");
  EXPECT_EQ(TextOf("Content/Present2/Rare/Name"), "Blade | Echo");
  EXPECT_EQ(PictureOf("Content/Present2/Watch/Advert"), "UI/Icons/advert");
  EXPECT_EQ(TextOf("Content/Present2/Watch/Caption"), "Watch advert");
}

TEST_F(PresentPanel, TheCardsFitTheContentAreaWithoutOverlapping) {
  // Area and cards are both taken in world coordinates, so they can be compared although they sit
  // at different levels of the panel.
  const engine::Rect area = panel->Find("Content")->worldRect();
  for (size_t i = 0; i < presents.size(); ++i) {
    SCOPED_TRACE(i);
    const engine::Rect card = presents[i]->gameObject().worldRect();
    // A minimum height, so that the cards cannot meet the other checks by shrinking to nothing.
    EXPECT_GE(card.height, 120.0f);
    EXPECT_GE(card.x, area.x);
    EXPECT_LE(card.xMax(), area.xMax());
    EXPECT_GE(card.y, area.y);
    EXPECT_LE(card.yMax(), area.yMax());
    // The first card has no predecessor. With two cards this single comparison covers the only
    // pair.
    if (i > 0) {
      EXPECT_FALSE(card.Overlaps(presents[i - 1]->gameObject().worldRect()));
    }
  }
}

}  // namespace
}  // namespace present_test
