// The odds of the opening strip: how one cell draws its item for a case, a fragment case, a box,
// a gift or a set of fragments. A grade is drawn first from a threshold column of the rarity list,
// then an item of that grade uniformly, with StatTrack items thinned to one in five. The strip
// cells copy the result into their widgets. The same rules also give the exact chance of every
// item (ComputeOdds), which the contents preview and the --odds option disclose.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "catalogue/databases.h"
#include "catalogue/grade_column.h"
#include "catalogue/item_type.h"
#include "platform/assets/asset_ref.h"

namespace engine {
class Random;
}

namespace StripOdds {

// A draw restarts (new grade, new pick) until it finds an item. A container that cannot yield any
// item is refused before the first draw; this bound only guards against a random source that
// never lets a possible draw succeed.
inline constexpr int MAX_ATTEMPTS = 100000;

// What one cell shows after a draw. `weapon` or `gift` is set (never both); both are null when the
// container could yield nothing.
struct StripDraw {
  const Weapon* weapon = nullptr;
  const Gift* gift = nullptr;
  const Rarity* grade = nullptr;     // the grade drawn (for a fragment set: the skin's case grade)
  const Rarity* gradient = nullptr;  // the grade whose gradientSprite shows behind the item
  engine::PictureRef picture;        // previewSprite when present, else sprite; the gift's sprite
  std::string name;                  // weaponName or giftName

  bool empty() const { return weapon == nullptr && gift == nullptr; }
  explicit operator bool() const { return !empty(); }
};

// One grade draw: r uniform in 0..99, then the grade r picks (Catalogue::WinningGrade). Null when
// no grade is kept; no number is drawn then.
const Rarity* DrawGrade(const std::vector<const Rarity*>& kept, Catalogue::GradeColumn column,
                        engine::Random& random);

// A cell of a case or box opening: the case rule for Case, the fragment-case rule for Fragment,
// the box rule for any other type.
StripDraw DrawCase(std::string_view id, SimulatorType type, const WeaponDatabase& weapons,
                   const RarityDatabase& rarities, engine::Random& random);

// A cell of a fragment opening: one of the skins created from the fragment, StatTrack thinned.
StripDraw DrawFragment(std::string_view fragmentId, const WeaponDatabase& weapons,
                       const RarityDatabase& rarities, engine::Random& random);

// A cell of a gift opening: a gift content by the sticker column.
StripDraw DrawGift(const GiftDatabase& gifts, const RarityDatabase& rarities,
                   engine::Random& random);

// ---- The rule of an opening, and its exact odds

// The draw rule an opening of this kind and id uses: a case whose weapons include a fragment
// record is a fragment case; every kind other than case, box and fragment set is a gift.
enum class StripRule { Case, FragmentCase, Box, Gift, Fragment };
StripRule RuleFor(SimulatorType kind, std::string_view id, const WeaponDatabase& weapons);
const char* RuleName(StripRule rule);  // "case", "fragment case", "box", "gift", "fragment"

// One cell's draw by the rule: what every strip cell of such an opening does.
StripDraw Draw(StripRule rule, std::string_view id, const WeaponDatabase& weapons,
               const RarityDatabase& rarities, const GiftDatabase& gifts, engine::Random& random);

// The chance that one cell holds an item, worked out from the rule itself: each kept grade gets
// the share of the rolls 0..99 it wins; a grade without items, and a rejected StatTrack pick,
// restart the draw, so what is left is shared out again in proportion; within a grade the pick
// is uniform and a StatTrack item keeps a fifth of its share. Nothing is sampled.
struct ItemOdds {
  const Weapon* weapon = nullptr;  // set for the weapon rules
  const Gift* gift = nullptr;      // set for the gift rule
  int giftIndex = -1;              // the gift record's place in the gift list
  const Rarity* grade = nullptr;   // the grade it is drawn under (a fragment skin: its case
                                   // grade); null when no grade of the list names it
  double probability = 0.0;        // 0 for an item no roll can reach
};
struct GradeOdds {
  const Rarity* grade = nullptr;
  double probability = 0.0;  // the sum over the items drawn under it
};
struct ContainerOdds {
  StripRule rule = StripRule::Case;
  bool hasColumn = false;  // false for a fragment set, which draws no grade
  Catalogue::GradeColumn column = Catalogue::GradeColumn::Case;
  // Every item the container lists (its contents, every gift for a gift), in catalogue order,
  // StatTrack variants included.
  std::vector<ItemOdds> items;
  // The kept grades of the column in catalogue order (a fragment set: the grades of its skins).
  std::vector<GradeOdds> grades;
  // False when no cell can be filled at all; every probability is 0 then.
  bool possible = false;

  // The odds of this weapon (or gift record); null when the container does not list it.
  const ItemOdds* Find(const Weapon* weapon) const;
  const ItemOdds* Find(const Gift* gift) const;
};
ContainerOdds ComputeOdds(StripRule rule, std::string_view id, const WeaponDatabase& weapons,
                          const RarityDatabase& rarities, const GiftDatabase& gifts);

// Percentages for display, rounded (largest remainders) so that they add up to exactly the
// rounded total of what is given: 100 for all of a container's chances. There are as many
// decimals (2 to 5) as it takes to show the smallest non-zero chance with two significant digits.
// Each value is in units of 10^-decimals percent.
struct PercentShares {
  int decimals = 2;
  std::vector<long long> units;  // one per probability given, same order
};
PercentShares RoundPercentages(const std::vector<double>& probabilities);
// The same rounding at fixed decimals to a given total, so the parts of a rounded whole (a grade's
// items) add up to the figure shown for it.
std::vector<long long> RoundToTotal(const std::vector<double>& probabilities, int decimals,
                                    long long totalUnits);
// "12.50 %" for 1250 units at two decimals (a no-break space before the sign).
std::string PercentText(long long units, int decimals);

}  // namespace StripOdds
