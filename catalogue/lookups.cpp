// The shared catalogue lookups, as linear scans: catalogues are small and first-match order must
// hold where identifiers repeat.
#include "catalogue/lookups.h"

#include <cstdint>
#include <functional>
#include <limits>

namespace Catalogue {
namespace {

bool IsBlank(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

// The result points into `list` and is valid only until that vector changes; null means no match.
// Where records repeat, the earliest wins.
template <class T, class Pred>
const T* FirstOf(const std::vector<T>& list, Pred pred) {
  for (const T& item : list) {
    if (pred(item)) return &item;
  }
  return nullptr;
}

template <class Pred>
std::vector<const Weapon*> AllWeapons(const std::vector<Weapon>& weapons, Pred pred) {
  std::vector<const Weapon*> out;
  for (const Weapon& w : weapons) {
    if (pred(w)) out.push_back(&w);
  }
  return out;
}

}  // namespace

std::string ItemIdText(int id) {
  return std::to_string(id);
}

// Accepts surrounding blanks, one optional sign and then digits only: " +07 " gives 7, while "",
// "-", "- 5" and "7.0" give nullopt.
std::optional<int> ParseItemIdNumber(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  bool negative = false;
  if (begin < end && (text[begin] == '+' || text[begin] == '-')) {
    negative = text[begin] == '-';
    ++begin;
  }
  if (begin == end) return std::nullopt;
  // Accumulate the magnitude in 64 bits and stop as soon as it leaves the 32-bit range.
  const std::int64_t limit = negative ? -static_cast<std::int64_t>(std::numeric_limits<int>::min())
                                      : std::numeric_limits<int>::max();
  std::int64_t magnitude = 0;
  for (std::size_t i = begin; i < end; ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return std::nullopt;
    magnitude = magnitude * 10 + (c - '0');
    // Checking after each digit keeps the magnitude far from 64-bit overflow on long input.
    // "2147483648" is rejected here, but "-2147483648" passes because the negative limit is one
    // larger.
    if (magnitude > limit) return std::nullopt;
  }
  // The sign is applied in 64 bits, since the magnitude of the smallest int does not fit in an
  // int.
  return static_cast<int>(negative ? -magnitude : magnitude);
}

// Compares text exactly, so "07" or " 7" does not find id 7; FindWeaponByIdNumber finds it for
// both.
const Weapon* FindWeaponByIdText(const std::vector<Weapon>& weapons, std::string_view itemId) {
  return FirstOf(weapons, [&](const Weapon& w) { return ItemIdText(w.id) == itemId; });
}

const Weapon* FindWeaponByIdNumber(const std::vector<Weapon>& weapons, std::string_view itemId) {
  const std::optional<int> id = ParseItemIdNumber(itemId);
  if (!id) return nullptr;
  return FindWeaponById(weapons, *id);
}

const Weapon* FindWeaponById(const std::vector<Weapon>& weapons, int id) {
  return FirstOf(weapons, [&](const Weapon& w) { return w.id == id; });
}

const Case* FindCase(const std::vector<Case>& cases, std::string_view caseId) {
  return FirstOf(cases, [&](const Case& c) { return c.caseId == caseId; });
}

const Box* FindBox(const std::vector<Box>& boxes, std::string_view boxId) {
  return FirstOf(boxes, [&](const Box& b) { return b.boxId == boxId; });
}

const Rarity* FindRarityById(const std::vector<Rarity>& rarities, std::string_view chanceId) {
  return FirstOf(rarities, [&](const Rarity& r) { return r.chanceId == chanceId; });
}

// Matches the mark anywhere inside chanceId, not the whole identifier.
const Rarity* FindNamelessRarity(const std::vector<Rarity>& rarities) {
  return FirstOf(rarities, [](const Rarity& r) {
    return r.chanceId.find(NAMELESS_MARK) != std::string::npos;
  });
}

// Rarity order decides, not case id before box id: if the list runs A, B and the weapon has case
// grade B and box grade A, the result is A.
const Rarity* FindRarityOfWeapon(const std::vector<Rarity>& rarities, const Weapon& weapon) {
  return FirstOf(rarities, [&](const Rarity& r) {
    return r.chanceId == weapon.rarityCaseId || r.chanceId == weapon.rarityBoxId;
  });
}

// A nameless weapon's own rarity ids are ignored, and there is no fallback to them when no
// nameless grade exists.
const Rarity* FindDisplayRarity(const std::vector<Rarity>& rarities, const Weapon& weapon) {
  return weapon.isNameless ? FindNamelessRarity(rarities) : FindRarityOfWeapon(rarities, weapon);
}

const Collection* FindCollection(const std::vector<Collection>& collections,
                                 std::string_view collectionId) {
  return FirstOf(collections, [&](const Collection& c) { return c.collectionId == collectionId; });
}

std::vector<const Weapon*> CaseContents(const std::vector<Weapon>& weapons,
                                        std::string_view caseId) {
  return AllWeapons(weapons, [&](const Weapon& w) { return w.caseId == caseId; });
}

std::vector<const Weapon*> BoxContents(const std::vector<Weapon>& weapons, std::string_view boxId) {
  return AllWeapons(weapons, [&](const Weapon& w) { return w.boxId == boxId; });
}

// The stored number is turned into text for the comparison, so `fragmentId` must be plain decimal
// without padding or blanks.
std::vector<const Weapon*> FragmentSkins(const std::vector<Weapon>& weapons,
                                         std::string_view fragmentId) {
  return AllWeapons(weapons,
                    [&](const Weapon& w) { return ItemIdText(w.fragmentId) == fragmentId; });
}

// One fragment record is enough, even if the case's other weapons are ordinary.
bool IsFragmentCase(const std::vector<Weapon>& weapons, std::string_view caseId) {
  return FirstOf(weapons, [&](const Weapon& w) { return w.caseId == caseId && w.isFragment; }) !=
         nullptr;
}

GiftContent ContentOfGift(const Gift& gift) {
  return {gift.itemType, gift.itemId};
}

// The function-local static lives until the program ends, so callers may hold the reference. All
// callers share this one object.
const Weapon& EmptyWeapon() {
  static const Weapon empty{};
  return empty;
}

const Rarity& EmptyRarity() {
  static const Rarity empty{};
  return empty;
}

// Gives the shared empty weapon instead of null when nothing matches, so callers must not take the
// reference as proof of a match.
const Weapon& ResolveCraftingWeapon(const std::vector<Weapon>& weapons, std::string_view itemId) {
  const Weapon* w = FindWeaponByIdText(weapons, itemId);
  return w ? *w : EmptyWeapon();
}

// Goes back to the first catalogue record with the weapon's id and uses that record's rarity ids,
// not those of the `weapon` passed in. Either lookup failing gives the empty rarity.
const Rarity& ResolveCraftingRarity(const std::vector<Weapon>& weapons,
                                    const std::vector<Rarity>& rarities, const Weapon& weapon) {
  const Weapon* first = FindWeaponById(weapons, weapon.id);
  if (!first) return EmptyRarity();
  const Rarity* r = FindRarityOfWeapon(rarities, *first);
  return r ? *r : EmptyRarity();
}

// A grade that is an element of the list is placed by its address, so the right successor is found
// even when chanceId repeats. A copy held elsewhere is placed by the first record with its
// chanceId.
const Rarity* NextRarity(const std::vector<Rarity>& rarities, const Rarity& grade) {
  std::size_t index = rarities.size();
  // std::less gives a total order even for a record that lives outside the list.
  const std::less<const Rarity*> before;
  const Rarity* first = rarities.data();
  const Rarity* last = first + rarities.size();
  if (!rarities.empty() && !before(&grade, first) && before(&grade, last)) {
    index = static_cast<std::size_t>(&grade - rarities.data());
  } else if (const Rarity* found = FindRarityById(rarities, grade.chanceId)) {
    index = static_cast<std::size_t>(found - rarities.data());
  }
  // One test covers both the last grade and a grade not found, whose index is still size(). With
  // five grades, index 4 gives 5 >= 5 and index 5 gives 6 >= 5, both null; an empty list also ends
  // here.
  if (index + 1 >= rarities.size()) return nullptr;
  return &rarities[index + 1];
}

}  // namespace Catalogue
