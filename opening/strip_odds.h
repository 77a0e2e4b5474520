// The odds of the opening strip: how one cell draws its item for a case, a fragment case, a box,
// a gift or a set of fragments. A grade is drawn first from a threshold column of the rarity list,
// then an item of that grade uniformly, with StatTrack items thinned to one in five. The strip
// cells copy the result into their widgets.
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

}  // namespace StripOdds
