// The strip's draw rules. Every rule first checks that its container can yield an item at all
// (some grade the odds can reach holds one), so the restart loop below always has a way out; an
// impossible container gives an empty draw and an error line instead of spinning for ever.
#include "opening/strip_odds.h"

#include <string>

#include "catalogue/lookups.h"
#include "platform/core/log.h"
#include "platform/core/random.h"

namespace StripOdds {
namespace {

using Catalogue::GradeColumn;

// A StatTrack pick survives a roll of 80 or more.
constexpr int STATTRACK_REJECT_BELOW = 80;

const Rarity* DrawGradeWithRoll(const std::vector<const Rarity*>& kept, GradeColumn column,
                                engine::Random& random, int* roll) {
  if (kept.empty()) return nullptr;
  const int r = random.Range(0, Catalogue::ROLL_RANGE);
  if (roll) *roll = r;
  return kept[Catalogue::WinningGrade(kept, column, r)];
}

bool StatTrackRejected(const Weapon& w, engine::Random& random) {
  return w.isStatTrack && random.Range(0, Catalogue::ROLL_RANGE) < STATTRACK_REJECT_BELOW;
}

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

bool Considered(const Weapon& w, WeaponRule rule, std::string_view id, const Rarity& grade) {
  if (rule == WeaponRule::Box) return w.boxId == id && w.rarityBoxId == grade.chanceId;
  return w.caseId == id && w.rarityCaseId == grade.chanceId;
}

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
    if (reachable[i] && hasItems(*kept[i])) return true;
  }
  return false;
}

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
  if (!possible) {
    engine::LogError(std::string("strip: ") + RuleName(rule) + " \"" + std::string(id) +
                     "\" has no item in any grade its odds can draw; the cell stays empty");
    return {};
  }
  for (int attempt = 0; attempt < MAX_ATTEMPTS; ++attempt) {
    int r = 0;
    const Rarity* grade = DrawGradeWithRoll(kept, column, random, &r);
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

}  // namespace StripOdds
