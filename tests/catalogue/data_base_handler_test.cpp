// Loading the catalogue: record JSON members in declaration order, the six core lists loaded by
// path, and a missing or malformed file logged with its path and left as an empty list.
#include "catalogue/data_base_handler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "catalogue_fixture.h"
#include "platform/core/clock.h"
#include "platform/core/context.h"
#include "platform/core/log.h"

namespace {

using testing_support::CatalogueFixture;
using testing_support::SmallCatalogue;

// Gets the keys by serialising a default-constructed T and walking the resulting object. The tests
// compare the order as well as the names, so RecordJson has to iterate in insertion order; with
// sorted keys a Weapon would start at "albedo" instead of "id".
template <class T>
std::vector<std::string> MemberNames() {
  engine::RecordJson j;
  to_json(j, T{});
  std::vector<std::string> names;
  for (auto it = j.begin(); it != j.end(); ++it) names.push_back(it.key());
  return names;
}

using Names = std::vector<std::string>;

// The fixture loads the battle pass as well, which reads the clock.
struct ClockScope {
  // Declared before scope because the scope's initialiser takes this clock's address. Members are
  // destroyed in reverse order, so the context scope ends while the clock still exists.
  engine::ManualClock clock{engine::LocalDateTime{2026, 12, 23, 12, 0, 0, 0}};
  // Sets just the clock; the asset store is put into this context later by the fixture's Install.
  engine::ContextScope scope{[this] {
    engine::Context c;
    c.clock = &clock;
    return c;
  }()};
};

// Comparing whole vectors pins the count, order and exact spelling of the keys. Adding, renaming
// or moving a record member therefore needs the same change here, and spellings such as "metalic"
// and "occlussin" are part of the stored format.
TEST(CatalogueRecords, MembersAreWrittenInDeclarationOrder) {
  EXPECT_EQ(MemberNames<Weapon>(),
            (Names{"id",           "weaponName",        "caseId",        "boxId",
                   "rarityCaseId", "rarityBoxId",       "price",         "sprite",
                   "collectionId", "modelTemplate",     "albedo",        "metalic",
                   "normalMap",    "heightMap",         "occlussin",     "detailMask",
                   "detailAlbedo", "detailNormal",      "previewSprite", "isKnife",
                   "isCharm",      "isSticker",         "isStatTrack",   "isNameless",
                   "isFragment",   "rankPreviewSprite", "fragmentId"}));
  EXPECT_EQ(MemberNames<Case>(), (Names{"caseId", "caseName", "price", "sprite", "collectionId",
                                        "isBpCase", "isFragmentCase", "shopSprite"}));
  EXPECT_EQ(MemberNames<Box>(),
            (Names{"boxId", "boxName", "price", "sprite", "collectionId", "shopSprite"}));
  EXPECT_EQ(MemberNames<Gift>(), (Names{"giftName", "rarityId", "itemId", "itemType", "price",
                                        "collectionId", "sprite"}));
  EXPECT_EQ(MemberNames<Rarity>(),
            (Names{"chanceId", "chanceName", "chanceCase", "chanceBox", "chanceSticker",
                   "chanceFragment", "chanceColor", "gradientSprite", "bgSprite"}));
  EXPECT_EQ(MemberNames<Collection>(), (Names{"collectionId", "collectionName",
                                              "collectionLogoSprite", "collectionBgSprite"}));
  EXPECT_EQ(MemberNames<Mission>(), (Names{"id", "missionEng", "missionRus", "reward",
                                           "missionType", "typeId", "quantity", "missionUkr"}));
  EXPECT_EQ(MemberNames<Rank>(),
            (Names{"rankId", "rankName", "points", "reward", "type", "sprite", "gradSprite"}));
  EXPECT_EQ(MemberNames<Reward>(), (Names{"id", "reward", "rewardGold", "rewardType",
                                          "rewardGoldType", "rewardSprite", "rewardGoldSprite"}));
}

TEST(CatalogueRecords, EnumerationsAreIntegersAndAbsentResourcesNull) {
  Gift g;
  g.itemType = ItemType::Fragment;
  g.sprite.path = "Gifts/a";
  const std::string text = engine::ToRecordJson(g);
  // Fragment is stored as the number 4, so inserting an enumerator ahead of it would change what
  // existing data means.
  EXPECT_NE(text.find("\"itemType\":4"), std::string::npos) << text;
  EXPECT_NE(text.find("\"sprite\":\"Gifts/a\""), std::string::npos) << text;
  // A default Weapon names no model, and the key must still be present with null as its value.
  Weapon w;
  EXPECT_NE(engine::ToRecordJson(w).find("\"modelTemplate\":null"), std::string::npos);
  const auto back = engine::FromRecordJson<Gift>(text);
  // Stops the test here on failure, since the lines below dereference the optional.
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->itemType, ItemType::Fragment);
  EXPECT_EQ(back->sprite.path, "Gifts/a");
}

TEST(DataBaseHandler, InitLoadsTheSixCoreListsInCatalogueOrder) {
  // Must come before the fixture: Install writes into the current context, and the fixture's
  // destructor, which runs first, restores the asset pointer in that same context.
  ClockScope context;
  const testing_support::CatalogueData data = SmallCatalogue();
  CatalogueFixture fixture(data);
  fixture.Install();
  // Guards the index [1] below, which would be out of range if the list failed to load.
  ASSERT_EQ(DataBaseHandler::WeaponDatabase().weapons.size(), data.weapons.weapons.size());
  EXPECT_EQ(DataBaseHandler::WeaponDatabase().weapons[1].weaponName, "Rifle | Storm");
  EXPECT_EQ(DataBaseHandler::WeaponDatabase().weapons[1].modelTemplate.path, "Models/rifle");
  EXPECT_EQ(DataBaseHandler::CaseDatabase().cases.size(), data.cases.cases.size());
  // Battle boxes have a list of their own, so the last entry here is the second ordinary box and
  // not "BB1".
  EXPECT_EQ(DataBaseHandler::BoxDatabase().boxes.back().boxId, "7B");
  EXPECT_EQ(DataBaseHandler::GiftDatabase().gifts.size(), data.gifts.gifts.size());
  ASSERT_EQ(DataBaseHandler::RarityDatabase().rarities.size(), 4u);
  EXPECT_EQ(DataBaseHandler::RarityDatabase().rarities[3].chanceId, "NAME1");
  // RARE has 20 for cases and 30 for boxes, so a mix-up of the two chance members would show here.
  EXPECT_FLOAT_EQ(DataBaseHandler::RarityDatabase().rarities[1].chanceBox, 30.0f);
  EXPECT_EQ(DataBaseHandler::CollectionDatabase().collections[1].collectionId, "NAM");
}

TEST(DataBaseHandler, AFileThatFailsToLoadIsLoggedAndLeftEmpty) {
  ClockScope context;
  CatalogueFixture fixture;
  // The constructor has already written a complete catalogue, and nothing reads it until Install,
  // so files can be removed or replaced in between.
  std::filesystem::remove(fixture.dir() / "Database/CaseData.json");
  // Well-formed JSON with a number where boxId is a string: the failure comes from converting the
  // record, not from parsing the text.
  testing_support::WriteFile(fixture.dir(), "Database/BoxData.json",
                             "{\"boxes\": [ {\"boxId\": 7}]}");
  // Capturing has to start before Install, because the messages are logged during loading.
  engine::LogCapture log;
  fixture.Install();
  EXPECT_TRUE(DataBaseHandler::CaseDatabase().cases.empty());
  EXPECT_TRUE(DataBaseHandler::BoxDatabase().boxes.empty());
  EXPECT_TRUE(log.Contains("Database/CaseData"));
  EXPECT_TRUE(log.Contains("Database/BoxData"));
  // The others load as usual.
  EXPECT_FALSE(DataBaseHandler::WeaponDatabase().weapons.empty());
  EXPECT_FALSE(DataBaseHandler::GiftDatabase().gifts.empty());
}

TEST(DataBaseHandler, NoAssetStoreGivesEmptyListsAndAnError) {
  // Init is called directly below because the fixture's Install would supply an asset store.
  engine::ContextScope scope(engine::Context{});
  engine::LogCapture log;
  DataBaseHandler::Init();
  // The lists are reached through static accessors, so after an earlier test has filled them this
  // also requires Init to empty them.
  EXPECT_TRUE(DataBaseHandler::WeaponDatabase().weapons.empty());
  EXPECT_TRUE(DataBaseHandler::CollectionDatabase().collections.empty());
  EXPECT_TRUE(log.Contains("Database/WeaponData"));
}

}  // namespace
