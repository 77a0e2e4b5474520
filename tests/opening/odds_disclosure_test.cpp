// The disclosed odds: the exact chances worked out from the draw rule (restarts, StatTrack
// thinning, uneven and excluded grades), percentages that add up to 100, the container names of
// the command line, and a chi-square test of the strip's real draws against the computed odds for
// every container of the shipped catalogue.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <numeric>
#include <string>
#include <vector>

#include "catalogue/catalogue_paths.h"
#include "catalogue/lookups.h"
#include "opening/odds_report.h"
#include "opening/strip_odds.h"
#include "platform/assets/asset_store.h"
#include "platform/core/random.h"

namespace {

using StripOdds::StripRule;

Rarity Grade(std::string id, float caseT, float boxT = -1, float stickerT = -1,
             float fragmentT = -1) {
  Rarity r;
  r.chanceId = id;
  r.chanceName = id;
  r.chanceCase = caseT;
  r.chanceBox = boxT;
  r.chanceSticker = stickerT;
  r.chanceFragment = fragmentT;
  return r;
}

Weapon Item(int id, std::string caseId, std::string grade, bool statTrack = false) {
  Weapon w;
  w.id = id;
  w.weaponName = "w" + std::to_string(id);
  w.caseId = std::move(caseId);
  w.rarityCaseId = std::move(grade);
  w.isStatTrack = statTrack;
  return w;
}

std::map<int, double> ById(const StripOdds::ContainerOdds& odds) {
  std::map<int, double> out;
  for (const auto& item : odds.items) out[item.weapon->id] = item.probability;
  return out;
}

TEST(OddsDisclosure, ChancesFollowTheDrawRuleExactly) {
  // Case column: B wins rolls 12..35 (thresholds compare as floats: 35.5 takes 0..35), D 3..11,
  // E 0..2 (2.5 takes 0, 1, 2), A the other 64. X is excluded; D holds nothing in this case, so
  // its rolls restart the draw.
  RarityDatabase rarities;
  rarities.rarities = {Grade("A", 0), Grade("B", 35.5f), Grade("X", -1), Grade("D", 12),
                       Grade("E", 2.5f)};
  WeaponDatabase weapons;
  weapons.weapons = {Item(1, "K", "A"),       Item(2, "K", "A"), Item(3, "K", "B"),
                     Item(4, "K", "B", true), Item(5, "K", "X"), Item(7, "K", "E"),
                     Item(8, "OTHER", "B")};
  const auto odds = StripOdds::ComputeOdds(StripRule::Case, "K", weapons, rarities, GiftDatabase{});
  ASSERT_TRUE(odds.possible);
  // One attempt, in rolls x fifths: A 64 shared by two (160 each), B 24 shared by a plain (60)
  // and a StatTrack (12), E 3 for one (15); D's 9 rolls restart. Total 407.
  const double total = 160 + 160 + 60 + 12 + 15;
  const std::map<int, double> expected = {{1, 160 / total}, {2, 160 / total}, {3, 60 / total},
                                          {4, 12 / total},  {5, 0.0},         {7, 15 / total}};
  const auto got = ById(odds);
  ASSERT_EQ(got.size(), expected.size());  // weapon 8 is in another case
  for (const auto& [id, p] : expected) EXPECT_NEAR(got.at(id), p, 1e-12) << "weapon " << id;

  std::map<std::string, double> grades;
  for (const auto& g : odds.grades) grades[g.grade->chanceId] = g.probability;
  EXPECT_NEAR(grades["A"], 320 / total, 1e-12);
  EXPECT_NEAR(grades["B"], 72 / total, 1e-12);
  EXPECT_EQ(grades["D"], 0.0);
  EXPECT_EQ(grades.count("X"), 0u);

  // A fragment set: no grade draw, a uniform pick with StatTrack at a fifth.
  WeaponDatabase skins;
  for (int id : {1, 2, 3}) {
    Weapon w = Item(id, "", "A", id == 3);
    w.fragmentId = 800;
    skins.weapons.push_back(w);
  }
  const auto set =
      ById(StripOdds::ComputeOdds(StripRule::Fragment, "800", skins, rarities, GiftDatabase{}));
  EXPECT_NEAR(set.at(1), 5.0 / 11, 1e-12);
  EXPECT_NEAR(set.at(3), 1.0 / 11, 1e-12);

  // A container that can yield nothing says so, with every chance 0.
  const auto none =
      StripOdds::ComputeOdds(StripRule::Case, "NOPE", weapons, rarities, GiftDatabase{});
  EXPECT_FALSE(none.possible);
}

TEST(OddsDisclosure, PercentagesAddUpToAHundredWithEnoughDigits) {
  struct Row {
    std::vector<double> probabilities;
    int decimals;
    std::vector<long long> units;
  };
  const Row rows[] = {
      {{1.0 / 3, 1.0 / 3, 1.0 / 3}, 2, {3334, 3333, 3333}},
      {{400.0 / 480, 25.0 / 480, 5.0 / 480, 25.0 / 480, 25.0 / 480}, 2, {8333, 521, 104, 521, 521}},
      // The smallest chance 0.0128 % takes three decimals to show two digits (0.013 %), and
      // 0.0012 % four (0.0012 %).
      {{0.000128, 0.999872}, 3, {13, 99987}},
      {{0.000012, 0.999988}, 4, {12, 999988}},
      // A chance of 0 stays 0 and takes no leftover unit.
      {{0.0, 0.5, 0.5}, 2, {0, 5000, 5000}},
  };
  for (const Row& row : rows) {
    const StripOdds::PercentShares shares = StripOdds::RoundPercentages(row.probabilities);
    EXPECT_EQ(shares.decimals, row.decimals);
    EXPECT_EQ(shares.units, row.units);
  }
  // A grade of three sixths shows 50.00 %, its items 16.67, 16.67 and 16.66 under it.
  EXPECT_EQ(StripOdds::RoundToTotal({1.0 / 6, 1.0 / 6, 1.0 / 6}, 2, 5000),
            (std::vector<long long>{1667, 1667, 1666}));
  EXPECT_EQ(StripOdds::PercentText(8333, 2), "83.33\u00a0%");
  EXPECT_EQ(StripOdds::PercentText(128, 4), "0.0128\u00a0%");
  EXPECT_EQ(StripOdds::PercentText(10000, 2), "100.00\u00a0%");
}

// The shipped catalogue, read as the program's --odds reads it.
OddsReport::Catalogue ShippedCatalogue() {
  const engine::AssetStore assets(engine::AssetStore::DefaultRoot());
  OddsReport::Catalogue c;
  c.weapons = assets.LoadRecord<WeaponDatabase>(CataloguePaths::WEAPON_DATA).value();
  c.cases = assets.LoadRecord<CaseDatabase>(CataloguePaths::CASE_DATA).value();
  c.boxes = assets.LoadRecord<BoxDatabase>(CataloguePaths::BOX_DATA).value();
  c.gifts = assets.LoadRecord<GiftDatabase>(CataloguePaths::GIFT_DATA).value();
  c.rarities = assets.LoadRecord<RarityDatabase>(CataloguePaths::RARITY_DATA).value();
  return c;
}

// Every container the shipped catalogue can open: each case, each box, the gift, and each
// fragment record that creates a skin.
std::vector<OddsReport::Container> EveryContainer(const OddsReport::Catalogue& c) {
  std::vector<OddsReport::Container> out;
  for (const Case& k : c.cases.cases) out.push_back({SimulatorType::Case, k.caseId, k.caseName});
  for (const Box& b : c.boxes.boxes) out.push_back({SimulatorType::Box, b.boxId, b.boxName});
  out.push_back({SimulatorType::Gift, "", "Gift"});
  for (const Weapon& w : c.weapons.weapons) {
    const std::string id = Catalogue::ItemIdText(w.id);
    if (w.isFragment && !Catalogue::FragmentSkins(c.weapons.weapons, id).empty()) {
      out.push_back({SimulatorType::Fragment, id, w.weaponName});
    }
  }
  return out;
}

// The chi-square value a statistic with `df` degrees of freedom exceeds with probability 1e-4
// (Wilson-Hilferty).
double ChiSquareCritical(int df) {
  constexpr double Z = 3.7190;  // the standard normal's upper 1e-4 point
  const double k = static_cast<double>(df);
  const double a = 2.0 / (9.0 * k);
  return k * std::pow(1.0 - a + Z * std::sqrt(a), 3.0);
}

TEST(OddsDisclosure, TheStripsDrawsMatchTheComputedOddsForEveryShippedContainer) {
  // Each container: 20000 cells drawn by the strip's own code at a fixed seed, counted per item
  // and tested against the computed chances (cells expecting fewer than 5 merged into one), at a
  // significance of 1e-4. An item with chance 0 must never come up.
  constexpr int DRAWS = 20000;
  const OddsReport::Catalogue c = ShippedCatalogue();
  const std::vector<OddsReport::Container> containers = EveryContainer(c);
  ASSERT_GE(containers.size(), c.cases.cases.size() + c.boxes.boxes.size() + 2);
  std::uint64_t seed = 1;
  for (const OddsReport::Container& container : containers) {
    SCOPED_TRACE(container.name + " (" + container.id + ")");
    const StripRule rule = StripOdds::RuleFor(container.kind, container.id, c.weapons);
    const auto odds = StripOdds::ComputeOdds(rule, container.id, c.weapons, c.rarities, c.gifts);
    ASSERT_TRUE(odds.possible);
    double sum = 0.0;
    for (const auto& item : odds.items) sum += item.probability;
    EXPECT_NEAR(sum, 1.0, 1e-9);

    engine::SeededRandom random(seed++);
    std::vector<int> counts(odds.items.size(), 0);
    for (int n = 0; n < DRAWS; ++n) {
      const StripOdds::StripDraw draw =
          StripOdds::Draw(rule, container.id, c.weapons, c.rarities, c.gifts, random);
      ASSERT_FALSE(draw.empty());
      const StripOdds::ItemOdds* item = draw.weapon ? odds.Find(draw.weapon) : odds.Find(draw.gift);
      ASSERT_TRUE(item) << "a drawn item the odds do not list";
      ++counts[static_cast<std::size_t>(item - odds.items.data())];
    }
    double chi = 0.0;
    int bins = 0;
    double restExpected = 0.0;
    double restObserved = 0.0;
    for (std::size_t i = 0; i < odds.items.size(); ++i) {
      const double expected = odds.items[i].probability * DRAWS;
      if (odds.items[i].probability == 0.0) {
        EXPECT_EQ(counts[i], 0) << odds.items[i].weapon->weaponName;
        continue;
      }
      if (expected < 5.0) {
        restExpected += expected;
        restObserved += counts[i];
        continue;
      }
      chi += (counts[i] - expected) * (counts[i] - expected) / expected;
      ++bins;
    }
    if (restExpected > 0.0) {
      chi += (restObserved - restExpected) * (restObserved - restExpected) / restExpected;
      ++bins;
    }
    if (bins < 2) continue;  // one possible item: nothing to compare
    EXPECT_LT(chi, ChiSquareCritical(bins - 1)) << bins << " cells";
  }
}

TEST(OddsDisclosure, ContainerNamesAndTheJsonShape) {
  const OddsReport::Catalogue c = ShippedCatalogue();
  struct Row {
    const char* text;
    bool found;
    SimulatorType kind;
  };
  const Row rows[] = {
      {"ember_case", true, SimulatorType::Case}, {"case:ember_case", true, SimulatorType::Case},
      {"7B", true, SimulatorType::Box},          {"798", true, SimulatorType::Fragment},
      {"gift", true, SimulatorType::Gift},       {"box:ember_case", false, SimulatorType::Box},
      {"1", false, SimulatorType::Fragment},  // a weapon, not a fragment
      {"nothing", false, SimulatorType::Case}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    const auto container = OddsReport::FindContainer(c, row.text);
    ASSERT_EQ(container.has_value(), row.found);
    if (container) {
      EXPECT_EQ(container->kind, row.kind);
    }
  }

  const auto box = OddsReport::FindContainer(c, "7B").value();
  const auto odds = nlohmann::json::parse(OddsReport::OddsJson(c, box));
  EXPECT_EQ(odds["container"]["id"], "7B");
  double items = 0.0;
  for (const auto& item : odds["items"]) {
    ASSERT_TRUE(item.contains("id") && item.contains("grade") && item.contains("probability"));
    items += item["probability"].get<double>();
  }
  double grades = 0.0;
  for (const auto& grade : odds["grades"]) grades += grade["probability"].get<double>();
  EXPECT_NEAR(items, 1.0, 1e-9);
  EXPECT_NEAR(grades, 1.0, 1e-9);

  engine::SeededRandom random(3);
  const auto run = nlohmann::json::parse(OddsReport::SimulateJson(c, box, 500, random));
  ASSERT_EQ(run["items"].size(), odds["items"].size());
  int counted = 0;
  for (std::size_t i = 0; i < run["items"].size(); ++i) {
    EXPECT_EQ(run["items"][i]["id"], odds["items"][i]["id"]);
    counted += run["items"][i]["count"].get<int>();
  }
  EXPECT_EQ(counted, 500);
  int byGrade = 0;
  for (const auto& grade : run["grades"]) byGrade += grade["count"].get<int>();
  EXPECT_EQ(byGrade, 500);
}

}  // namespace
