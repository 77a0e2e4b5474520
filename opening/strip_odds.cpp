// The strip's draw rules. Every rule first checks that its container can yield an item at all
// (some grade the odds can reach holds one), so the restart loop below always has a way out; an
// impossible container gives an empty draw and an error line instead of spinning for ever.
#include "opening/strip_odds.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>

#include "catalogue/lookups.h"
#include "platform/core/log.h"
#include "platform/core/random.h"

namespace StripOdds {
namespace {

using Catalogue::GradeColumn;

// A StatTrack pick survives a roll of 80 or more.
constexpr int STATTRACK_REJECT_BELOW = 80;

// WinningGrade gives back an index into `kept`, so `kept` must be the list KeptGrades built for
// this same `column`. The roll itself goes out through `roll` when that is not null; the box rule
// logs it.
const Rarity* DrawGradeWithRoll(const std::vector<const Rarity*>& kept, GradeColumn column,
                                engine::Random& random, int* roll) {
  if (kept.empty()) return nullptr;
  const int r = random.Range(0, Catalogue::ROLL_RANGE);
  if (roll) *roll = r;
  return kept[Catalogue::WinningGrade(kept, column, r)];
}

// Only a StatTrack pick costs a second random number, because the && stops early for any other
// weapon. Rolls 0 to 79 reject the pick and 80 to 99 keep it, so a change to the threshold must
// also change the 1 to 5 weights that ComputeOdds works with.
bool StatTrackRejected(const Weapon& w, engine::Random& random) {
  return w.isStatTrack && random.Range(0, Catalogue::ROLL_RANGE) < STATTRACK_REJECT_BELOW;
}

// The draw keeps a pointer to the weapon record itself, so the weapon database must outlive the
// draw and must not reallocate its list meanwhile.
void ShowWeapon(StripDraw& draw, const Weapon& w) {
  draw.weapon = &w;
  draw.picture = w.previewSprite ? w.previewSprite : w.sprite;
  draw.name = w.weaponName;
}

enum class WeaponRule { Case, FragmentCase, Box };

const char* RuleName(WeaponRule rule) {
  switch (rule) {
    case WeaponRule::Case:
      return "case";
    case WeaponRule::FragmentCase:
      return "fragment case";
    case WeaponRule::Box:
      return "box";
  }
  return "container";
}

// The one membership test for weapons, shared by the feasibility check, the draw and the odds, so
// the three agree on what a grade holds. Case and fragment case compare the same two fields; they
// differ only in the threshold column used to draw the grade.
bool Considered(const Weapon& w, WeaponRule rule, std::string_view id, const Rarity& grade) {
  if (rule == WeaponRule::Box) return w.boxId == id && w.rarityBoxId == grade.chanceId;
  return w.caseId == id && w.rarityCaseId == grade.chanceId;
}

// The pointers lead into `weapons` itself, which must stay unchanged while they are in use. An
// empty result is normal: it means the drawn grade holds nothing in this container.
std::vector<const Weapon*> ItemsOfGrade(const std::vector<Weapon>& weapons, WeaponRule rule,
                                        std::string_view id, const Rarity& grade) {
  std::vector<const Weapon*> items;
  for (const Weapon& w : weapons) {
    if (Considered(w, rule, id, grade)) items.push_back(&w);
  }
  return items;
}

template <class HasItems>
bool CanYield(const std::vector<const Rarity*>& kept, GradeColumn column, HasItems hasItems) {
  const std::vector<bool> reachable = Catalogue::ReachableGrades(kept, column);
  for (std::size_t i = 0; i < kept.size(); ++i) {
    // Both conditions must hold for the same grade. A container whose items all sit in grades that
    // no roll reaches counts as impossible, although it is not empty.
    if (reachable[i] && hasItems(*kept[i])) return true;
  }
  return false;
}

// Draws one cell in two stages: a grade by roll, then a uniform pick among the container's items
// of that grade. An empty grade or a rejected StatTrack pick sends the loop back to the grade
// roll, which is the behaviour GradeDrawOdds reproduces arithmetically.
StripDraw DrawWeaponRule(WeaponRule rule, std::string_view id, const WeaponDatabase& weapons,
                         const RarityDatabase& rarities, engine::Random& random) {
  const GradeColumn column = rule == WeaponRule::Case           ? GradeColumn::Case
                             : rule == WeaponRule::FragmentCase ? GradeColumn::Fragment
                                                                : Catalogue::BoxColumn(id);
  const std::vector<const Rarity*> kept = Catalogue::KeptGrades(rarities.rarities, column);
  const bool possible = CanYield(kept, column, [&](const Rarity& g) {
    for (const Weapon& w : weapons.weapons) {
      if (Considered(w, rule, id, g)) return true;
    }
    return false;
  });
  // This has to come before the loop: with no reachable item each attempt would end in `continue`
  // until MAX_ATTEMPTS ran out. It also covers an empty `kept`, for which CanYield returns false.
  if (!possible) {
    engine::LogError(std::string("strip: ") + RuleName(rule) + " \"" + std::string(id) +
                     "\" has no item in any grade its odds can draw; the cell stays empty");
    return {};
  }
  for (int attempt = 0; attempt < MAX_ATTEMPTS; ++attempt) {
    int r = 0;
    // `grade` cannot be null here, since an empty `kept` has already been turned away above; that
    // is why it is dereferenced below without a test.
    const Rarity* grade = DrawGradeWithRoll(kept, column, random, &r);
    // These lines are logged on each attempt, so a box cell that restarts writes several groups
    // before it settles on an item.
    if (rule == WeaponRule::Box) {
      engine::LogInfo("---------");
      engine::LogInfo(id);
      engine::LogInfo(std::to_string(kept.size()));
      engine::LogInfo(std::to_string(r));
    }
    const std::vector<const Weapon*> items = ItemsOfGrade(weapons.weapons, rule, id, *grade);
    if (items.empty()) continue;
    const Weapon& pick =
        *items[static_cast<std::size_t>(random.Range(0, static_cast<int>(items.size())))];
    // A rejection draws a new grade instead of picking again within this one. If one grade wins 80
    // rolls with a plain item and another wins 20 with only a StatTrack item, the weights are 80 ×
    // 5 = 400 and 20 × 1 = 20, so the second gets 20/420, about 4.8 %, and not 20 %.
    if (StatTrackRejected(pick, random)) continue;
    StripDraw draw;
    ShowWeapon(draw, pick);
    draw.grade = grade;
    // Only the plain case strip shows a nameless weapon with its display grade.
    draw.gradient = rule == WeaponRule::Case && pick.isNameless
                        ? Catalogue::FindNamelessRarity(rarities.rarities)
                        : grade;
    return draw;
  }
  engine::LogError(std::string("strip: ") + RuleName(rule) + " \"" + std::string(id) +
                   "\" drew nothing in " + std::to_string(MAX_ATTEMPTS) + " attempts");
  return {};
}

}  // namespace

const Rarity* DrawGrade(const std::vector<const Rarity*>& kept, GradeColumn column,
                        engine::Random& random) {
  return DrawGradeWithRoll(kept, column, random, nullptr);
}

StripDraw DrawCase(std::string_view id, SimulatorType type, const WeaponDatabase& weapons,
                   const RarityDatabase& rarities, engine::Random& random) {
  const WeaponRule rule = type == SimulatorType::Case       ? WeaponRule::Case
                          : type == SimulatorType::Fragment ? WeaponRule::FragmentCase
                                                            : WeaponRule::Box;
  return DrawWeaponRule(rule, id, weapons, rarities, random);
}

StripDraw DrawFragment(std::string_view fragmentId, const WeaponDatabase& weapons,
                       const RarityDatabase& rarities, engine::Random& random) {
  // The pick is uniform over the whole set, with no grade roll. Any non-empty set can yield an
  // item, because even a set of StatTrack skins alone passes one pick in five, so the empty test
  // is enough and CanYield is not needed.
  const std::vector<const Weapon*> skins = Catalogue::FragmentSkins(weapons.weapons, fragmentId);
  if (skins.empty()) {
    engine::LogError("strip: fragment \"" + std::string(fragmentId) +
                     "\" creates no skin; the cell stays empty");
    return {};
  }
  for (int attempt = 0; attempt < MAX_ATTEMPTS; ++attempt) {
    const Weapon& pick =
        *skins[static_cast<std::size_t>(random.Range(0, static_cast<int>(skins.size())))];
    if (StatTrackRejected(pick, random)) continue;
    StripDraw draw;
    ShowWeapon(draw, pick);
    // The grade follows from the skin already picked, the reverse of the case and box rules. It
    // can be null when no rarity carries the skin's case grade id, and the gradient is then null
    // too unless the skin is nameless.
    draw.grade = Catalogue::FindRarityById(rarities.rarities, pick.rarityCaseId);
    draw.gradient = pick.isNameless ? Catalogue::FindNamelessRarity(rarities.rarities) : draw.grade;
    return draw;
  }
  engine::LogError("strip: fragment \"" + std::string(fragmentId) + "\" drew nothing in " +
                   std::to_string(MAX_ATTEMPTS) + " attempts");
  return {};
}

StripDraw DrawGift(const GiftDatabase& gifts, const RarityDatabase& rarities,
                   engine::Random& random) {
  const GradeColumn column = GradeColumn::Sticker;
  const std::vector<const Rarity*> kept = Catalogue::KeptGrades(rarities.rarities, column);
  // The test matches gifts to grades by the same ids as the loop below, so once it passes, some
  // roll leads to a non-empty `items`.
  const bool possible = CanYield(kept, column, [&](const Rarity& g) {
    for (const Gift& gift : gifts.gifts) {
      if (gift.rarityId == g.chanceId) return true;
    }
    return false;
  });
  if (!possible) {
    engine::LogError(
        "strip: no gift content in any grade the gift odds can draw; the cell stays "
        "empty");
    return {};
  }
  for (int attempt = 0; attempt < MAX_ATTEMPTS; ++attempt) {
    // Not null, because `kept` holds at least one grade once `possible` is true. Gifts have no
    // StatTrack step, so an empty grade is the only reason to restart.
    const Rarity* grade = DrawGrade(kept, column, random);
    std::vector<const Gift*> items;
    for (const Gift& gift : gifts.gifts) {
      if (gift.rarityId == grade->chanceId) items.push_back(&gift);
    }
    if (items.empty()) continue;
    const Gift& pick =
        *items[static_cast<std::size_t>(random.Range(0, static_cast<int>(items.size())))];
    StripDraw draw;
    draw.gift = &pick;
    draw.grade = grade;
    draw.gradient = grade;
    draw.picture = pick.sprite;
    draw.name = pick.giftName;
    return draw;
  }
  engine::LogError("strip: gift drew nothing in " + std::to_string(MAX_ATTEMPTS) + " attempts");
  return {};
}

// ---- The rule of an opening, and its exact odds -----------------------------------------------

StripRule RuleFor(SimulatorType kind, std::string_view id, const WeaponDatabase& weapons) {
  // Only a case needs the weapon list, to tell a fragment case from a plain one. Any kind without
  // its own label falls to the gift rule, so a new kind of opening needs its own label here.
  switch (kind) {
    case SimulatorType::Case:
      return Catalogue::IsFragmentCase(weapons.weapons, id) ? StripRule::FragmentCase
                                                            : StripRule::Case;
    case SimulatorType::Box:
      return StripRule::Box;
    case SimulatorType::Fragment:
      return StripRule::Fragment;
    default:
      return StripRule::Gift;
  }
}

// An overload of the file-local RuleName; the enum type of the argument selects between them. The
// names for the weapon rules are the same in both, so log lines and disclosed odds speak of a rule
// alike.
const char* RuleName(StripRule rule) {
  switch (rule) {
    case StripRule::Case:
      return "case";
    case StripRule::FragmentCase:
      return "fragment case";
    case StripRule::Box:
      return "box";
    case StripRule::Gift:
      return "gift";
    case StripRule::Fragment:
      return "fragment";
  }
  return "container";
}

StripDraw Draw(StripRule rule, std::string_view id, const WeaponDatabase& weapons,
               const RarityDatabase& rarities, const GiftDatabase& gifts, engine::Random& random) {
  switch (rule) {
    case StripRule::Case:
      return DrawCase(id, SimulatorType::Case, weapons, rarities, random);
    case StripRule::FragmentCase:
      // SimulatorType::Fragment makes DrawCase use the fragment-case rule, with `id` still a case
      // id. A set of fragments goes through DrawFragment instead.
      return DrawCase(id, SimulatorType::Fragment, weapons, rarities, random);
    case StripRule::Box:
      return DrawCase(id, SimulatorType::Box, weapons, rarities, random);
    case StripRule::Fragment:
      return DrawFragment(id, weapons, rarities, random);
    case StripRule::Gift:
      return DrawGift(gifts, rarities, random);
  }
  return {};
}

// Matches by address, so the weapon must come from the database given to ComputeOdds; an equal
// copy is not found. The null test matters because gift entries hold a null weapon and would
// otherwise match a null argument. The result points into `items` and lasts only as long as that
// vector stays unchanged.
const ItemOdds* ContainerOdds::Find(const Weapon* weapon) const {
  for (const ItemOdds& item : items) {
    if (weapon && item.weapon == weapon) return &item;
  }
  return nullptr;
}

// Works by address like the weapon overload, and the null test keeps a null gift from matching the
// weapon entries.
const ItemOdds* ContainerOdds::Find(const Gift* gift) const {
  for (const ItemOdds& item : items) {
    if (gift && item.gift == gift) return &item;
  }
  return nullptr;
}

namespace {

// A StatTrack pick is kept on 20 rolls of 100, any other pick always: relative weights 1 and 5.
constexpr double STATTRACK_WEIGHT = 1.0;
constexpr double PLAIN_WEIGHT = 5.0;

double AcceptWeight(const Weapon& w) {
  return w.isStatTrack ? STATTRACK_WEIGHT : PLAIN_WEIGHT;
}

// How many of the rolls 0..99 each kept grade wins.
std::vector<int> RollsWon(const std::vector<const Rarity*>& kept, GradeColumn column) {
  std::vector<int> rolls(kept.size(), 0);
  // With no grade there is no winner to count, and `rolls` has no element to index. Otherwise each
  // roll has one winner, so the counts add up to ROLL_RANGE.
  if (kept.empty()) return rolls;
  for (int r = 0; r < Catalogue::ROLL_RANGE; ++r) ++rolls[Catalogue::WinningGrade(kept, column, r)];
  return rolls;
}

// Turns the weights of one attempt into chances: the attempts that restart are left out.
void Normalise(ContainerOdds& odds, std::vector<double>& itemWeights,
               std::vector<double>& gradeWeights) {
  // `itemWeights` must run parallel to `odds.items`, and `gradeWeights` to `odds.grades`. A total
  // of zero, from no items or from none that a roll reaches, returns before the division and
  // leaves the probabilities at their default of 0.
  const double total = std::accumulate(itemWeights.begin(), itemWeights.end(), 0.0);
  odds.possible = total > 0.0;
  if (!odds.possible) return;
  for (std::size_t i = 0; i < odds.items.size(); ++i) {
    odds.items[i].probability = itemWeights[i] / total;
  }
  for (std::size_t g = 0; g < odds.grades.size(); ++g) {
    odds.grades[g].probability = gradeWeights[g] / total;
  }
}

// The odds of a grade draw over `odds.items`: one attempt takes kept grade g with rolls[g] / 100,
// then each of the n items `inGrade` counts in it with 1 / n, kept with `acceptWeight`; a grade
// with no item restarts the draw. The common factor 1/100 cancels out in Normalise.
template <typename InGrade, typename AcceptWeightOf>
void GradeDrawOdds(ContainerOdds& odds, const std::vector<const Rarity*>& kept,
                   const std::vector<int>& rolls, InGrade inGrade, AcceptWeightOf acceptWeight) {
  // A grade is listed even when it wins no roll or holds no item, so that index g means the same
  // grade in `kept`, `rolls`, `gradeWeights` and `odds.grades`.
  for (const Rarity* g : kept) odds.grades.push_back({g, 0.0});
  std::vector<double> itemWeights(odds.items.size(), 0.0);
  std::vector<double> gradeWeights(kept.size(), 0.0);
  for (std::size_t g = 0; g < kept.size(); ++g) {
    if (rolls[g] == 0) continue;
    std::vector<std::size_t> members;
    for (std::size_t i = 0; i < odds.items.size(); ++i) {
      if (inGrade(odds.items[i], *kept[g])) members.push_back(i);
    }
    // For an empty grade this loop does not run, so nothing is divided by zero and its rolls
    // simply stay out of the total, which is how a restart shows in the odds.
    for (std::size_t i : members) {
      // Suppose a grade wins 80 rolls and holds two plain and two StatTrack items: each plain one
      // weighs 80/4 × 5 = 100 and each StatTrack one 80/4 × 1 = 20. If another grade wins the
      // other 20 rolls with one plain item, that weighs 100. The total is 340, so each plain item
      // gets about 29.4 % and each StatTrack item about 5.9 %.
      const double w = static_cast<double>(rolls[g]) / static_cast<double>(members.size()) *
                       acceptWeight(odds.items[i]);
      itemWeights[i] += w;
      gradeWeights[g] += w;
    }
  }
  Normalise(odds, itemWeights, gradeWeights);
}

void WeaponRuleOdds(ContainerOdds& odds, WeaponRule rule, std::string_view id,
                    const WeaponDatabase& weapons, const RarityDatabase& rarities) {
  // The column must be chosen exactly as in DrawWeaponRule, or the disclosed chances would no
  // longer describe what the strip draws.
  const GradeColumn column = rule == WeaponRule::Case           ? GradeColumn::Case
                             : rule == WeaponRule::FragmentCase ? GradeColumn::Fragment
                                                                : Catalogue::BoxColumn(id);
  odds.hasColumn = true;
  odds.column = column;
  const std::vector<const Rarity*> kept = Catalogue::KeptGrades(rarities.rarities, column);
  const std::vector<int> rolls = RollsWon(kept, column);
  // The contents decide which items are listed and in what order; Considered decides which of them
  // a grade can draw. An item that no reachable grade claims stays listed with a probability of 0.
  const std::vector<const Weapon*> contents = rule == WeaponRule::Box
                                                  ? Catalogue::BoxContents(weapons.weapons, id)
                                                  : Catalogue::CaseContents(weapons.weapons, id);
  for (const Weapon* w : contents) {
    ItemOdds item;
    item.weapon = w;
    item.grade = Catalogue::FindRarityById(
        rarities.rarities, rule == WeaponRule::Box ? w->rarityBoxId : w->rarityCaseId);
    odds.items.push_back(item);
  }
  GradeDrawOdds(
      odds, kept, rolls,
      [&](const ItemOdds& item, const Rarity& grade) {
        return Considered(*item.weapon, rule, id, grade);
      },
      [](const ItemOdds& item) { return AcceptWeight(*item.weapon); });
}

void GiftRuleOdds(ContainerOdds& odds, const GiftDatabase& gifts, const RarityDatabase& rarities) {
  const GradeColumn column = GradeColumn::Sticker;
  odds.hasColumn = true;
  odds.column = column;
  const std::vector<const Rarity*> kept = Catalogue::KeptGrades(rarities.rarities, column);
  const std::vector<int> rolls = RollsWon(kept, column);
  for (std::size_t i = 0; i < gifts.gifts.size(); ++i) {
    ItemOdds item;
    // The entry points at the record inside the gift list, so that list must outlive the odds.
    item.gift = &gifts.gifts[i];
    item.giftIndex = static_cast<int>(i);
    item.grade = Catalogue::FindRarityById(rarities.rarities, gifts.gifts[i].rarityId);
    odds.items.push_back(item);
  }
  // Gifts are not thinned, so each has the same acceptance weight. Its size does not matter, since
  // a factor common to all weights cancels in Normalise.
  GradeDrawOdds(
      odds, kept, rolls,
      [](const ItemOdds& item, const Rarity& grade) {
        return item.gift->rarityId == grade.chanceId;
      },
      [](const ItemOdds&) { return 1.0; });
}

void FragmentRuleOdds(ContainerOdds& odds, std::string_view fragmentId,
                      const WeaponDatabase& weapons, const RarityDatabase& rarities) {
  // No grade draw: a uniform pick among the skins, StatTrack kept one time in five.
  std::vector<double> itemWeights;
  // Weights are pushed in step with the items, as Normalise needs. Three plain skins and one
  // StatTrack skin weigh 5, 5, 5 and 1, so each plain one gets 5/16 = 31.25 % and the StatTrack
  // one 6.25 %.
  for (const Weapon* w : Catalogue::FragmentSkins(weapons.weapons, fragmentId)) {
    ItemOdds item;
    item.weapon = w;
    item.grade = Catalogue::FindRarityById(rarities.rarities, w->rarityCaseId);
    odds.items.push_back(item);
    itemWeights.push_back(AcceptWeight(*w));
  }
  // The grades of the skins, in the rarity list's order.
  std::vector<double> gradeWeights;
  for (const Rarity& g : rarities.rarities) {
    double sum = 0.0;
    bool any = false;
    for (std::size_t i = 0; i < odds.items.size(); ++i) {
      // The comparison is by address, which works because both pointers refer to entries of the
      // same rarity list. A skin whose grade was not found keeps its own chance but enters no
      // grade's sum.
      if (odds.items[i].grade == &g) {
        sum += itemWeights[i];
        any = true;
      }
    }
    if (!any) continue;
    odds.grades.push_back({&g, 0.0});
    gradeWeights.push_back(sum);
  }
  Normalise(odds, itemWeights, gradeWeights);
}

}  // namespace

// Fills in the odds through the helper for the rule. The result holds pointers into the databases
// passed in, so they must outlive it and their lists must not be reallocated.
ContainerOdds ComputeOdds(StripRule rule, std::string_view id, const WeaponDatabase& weapons,
                          const RarityDatabase& rarities, const GiftDatabase& gifts) {
  ContainerOdds odds;
  odds.rule = rule;
  switch (rule) {
    case StripRule::Case:
      WeaponRuleOdds(odds, WeaponRule::Case, id, weapons, rarities);
      break;
    case StripRule::FragmentCase:
      WeaponRuleOdds(odds, WeaponRule::FragmentCase, id, weapons, rarities);
      break;
    case StripRule::Box:
      WeaponRuleOdds(odds, WeaponRule::Box, id, weapons, rarities);
      break;
    case StripRule::Gift:
      GiftRuleOdds(odds, gifts, rarities);
      break;
    case StripRule::Fragment:
      FragmentRuleOdds(odds, id, weapons, rarities);
      break;
  }
  return odds;
}

namespace {

// The number of display units in a probability of 1: 10,000 at two decimals, so 0.125 becomes 1250
// units, shown as 12.50 %.
double UnitScale(int decimals) {
  return 100.0 * std::pow(10.0, decimals);
}

// Largest remainders: floor every share, then hand the units still missing up to `whole` to the
// shares that lost the most, earlier ones first among equals. A chance of exactly 0 stays 0.
std::vector<long long> LargestRemainders(const std::vector<double>& probabilities, double scale,
                                         long long whole) {
  std::vector<long long> units(probabilities.size(), 0);
  std::vector<double> remainders(probabilities.size(), 0.0);
  long long given = 0;
  for (std::size_t i = 0; i < probabilities.size(); ++i) {
    // Three chances of 1/3 at two decimals are 3333.33 units each. The floors add up to 9999, one
    // short of 10,000, and since the remainders tie the first share gets the missing unit: 3334,
    // 3333, 3333.
    const double exact = probabilities[i] * scale;
    units[i] = static_cast<long long>(std::floor(exact));
    remainders[i] = exact - static_cast<double>(units[i]);
    given += units[i];
  }
  std::vector<std::size_t> order(probabilities.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  // The sort must be stable: it is what lets the earlier of two equal remainders win, so the same
  // input gives the same figures in list order.
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return remainders[a] > remainders[b]; });
  // Units are only added, at most one to a share. `whole` must therefore lie between the sum of
  // the floors and that sum plus the number of non-zero chances for the result to add up to it.
  for (std::size_t k = 0; given < whole && k < order.size(); ++k) {
    if (probabilities[order[k]] <= 0.0) continue;
    ++units[order[k]];
    ++given;
  }
  return units;
}

}  // namespace

PercentShares RoundPercentages(const std::vector<double>& probabilities) {
  PercentShares out;
  double smallest = 0.0;
  for (double p : probabilities) {
    // Zero doubles as the mark for "none found yet", which works because chances of zero are
    // skipped. With no positive chance `smallest` stays 0 and the decimals stay at their minimum.
    if (p > 0.0 && (smallest == 0.0 || p < smallest)) smallest = p;
  }
  // Two significant digits of the smallest chance: 0.0128 % needs three decimals.
  constexpr int MIN_DECIMALS = 2;
  constexpr int MAX_DECIMALS = 5;
  out.decimals = MIN_DECIMALS;
  // Fewer than 10 units means fewer than two digits. For a chance of 0.000128, two decimals give
  // 1.28 units and three give 12.8, so the loop stops at three. The cap wins for very small
  // chances, which may then show one digit or none.
  while (out.decimals < MAX_DECIMALS && smallest > 0.0 &&
         smallest * UnitScale(out.decimals) < 10.0) {
    ++out.decimals;
  }
  // The units add up to the rounded total of what is given: 100 % when it is every chance.
  const double sum = std::accumulate(probabilities.begin(), probabilities.end(), 0.0);
  const double scale = UnitScale(out.decimals);
  // Rounding the sum to the nearest unit absorbs floating-point error: chances that add up to
  // 0.9999999999 still give a whole of 10,000 units at two decimals.
  out.units = LargestRemainders(probabilities, scale, std::llround(sum * scale));
  return out;
}

// `decimals` must be the setting `totalUnits` was made with. For a grade shown as 3334 units at
// two decimals with two items of 1/6 each, the floors are 1666 and 1666, and the two missing units
// make both 1667.
std::vector<long long> RoundToTotal(const std::vector<double>& probabilities, int decimals,
                                    long long totalUnits) {
  return LargestRemainders(probabilities, UnitScale(decimals), totalUnits);
}

std::string PercentText(long long units, int decimals) {
  long long scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  std::string text = std::to_string(units / scale);
  if (decimals > 0) {
    std::string fraction = std::to_string(units % scale);
    // Puts back the leading zeros that to_string drops: 1205 units at two decimals leave a
    // remainder of 5, padded to "05" for "12.05". `units` must not be negative, as a minus sign
    // would end up in the fraction and could make the unsigned subtraction wrap.
    fraction.insert(0, static_cast<std::size_t>(decimals) - fraction.size(), '0');
    text += "." + fraction;
  }
  // U+00A0 keeps the number and its sign on one line.
  return text + "\u00a0%";
}

}  // namespace StripOdds
