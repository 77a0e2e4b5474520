// The strip's odds: grade and item shares over many seeded draws against the threshold formula,
// the grade rule's fixed points (K[0] never compared, one kept grade, a last grade at 100), the
// StatTrack thinning with its fresh grade draw, the columns of box "7B" and of fragment cases, the
// gradient each rule shows, and containers that can yield nothing ending with an empty draw.
#include "opening/strip_odds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/random.h"

namespace {

using Catalogue::GradeColumn;
using StripOdds::StripDraw;

// Hands out queued whole numbers, checking each lies in the range asked for.
class ScriptedRandom final : public engine::Random {
 public:
  // An empty script is valid: a whole-number request then fails the test, so it suits draws that
  // must end without rolling.
  explicit ScriptedRandom(std::deque<int> values) : values_(std::move(values)) {}
  // A value outside the asked range is reported but still returned, so the test runs on with the
  // scripted number. With the queue empty it falls back to the lower bound, which keeps the call
  // from reading the front of an empty deque.
  int Range(int minInclusive, int maxExclusive) override {
    ++calls;
    if (values_.empty()) {
      ADD_FAILURE() << "the draw asked for more numbers than scripted";
      return minInclusive;
    }
    const int v = values_.front();
    values_.pop_front();
    EXPECT_GE(v, minInclusive);
    EXPECT_LT(v, maxExclusive);
    return v;
  }
  // Neither counted nor taken from the queue, so calls and exhausted() speak for whole-number
  // draws only.
  float Range(float minInclusive, float) override { return minInclusive; }
  // Catches a draw that used fewer numbers than scripted. Together with the failure on an empty
  // queue, it pins the exact count of numbers a draw consumes.
  bool exhausted() const { return values_.empty(); }
  int calls = 0;

 private:
  std::deque<int> values_;
};

// The thresholds come in the order case, box, sticker, fragment. A column left at -1 excludes the
// grade there, while 0 keeps it. The gradient path carries the id, so a test can tell which
// grade's gradient was shown.
Rarity Grade(std::string id, float caseT, float boxT = -1, float stickerT = -1,
             float fragmentT = -1) {
  Rarity r;
  r.chanceId = id;
  r.chanceCase = caseT;
  r.chanceBox = boxT;
  r.chanceSticker = stickerT;
  r.chanceFragment = fragmentT;
  r.gradientSprite.path = "Rarity/" + id;
  return r;
}

// Fills only the fields the case rule reads; tests of boxes and fragment sets put boxId,
// rarityBoxId or fragmentId on the result. The preview picture stays unset, so a cell falls back
// to the main sprite.
Weapon Item(int id, std::string caseId, std::string grade, bool statTrack = false) {
  Weapon w;
  w.id = id;
  w.weaponName = "w" + std::to_string(id);
  w.caseId = std::move(caseId);
  w.rarityCaseId = std::move(grade);
  w.isStatTrack = statTrack;
  w.sprite.path = "Weapons/" + std::to_string(id);
  return w;
}

// The chance of each kept grade by the threshold formula: K[i] for 1 <= i < n-1 gets
// (ceil K[i] - ceil K[i+1]) / 100, the last ceil K[n-1] / 100, K[0] the rest.
std::vector<double> FormulaGradeShares(const std::vector<const Rarity*>& kept, GradeColumn c) {
  // Needs at least one kept grade, since p[0] is written whatever n is.
  const std::size_t n = kept.size();
  std::vector<double> p(n, 0.0);
  // A whole roll from 0 to 99 is under K[i] for ceil K[i] values, and a later grade that also
  // matches wins, so its rolls are taken off. With B at 35.5 and the next grade at 12, B gets (36
  // - 12) / 100 = 0.24. From K[1] on the thresholds must not rise, or a share turns negative.
  for (std::size_t i = 1; i < n; ++i) {
    const double here = std::ceil(Catalogue::Threshold(*kept[i], c));
    const double next = i + 1 < n ? std::ceil(Catalogue::Threshold(*kept[i + 1], c)) : 0.0;
    p[i] = (here - next) / 100.0;
  }
  // The first grade takes every roll no later grade claimed; with a single kept grade the loop
  // does not run and its share is 1.
  double rest = 1.0;
  for (std::size_t i = 1; i < n; ++i) rest -= p[i];
  p[0] = rest;
  return p;
}

// The share of each weapon among accepted draws: grade chance, uniform pick within the grade,
// StatTrack kept one time in five, rejected attempts drawn again from the start.
std::map<int, double> FormulaItemShares(const std::vector<Weapon>& weapons,
                                        const std::vector<Rarity>& rarities, GradeColumn c,
                                        const std::string& caseId) {
  // Goes through the same grade filter as the draw, so an excluded grade's items get no entry in
  // the result at all, not an entry of zero.
  const auto kept = Catalogue::KeptGrades(rarities, c);
  const auto gradeShares = FormulaGradeShares(kept, c);
  std::map<int, double> raw;
  double accepted = 0;
  // A grade without items adds nothing to accepted, so the final division spreads its share over
  // the rest. That mirrors a draw which starts again when it lands on an empty grade.
  for (std::size_t g = 0; g < kept.size(); ++g) {
    std::vector<const Weapon*> items;
    for (const Weapon& w : weapons) {
      if (w.caseId == caseId && w.rarityCaseId == kept[g]->chanceId) items.push_back(&w);
    }
    for (const Weapon* w : items) {
      // The divisor counts StatTrack items too, because the pick is uniform before the thinning.
      // In grade B of OddsCatalogue, 0.24 / 2 gives 0.12 for the plain weapon 3 and 0.12 * 0.2 =
      // 0.024 for the StatTrack weapon 4.
      const double p =
          gradeShares[g] / static_cast<double>(items.size()) * (w->isStatTrack ? 0.2 : 1.0);
      raw[w->id] += p;
      accepted += p;
    }
  }
  // Turns shares per attempt into shares per accepted draw. For case "K" accepted is 0.64 + 0.144
  // + 0.09 + 0.03 = 0.904, so weapon 1 ends at 0.32 / 0.904, about 0.354.
  for (auto& [id, p] : raw) p /= accepted;
  return raw;
}

// A case whose grades have uneven, fractional thresholds, an excluded grade, and a StatTrack item.
struct OddsCatalogue {
  WeaponDatabase weapons;
  RarityDatabase rarities;
  OddsCatalogue() {
    // The order of the list is part of the rule. A comes first and is kept at 0 without being
    // compared; B, D and E fall from 35.5 to 2.5, as the formula needs. X sits between them to
    // show that an excluded grade leaves no gap.
    rarities.rarities = {Grade("A", 0), Grade("B", 35.5f), Grade("X", -1), Grade("D", 12),
                         Grade("E", 2.5f)};
    // B holds one plain and one StatTrack item so that their ratio can be read directly. Weapons 5
    // and 8 must never come up: one is in the excluded grade, the other in another case.
    weapons.weapons = {Item(1, "K", "A"),       Item(2, "K", "A"),    Item(3, "K", "B"),
                       Item(4, "K", "B", true), Item(5, "K", "X"),    Item(6, "K", "D"),
                       Item(7, "K", "E"),       Item(8, "OTHER", "B")};
  }
};

// At this count the standard deviation of a share near 0.35 is sqrt(0.35 * 0.65 / 200000), about
// 0.0011. Lowering the count means widening TOLERANCE.
constexpr int DRAWS = 200000;
// Absolute tolerance on a share: over 4 standard deviations of a share near 0.35 at this count.
constexpr double TOLERANCE = 0.005;

TEST(StripOdds, GradeSharesFollowTheThresholdFormula) {
  const OddsCatalogue cat;
  const auto kept = Catalogue::KeptGrades(cat.rarities.rarities, GradeColumn::Case);
  ASSERT_EQ(kept.size(), 4u);  // X is excluded
  // The fixed seed makes the counts the same on each run, so a failure points to a changed rule or
  // generator and not to chance.
  engine::SeededRandom random(7);
  std::map<const Rarity*, int> counts;
  for (int i = 0; i < DRAWS; ++i) ++counts[StripOdds::DrawGrade(kept, GradeColumn::Case, random)];
  const auto expected = FormulaGradeShares(kept, GradeColumn::Case);
  EXPECT_NEAR(expected[0], 0.64, 1e-9);  // A: the rest after B 24, D 9, E 3
  for (std::size_t i = 0; i < kept.size(); ++i) {
    SCOPED_TRACE(kept[i]->chanceId);
    EXPECT_NEAR(static_cast<double>(counts[kept[i]]) / DRAWS, expected[i], TOLERANCE);
  }
  // Index 2 is X. It is looked up by address, which works because the kept grades are pointers
  // into this same list; count() also avoids inserting a key.
  EXPECT_EQ(counts.count(&cat.rarities.rarities[2]), 0u);
}

TEST(StripOdds, CaseItemSharesFollowTheFormulaWithStatTrackThinned) {
  const OddsCatalogue cat;
  engine::SeededRandom random(11);
  std::map<int, int> counts;
  for (int i = 0; i < DRAWS; ++i) {
    const StripDraw d =
        StripOdds::DrawCase("K", SimulatorType::Case, cat.weapons, cat.rarities, random);
    ASSERT_TRUE(d.weapon);
    ++counts[d.weapon->id];
  }
  const auto expected =
      FormulaItemShares(cat.weapons.weapons, cat.rarities.rarities, GradeColumn::Case, "K");
  // The expected map has entries for weapons 1, 2, 3, 4, 6 and 7 only, so the two that must stay
  // at zero are checked separately below.
  for (const auto& [id, share] : expected) {
    SCOPED_TRACE("weapon " + std::to_string(id));
    EXPECT_NEAR(static_cast<double>(counts[id]) / DRAWS, share, TOLERANCE);
  }
  EXPECT_EQ(counts[5], 0);  // in the excluded grade
  EXPECT_EQ(counts[8], 0);  // in another case
  // The StatTrack variant comes up a fifth as often as its plain neighbour in the grade.
  EXPECT_NEAR(static_cast<double>(counts[4]) / counts[3], 0.2, 0.02);
}

TEST(StripOdds, GradeRuleFixedPoints) {
  struct Row {
    const char* what;
    std::vector<Rarity> rarities;
    std::vector<int> rolls;
    // Runs parallel to rolls and must have the same length, since both are read with one index.
    std::vector<const char*> expected;  // the grade each roll picks
  };
  // In the row with grades at 100, 50 and 100, a roll of 0 is under both B and C and the later one
  // wins. In the row with B at 2.5, roll 2 is still under the threshold and roll 3 is not, so it
  // falls back to A.
  const std::vector<Row> rows = {
      {"one kept grade is always drawn, its threshold never read",
       {Grade("ONLY", 0), Grade("OUT", -1)},
       {0, 50, 99},
       {"ONLY", "ONLY", "ONLY"}},
      {"K[0] is never compared, even with the highest threshold",
       {Grade("A", 100), Grade("B", 10)},
       {0, 9, 10, 99},
       {"B", "B", "A", "A"}},
      {"a last grade at 100 is always drawn",
       {Grade("A", 100), Grade("B", 50), Grade("C", 100)},
       {0, 50, 99},
       {"C", "C", "C"}},
      {"thresholds compare as floats: 2.5 takes rolls 0, 1 and 2",
       {Grade("A", 100), Grade("B", 2.5f)},
       {2, 3},
       {"B", "A"}},
      {"an excluded grade is skipped, not compared",
       {Grade("A", 100), Grade("B", 40), Grade("C", -1)},
       {0, 39, 40},
       {"B", "B", "A"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const auto kept = Catalogue::KeptGrades(row.rarities, GradeColumn::Case);
    for (std::size_t i = 0; i < row.rolls.size(); ++i) {
      // A fresh script of one number for each roll, so a grade draw that asked for a second number
      // would fail.
      ScriptedRandom random({row.rolls[i]});
      const Rarity* g = StripOdds::DrawGrade(kept, GradeColumn::Case, random);
      ASSERT_TRUE(g);
      EXPECT_EQ(g->chanceId, row.expected[i]) << "roll " << row.rolls[i];
    }
  }
}

TEST(StripOdds, RejectedStatTrackRestartsWithAFreshGradeDraw) {
  RarityDatabase rarities;
  // B takes the rolls 0 to 49 and A the rest, so the first number of an attempt decides between
  // the StatTrack item and the plain one.
  rarities.rarities = {Grade("A", 0), Grade("B", 50)};
  WeaponDatabase weapons;
  weapons.weapons = {Item(1, "K", "A"), Item(2, "K", "B", true)};
  struct Row {
    std::deque<int> script;  // roll, pick, [StatTrack roll], ...
    int expectedId;
  };
  // In the first row 10 picks B, 0 its only item and 79 rejects it; 90 then picks A and 0 its
  // item, with no StatTrack roll for a plain weapon. In the third row 0 rejects, and the second
  // attempt goes through grade, pick and roll again before 99 keeps the item.
  const Row rows[] = {
      {{10, 0, 79, 90, 0}, 1},  // 79 rejects the StatTrack pick; the next roll lands on A
      {{10, 0, 80}, 2},         // 80 keeps it
      {{10, 0, 0, 10, 0, 99}, 2},
  };
  for (const Row& row : rows) {
    ScriptedRandom random(row.script);
    const StripDraw d = StripOdds::DrawCase("K", SimulatorType::Case, weapons, rarities, random);
    ASSERT_TRUE(d.weapon);
    EXPECT_EQ(d.weapon->id, row.expectedId);
    // Shows that a rejection repeats the grade draw and the pick, not just the StatTrack roll.
    EXPECT_TRUE(random.exhausted());
  }
}

TEST(StripOdds, EmptyGradeRestartsUntilAnItemIsFound) {
  RarityDatabase rarities;
  rarities.rarities = {Grade("A", 0), Grade("B", 50)};
  WeaponDatabase weapons;
  weapons.weapons = {Item(1, "K", "A")};
  // An empty grade costs its grade roll only: were a pick drawn for it as well, 20 would be used
  // up as that pick and the script would run short.
  ScriptedRandom random({10, 20, 70, 0});  // B twice (no items), then A, then the pick
  const StripDraw d = StripOdds::DrawCase("K", SimulatorType::Case, weapons, rarities, random);
  ASSERT_TRUE(d.weapon);
  EXPECT_EQ(d.weapon->id, 1);
  EXPECT_TRUE(random.exhausted());
}

TEST(StripOdds, ContainersThatCannotYieldEndWithAnEmptyDraw) {
  RarityDatabase rarities;
  // B is kept in the case and box columns at 0, which no roll from 0 upwards is under, and is
  // excluded from the sticker column. A is kept but none of the items below belongs to it.
  rarities.rarities = {Grade("A", 100, 100, 100), Grade("B", 0, 0, -1), Grade("OUT", -1, -1, -1)};
  WeaponDatabase weapons;
  Weapon onlyExcluded = Item(1, "EXCL", "OUT");
  Weapon onlyUnreachable = Item(2, "ZERO", "B");  // a threshold of 0 never beats a roll
  Weapon boxed = Item(3, "", "");
  boxed.boxId = "BX";
  boxed.rarityBoxId = "OUT";
  weapons.weapons = {onlyExcluded, onlyUnreachable, boxed};
  GiftDatabase gifts;
  gifts.gifts = {Gift{"g", "B", "", ItemType::Gift, 0, "", {}}};  // B is out of the sticker column

  struct Row {
    const char* what;
    // A function, because the rows call three different draws with different arguments. The
    // lambdas hold the local catalogues by reference, so those must outlive the table.
    std::function<StripDraw(engine::Random&)> draw;
    const char* logged;
  };
  const std::vector<Row> rows = {
      {"unknown case",
       [&](engine::Random& r) {
         return StripOdds::DrawCase("NOPE", SimulatorType::Case, weapons, rarities, r);
       },
       "NOPE"},
      {"case whose items sit in an excluded grade",
       [&](engine::Random& r) {
         return StripOdds::DrawCase("EXCL", SimulatorType::Case, weapons, rarities, r);
       },
       "EXCL"},
      {"case whose items sit in a grade no roll reaches",
       [&](engine::Random& r) {
         return StripOdds::DrawCase("ZERO", SimulatorType::Case, weapons, rarities, r);
       },
       "ZERO"},
      {"box whose items sit in an excluded grade",
       [&](engine::Random& r) {
         return StripOdds::DrawCase("BX", SimulatorType::Box, weapons, rarities, r);
       },
       "BX"},
      {"fragment without skins",
       [&](engine::Random& r) { return StripOdds::DrawFragment("798", weapons, rarities, r); },
       "798"},
      {"gift contents only in excluded grades",
       [&](engine::Random& r) { return StripOdds::DrawGift(gifts, rarities, r); }, "gift"},
      {"empty gift list",
       [&](engine::Random& r) { return StripOdds::DrawGift(GiftDatabase{}, rarities, r); }, "gift"},
      {"empty rarity list",
       [&](engine::Random& r) {
         return StripOdds::DrawCase("EXCL", SimulatorType::Case, weapons, RarityDatabase{}, r);
       },
       "EXCL"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // A new capture for each row, so an error logged by an earlier row cannot satisfy a later one;
    // "EXCL" and "gift" are each expected twice.
    engine::LogCapture log;
    ScriptedRandom random({});
    const StripDraw d = row.draw(random);
    EXPECT_TRUE(d.empty());
    EXPECT_FALSE(d.weapon || d.gift);
    // The draw has to give up from the catalogue alone, before its first roll. Restarting until an
    // item turns up would never end for these containers.
    EXPECT_EQ(random.calls, 0);
    bool error = false;
    // The level and the text must match on the same line, which a plain search for the text would
    // not show.
    for (const auto& line : log.lines()) {
      error = error || (line.level == engine::LogLevel::Error &&
                        line.text.find(row.logged) != std::string::npos);
    }
    EXPECT_TRUE(error);
  }
}

TEST(StripOdds, ColumnsAndGradientsByRule) {
  // NAME1 is kept only by the sticker and fragment columns; CASE4 only by case and box.
  RarityDatabase rarities;
  rarities.rarities = {Grade("COMMON", 100, 100, 100, 100), Grade("CASE4", 50, 50, -1, -1),
                       Grade("NAME1", -1, -1, 50, 50)};
  WeaponDatabase weapons;
  // One weapon sits in both case "1C" and box "1B", so the two rows differ only in the rule
  // applied and not in the item.
  Weapon nameless = Item(1, "1C", "CASE4");
  nameless.isNameless = true;
  nameless.boxId = "1B";
  nameless.rarityBoxId = "CASE4";
  Weapon sticker = Item(2, "", "");
  sticker.boxId = "7B";
  sticker.rarityBoxId = "NAME1";
  // NAME1 is excluded from the case column, so this weapon can be drawn from "FC" only if the
  // fragment column is in use.
  Weapon fragment = Item(3, "FC", "NAME1");
  fragment.isFragment = true;
  Weapon fragmentCaseSkin = Item(4, "FC", "COMMON");
  fragmentCaseSkin.isNameless = true;
  weapons.weapons = {nameless, sticker, fragment, fragmentCaseSkin};

  struct Row {
    const char* what;
    const char* id;
    SimulatorType type;
    std::deque<int> script;
    int expectedId;
    const char* grade;
    const char* gradient;
  };
  // For "1C" roll 0 is under 50 and picks CASE4, yet the gradient comes from NAME1, a grade the
  // case column excludes; the gradient lookup is therefore not limited to kept grades. In the last
  // row roll 50 is not under NAME1's 50, so COMMON is drawn and shown.
  const Row rows[] = {
      {"case rule shows a nameless weapon with the NAME1 grade",
       "1C",
       SimulatorType::Case,
       {0, 0},
       1,
       "CASE4",
       "NAME1"},
      {"box rule shows the drawn grade", "1B", SimulatorType::Box, {0, 0}, 1, "CASE4", "CASE4"},
      {"box 7B keeps and compares by the sticker column",
       "7B",
       SimulatorType::Box,
       {0, 0},
       2,
       "NAME1",
       "NAME1"},
      {"fragment-case rule keeps and compares by chanceFragment",
       "FC",
       SimulatorType::Fragment,
       {0, 0},
       3,
       "NAME1",
       "NAME1"},
      {"fragment-case rule shows the drawn grade even for a nameless weapon",
       "FC",
       SimulatorType::Fragment,
       {50, 0},
       4,
       "COMMON",
       "COMMON"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    ScriptedRandom random(row.script);
    // Must be in place before the draw, because the box rule writes its log lines while drawing.
    engine::LogCapture log;
    const StripDraw d = StripOdds::DrawCase(row.id, row.type, weapons, rarities, random);
    ASSERT_TRUE(d.weapon);
    EXPECT_EQ(d.weapon->id, row.expectedId);
    // Both pointers are read just below, so a missing one has to stop the test here.
    ASSERT_TRUE(d.grade && d.gradient);
    EXPECT_EQ(d.grade->chanceId, row.grade);
    EXPECT_EQ(d.gradient->chanceId, row.gradient);
    EXPECT_EQ(d.name, d.weapon->weaponName);
    EXPECT_EQ(d.picture.path, d.weapon->sprite.path);
    if (row.type == SimulatorType::Box) {
      EXPECT_TRUE(log.Contains("---------"));
      EXPECT_TRUE(log.Contains(row.id));
    }
  }
}

TEST(StripOdds, CellShowsThePreviewPictureWhenPresent) {
  RarityDatabase rarities;
  rarities.rarities = {Grade("A", 0)};
  WeaponDatabase weapons;
  weapons.weapons = {Item(1, "K", "A")};
  weapons.weapons[0].previewSprite.path = "Weapons/1_small";
  // With a single kept grade the 5 picks A although its threshold is 0; the second number picks
  // the item.
  ScriptedRandom random({5, 0});
  const StripDraw d = StripOdds::DrawCase("K", SimulatorType::Case, weapons, rarities, random);
  EXPECT_EQ(d.picture.path, "Weapons/1_small");
  EXPECT_EQ(d.gradient->gradientSprite.path, "Rarity/A");
}

TEST(StripOdds, FragmentSetPicksSkinsUniformlyWithStatTrackThinned) {
  RarityDatabase rarities;
  // NAME1 is excluded from every column here, yet a nameless skin must still show its gradient.
  rarities.rarities = {Grade("COMMON", 100), Grade("RARE", 10), Grade("NAME1", -1)};
  WeaponDatabase weapons;
  // The case id stays empty: fragmentId alone ties a skin to the set, and the rarityCaseId given
  // here supplies its gradient.
  Weapon a = Item(10, "", "RARE");
  a.fragmentId = 798;
  Weapon b = Item(11, "", "COMMON");
  b.fragmentId = 798;
  Weapon st = Item(12, "", "RARE", true);
  st.fragmentId = 798;
  Weapon nameless = Item(13, "", "RARE");
  nameless.fragmentId = 798;
  nameless.isNameless = true;
  Weapon other = Item(14, "", "RARE");
  other.fragmentId = 799;
  weapons.weapons = {a, b, st, nameless, other};

  engine::SeededRandom random(3);
  std::map<int, int> counts;
  std::map<int, std::string> gradients;
  for (int i = 0; i < DRAWS; ++i) {
    // The set is asked for as text while the weapons store the number 798, so the draw has to
    // match the two forms.
    const StripDraw d = StripOdds::DrawFragment("798", weapons, rarities, random);
    ASSERT_TRUE(d.weapon && d.gradient);
    ++counts[d.weapon->id];
    // Overwritten on each draw, so the checks below see the last gradient shown for each skin.
    gradients[d.weapon->id] = d.gradient->chanceId;
  }
  // Three plain skins at weight 1 and one StatTrack skin at 1/5: 1/3.2 and 0.2/3.2.
  for (int id : {10, 11, 13}) EXPECT_NEAR(counts[id] / double(DRAWS), 1 / 3.2, TOLERANCE);
  EXPECT_NEAR(counts[12] / double(DRAWS), 0.2 / 3.2, TOLERANCE);
  EXPECT_EQ(counts[14], 0);
  // The grades affect the gradient and not the odds: 10 is RARE with threshold 10 and 11 is COMMON
  // with threshold 100, yet both come up equally often.
  EXPECT_EQ(gradients[10], "RARE");
  EXPECT_EQ(gradients[11], "COMMON");
  EXPECT_EQ(gradients[13], "NAME1");
}

TEST(StripOdds, GiftSharesFollowTheStickerColumnWithoutThinning) {
  RarityDatabase rarities;
  // COMMON is kept only by the sticker column and EPIC only by the other two, so reading the wrong
  // column would give EPIC's gift draws and take COMMON's away.
  rarities.rarities = {Grade("COMMON", -1, -1, 100), Grade("RARE", 90, 90, 30),
                       Grade("EPIC", 50, 50, -1), Grade("GOLD", 5, 5, 4.2f)};
  GiftDatabase gifts;
  // The two COMMON gifts share 0.70 evenly though one is of type Weapon, which shows that the
  // StatTrack thinning does not touch gifts.
  gifts.gifts = {Gift{"c1", "COMMON", "", ItemType::Gift, 0, "", {}},
                 Gift{"c2", "COMMON", "1", ItemType::Weapon, 0, "", {}},
                 Gift{"r1", "RARE", "1C", ItemType::Case, 0, "", {}},
                 Gift{"e1", "EPIC", "1B", ItemType::Box, 0, "", {}},
                 Gift{"g1", "GOLD", "798", ItemType::Fragment, 0, "", {}}};
  engine::SeededRandom random(5);
  std::map<std::string, int> counts;
  for (int i = 0; i < DRAWS; ++i) {
    const StripDraw d = StripOdds::DrawGift(gifts, rarities, random);
    ASSERT_TRUE(d.gift);
    EXPECT_FALSE(d.weapon);
    ++counts[d.gift->giftName];
  }
  // Sticker column kept: COMMON (rest), RARE 30 - 5 = 25, GOLD ceil(4.2) = 5.
  const std::map<std::string, double> expected = {
      {"c1", 0.35}, {"c2", 0.35}, {"r1", 0.25}, {"e1", 0.0}, {"g1", 0.05}};
  // GOLD at 4.2 is reached by the rolls 0 to 4, five in a hundred. The entry for "e1" also checks
  // that a gift in an excluded grade stays at zero, as indexing the map yields 0 for a name not
  // drawn.
  for (const auto& [name, share] : expected) {
    SCOPED_TRACE(name);
    EXPECT_NEAR(counts[name] / double(DRAWS), share, TOLERANCE);
  }
}

}  // namespace
