// The shared catalogue lookups: from an item identifier to its record, its rarity and its
// collection. Every lookup scans its list from the start and takes the first match, so repeated
// identifiers (shared rarity ids, collections listed twice) resolve to the earliest record.
// Lookups return a pointer into the list, or null when nothing matches.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/box.h"
#include "catalogue/case.h"
#include "catalogue/collection.h"
#include "catalogue/gift.h"
#include "catalogue/item_type.h"
#include "catalogue/rarity.h"
#include "catalogue/weapon.h"

namespace Catalogue {

// The marker in the chanceId of the grade nameless items are displayed with.
inline constexpr std::string_view NAMELESS_MARK = "NAME1";

// Decimal text of an id: base ten, leading minus for negatives, no zeros, blanks or separators.
// The only form any writer stores as an item id.
std::string ItemIdText(int id);

// Parses an item id as a 32-bit signed integer: surrounding blanks and one leading sign are
// accepted; anything else, or a value out of range, gives nothing.
std::optional<int> ParseItemIdNumber(std::string_view text);

// Rule 1: the first weapon whose id, as decimal text, equals itemId exactly.
const Weapon* FindWeaponByIdText(const std::vector<Weapon>& weapons, std::string_view itemId);
// Rule 2: the first weapon whose id equals itemId parsed as a number (nothing when it does not
// parse). The same result as rule 1 for every identifier the game writes.
const Weapon* FindWeaponByIdNumber(const std::vector<Weapon>& weapons, std::string_view itemId);
// The first weapon with this id.
const Weapon* FindWeaponById(const std::vector<Weapon>& weapons, int id);

// Rule 3.
const Case* FindCase(const std::vector<Case>& cases, std::string_view caseId);
const Box* FindBox(const std::vector<Box>& boxes, std::string_view boxId);

// The first grade whose chanceId equals the text.
const Rarity* FindRarityById(const std::vector<Rarity>& rarities, std::string_view chanceId);
// The first grade whose chanceId contains "NAME1" (case-sensitive).
const Rarity* FindNamelessRarity(const std::vector<Rarity>& rarities);
// Rule 4: the first grade, in rarity-list order, whose chanceId equals the weapon's rarityCaseId
// or its rarityBoxId.
const Rarity* FindRarityOfWeapon(const std::vector<Rarity>& rarities, const Weapon& weapon);
// Rule 5: as rule 4, but the "NAME1" grade for a nameless weapon.
const Rarity* FindDisplayRarity(const std::vector<Rarity>& rarities, const Weapon& weapon);

// Rule 6: the first collection whose collectionId equals the text.
const Collection* FindCollection(const std::vector<Collection>& collections,
                                 std::string_view collectionId);

// Rule 7: a container's contents, in catalogue order.
std::vector<const Weapon*> CaseContents(const std::vector<Weapon>& weapons,
                                        std::string_view caseId);
std::vector<const Weapon*> BoxContents(const std::vector<Weapon>& weapons, std::string_view boxId);
// The skins created from a fragment: weapons whose fragmentId, as decimal text, equals the
// fragment's identifier.
std::vector<const Weapon*> FragmentSkins(const std::vector<Weapon>& weapons,
                                         std::string_view fragmentId);

// Rule 8: at least one weapon of the case is a fragment record.
bool IsFragmentCase(const std::vector<Weapon>& weapons, std::string_view caseId);

// Rule 9: what winning a gift content adds to the inventory.
struct GiftContent {
  ItemType itemType = ItemType::Weapon;
  std::string itemId;
};
GiftContent ContentOfGift(const Gift& gift);

// Crafting's resolution: rule 1 applied to an entry's item id whatever the entry's kind, and rule 4
// applied to the first weapon with the same id. When nothing matches they give an empty record
// (id 0, no rarity, every flag false; a grade without identifier).
const Weapon& EmptyWeapon();
const Rarity& EmptyRarity();
const Weapon& ResolveCraftingWeapon(const std::vector<Weapon>& weapons, std::string_view itemId);
const Rarity& ResolveCraftingRarity(const std::vector<Weapon>& weapons,
                                    const std::vector<Rarity>& rarities, const Weapon& weapon);
// The grade that follows `grade` in the rarity list (crafting's target), or null for the last
// grade. `grade` is located by address when it points into the list, else by its chanceId.
const Rarity* NextRarity(const std::vector<Rarity>& rarities, const Rarity& grade);

}  // namespace Catalogue
