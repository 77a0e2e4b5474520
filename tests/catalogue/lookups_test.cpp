// The catalogue lookups: identifier forms, first-match order where identifiers repeat, the
// ordinary and display rarity of a weapon, container contents and crafting's resolution.
#include "catalogue/lookups.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace Catalogue;

// Leaves the other members at their defaults, so a weapon starts in no case or box and each test
// sets just the identifiers it needs.
Weapon W(int id, std::string name = {}) {
  Weapon w;
  w.id = id;
  w.weaponName = std::move(name);
  return w;
}

Rarity R(std::string id, std::string name = {}) {
  Rarity r;
  r.chanceId = std::move(id);
  r.chanceName = std::move(name);
  return r;
}

// Rule 1 compares the item id with the weapon's decimal text; rule 2 trims surrounding whitespace,
// parses a signed number and compares values. "-0" shows the difference: it parses to 0 and finds
// that weapon, but the text of 0 is "0".
TEST(CatalogueLookups, ItemIdTextMatchesExactlyWhileNumberMatchParses) {
  // The weapon with id 0 is there to catch a parser that reports failure as 0: "" or "abc" would
  // then wrongly find it.
  const std::vector<Weapon> weapons = {W(512, "a"), W(-7, "b"), W(0, "zero")};
  struct Row {
    const char* itemId;
    std::optional<int> byText;    // rule 1
    std::optional<int> byNumber;  // rule 2
  };
  const Row rows[] = {
      {"512", 512, 512},
      {"0512", std::nullopt, 512},  // a leading zero is not the decimal text
      {" 512 ", std::nullopt, 512},
      {"\t512\n", std::nullopt, 512},
      {"+512", std::nullopt, 512},
      {"-7", -7, -7},
      {"0", 0, 0},
      {"-0", std::nullopt, 0},
      {"5 12", std::nullopt, std::nullopt},
      {"512.0", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
      {"  ", std::nullopt, std::nullopt},
      {"+", std::nullopt, std::nullopt},
      {"--7", std::nullopt, std::nullopt},
      {"abc", std::nullopt, std::nullopt},
      {"4294967808", std::nullopt, std::nullopt},  // 512 + 2^32: out of range, not wrapped
  };
  for (const Row& row : rows) {
    // The rows share the same assertions, so the trace tells which item id failed.
    SCOPED_TRACE(std::string("item id \"") + row.itemId + "\"");
    const Weapon* byText = FindWeaponByIdText(weapons, row.itemId);
    const Weapon* byNumber = FindWeaponByIdNumber(weapons, row.itemId);
    // Turning a null result into nullopt keeps a miss distinct from a hit on the weapon whose id
    // is 0.
    EXPECT_EQ(byText ? std::optional<int>(byText->id) : std::nullopt, row.byText);
    EXPECT_EQ(byNumber ? std::optional<int>(byNumber->id) : std::nullopt, row.byNumber);
  }
}

// Checks both limits and the first value beyond each. The 23-digit input does not fit 64 bits
// either, so parsing into a wider integer and range-checking afterwards is not enough.
TEST(CatalogueLookups, NumberParseKeepsTo32Bits) {
  EXPECT_EQ(ParseItemIdNumber("2147483647"), INT_MAX);
  EXPECT_EQ(ParseItemIdNumber("-2147483648"), INT_MIN);
  EXPECT_EQ(ParseItemIdNumber("2147483648"), std::nullopt);
  EXPECT_EQ(ParseItemIdNumber("-2147483649"), std::nullopt);
  EXPECT_EQ(ParseItemIdNumber("99999999999999999999999"), std::nullopt);
  // Written as a subtraction because 2147483648 does not fit an int literal. The conversion to
  // text must cope with a value whose negation overflows int.
  EXPECT_EQ(ItemIdText(-2147483647 - 1), "-2147483648");
}

TEST(CatalogueLookups, RepeatedIdentifiersResolveToTheFirstRecord) {
  const std::vector<Weapon> weapons = {W(3, "first"), W(5, "five"), W(3, "second")};
  // Compares addresses, not contents, because the records share an id and the test has to tell
  // which one was returned.
  EXPECT_EQ(FindWeaponByIdText(weapons, "3"), &weapons[0]);
  EXPECT_EQ(FindWeaponByIdNumber(weapons, " 3"), &weapons[0]);

  const std::vector<Rarity> rarities = {R("A", "one"), R("B"), R("A", "two")};
  EXPECT_EQ(FindRarityById(rarities, "A"), &rarities[0]);

  const std::vector<Collection> collections = {{"C", "first", {}, {}}, {"C", "again", {}, {}}};
  EXPECT_EQ(FindCollection(collections, "C"), &collections[0]);
  EXPECT_EQ(FindCollection(collections, "c"), nullptr);  // case-sensitive

  std::vector<Case> cases(2);
  cases[0].caseId = cases[1].caseId = "1C";
  EXPECT_EQ(FindCase(cases, "1C"), &cases[0]);
  std::vector<Box> boxes(1);
  boxes[0].boxId = "7B";
  EXPECT_EQ(FindBox(boxes, "7B"), &boxes[0]);
  EXPECT_EQ(FindBox(boxes, "7b"), nullptr);
}

// The position in the rarity list decides, not which field holds the id. In commonFirst RARE is at
// 1 and EPIC at 2, so the box rarity wins; in epicFirst EPIC is at 0, so the case rarity wins.
TEST(CatalogueLookups, RarityOfWeaponTakesTheEarlierGradeOfItsCaseAndBoxRarities) {
  Weapon inBoth = W(1);
  inBoth.rarityCaseId = "EPIC";
  inBoth.rarityBoxId = "RARE";
  const std::vector<Rarity> commonFirst = {R("COMMON"), R("RARE"), R("EPIC")};
  const std::vector<Rarity> epicFirst = {R("EPIC"), R("RARE")};
  EXPECT_EQ(FindRarityOfWeapon(commonFirst, inBoth), &commonFirst[1]);
  EXPECT_EQ(FindRarityOfWeapon(epicFirst, inBoth), &epicFirst[0]);

  // Its box rarity is empty and its case rarity is not in the list, so the result is null, not
  // some default grade.
  Weapon unknown = W(2);
  unknown.rarityCaseId = "NOPE";
  EXPECT_EQ(FindRarityOfWeapon(commonFirst, unknown), nullptr);
}

TEST(CatalogueLookups, NamelessWeaponIsDisplayedWithTheName1Grade) {
  // "x_NAME1_y" stands before the exact "NAME1", so the expected &rarities[2] proves both that a
  // substring is enough and that the first match wins.
  const std::vector<Rarity> rarities = {R("COMMON"), R("RARE"), R("x_NAME1_y", ""), R("NAME1")};
  Weapon w = W(8);
  w.rarityCaseId = "RARE";
  struct Row {
    bool nameless;
    const Rarity* ordinary;
    const Rarity* display;
  };
  const Row rows[] = {
      {false, &rarities[1], &rarities[1]},
      // The first grade containing the marker, even one without a display name.
      {true, &rarities[1], &rarities[2]},
  };
  for (const Row& row : rows) {
    // The same weapon serves both rows, so the flag alone accounts for the change in display
    // grade; the ordinary grade must ignore it.
    w.isNameless = row.nameless;
    EXPECT_EQ(FindRarityOfWeapon(rarities, w), row.ordinary);
    EXPECT_EQ(FindDisplayRarity(rarities, w), row.display);
  }
  // The marker test is case-sensitive, and without such a grade a nameless weapon has none.
  const std::vector<Rarity> lower = {R("RARE"), R("name1")};
  // The weapon's own grade RARE is in this list, so null also shows that there is no fallback to
  // the ordinary rarity.
  w.isNameless = true;
  EXPECT_EQ(FindDisplayRarity(lower, w), nullptr);
}

TEST(CatalogueLookups, ContainerContentsAndFragmentCases) {
  std::vector<Weapon> weapons = {W(1), W(2), W(3), W(4), W(5)};
  weapons[0].caseId = "1C";
  weapons[1].boxId = "1B";
  // Weapon 3 is in both a case and a box and must be listed in the contents of each.
  weapons[2].caseId = "1C";
  weapons[2].boxId = "1B";
  weapons[3].caseId = "FC";
  weapons[3].isFragment = true;
  // Weapon 5 is the skin made from fragment 4, the weapon set up just above; the link is by id,
  // not by position.
  weapons[4].fragmentId = 4;

  // Reduces the pointers to ids in list order, so the checks cover order too and a failure prints
  // readable numbers.
  const auto ids = [](const std::vector<const Weapon*>& list) {
    std::vector<int> out;
    for (const Weapon* w : list) out.push_back(w->id);
    return out;
  };
  EXPECT_EQ(ids(CaseContents(weapons, "1C")), (std::vector<int>{1, 3}));
  EXPECT_EQ(ids(BoxContents(weapons, "1B")), (std::vector<int>{2, 3}));
  EXPECT_EQ(ids(FragmentSkins(weapons, "4")), (std::vector<int>{5}));
  // Fragment ids follow the exact-text rule, so a leading zero finds nothing.
  EXPECT_TRUE(FragmentSkins(weapons, "04").empty());
  EXPECT_FALSE(IsFragmentCase(weapons, "1C"));
  EXPECT_TRUE(IsFragmentCase(weapons, "FC"));
  // A weapon in no case has caseId "": an empty case id is not a fragment case of those.
  EXPECT_FALSE(IsFragmentCase(weapons, ""));

  Gift gift;
  gift.itemType = ItemType::Case;
  gift.itemId = "1C";
  const GiftContent content = ContentOfGift(gift);
  EXPECT_EQ(content.itemType, ItemType::Case);
  EXPECT_EQ(content.itemId, "1C");
}

TEST(CatalogueLookups, CraftingResolutionIgnoresTheEntryKindAndFallsBackToEmptyRecords) {
  std::vector<Weapon> weapons = {W(12, "twelve"), W(12, "shadow")};
  // The two weapons share id 12 but differ in rarity, which makes it visible which record was
  // consulted.
  weapons[0].rarityBoxId = "RARE";
  weapons[1].rarityBoxId = "EPIC";
  const std::vector<Rarity> rarities = {R("COMMON"), R("RARE"), R("EPIC")};

  // A case entry whose caseId happens to be a weapon id text is taken for that weapon.
  EXPECT_EQ(&ResolveCraftingWeapon(weapons, "12"), &weapons[0]);
  // No weapon has "1C" as its id text, so the result is the empty record. It is returned by
  // reference and must outlive the call.
  const Weapon& none = ResolveCraftingWeapon(weapons, "1C");
  EXPECT_EQ(none.id, 0);
  EXPECT_TRUE(none.rarityCaseId.empty());
  EXPECT_FALSE(none.isKnife || none.isCharm || none.isSticker || none.isStatTrack ||
               none.isNameless || none.isFragment);

  // The rarity comes from the first catalogue weapon with the same id.
  EXPECT_EQ(&ResolveCraftingRarity(weapons, rarities, weapons[1]), &rarities[1]);
  // With no catalogue weapon of id 99 the lookup ends in an empty rarity instead of a null
  // pointer.
  EXPECT_TRUE(ResolveCraftingRarity(weapons, rarities, W(99)).chanceId.empty());

  // The next rarity is the following list entry: RARE at 1 leads to EPIC at 2. The last entry and
  // an unknown id both give null.
  EXPECT_EQ(NextRarity(rarities, rarities[1]), &rarities[2]);
  EXPECT_EQ(NextRarity(rarities, rarities[2]), nullptr);
  EXPECT_EQ(NextRarity(rarities, R("COMMON")), &rarities[1]);  // a copy is found by id
  EXPECT_EQ(NextRarity(rarities, R("NOPE")), nullptr);
}

}  // namespace
