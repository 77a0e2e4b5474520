// The catalogue check: a valid fixture is clean; each broken copy (a record changed, a file
// rewritten, a resource removed) is reported with its file, record and field; the shipped
// catalogue of the build passes.
#include "catalogue/catalogue_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue_fixture.h"
#include "platform/assets/asset_store.h"

namespace {

namespace fs = std::filesystem;
using testing_support::CatalogueData;
using testing_support::SmallCatalogue;
using testing_support::TempDir;

// Joins the formatted violations into one text, a line for each, for the failure messages below.
// An empty list gives an empty string.
std::string AllOf(const std::vector<CatalogueViolation>& violations) {
  std::string text;
  for (const CatalogueViolation& v : violations) text += FormatViolation(v) + "\n";
  return text;
}

// Opens a new asset store on the directory for this call, so the check sees the files as they
// stand after a test has edited or removed some of them.
std::vector<CatalogueViolation> CheckDir(const fs::path& dir) {
  const engine::AssetStore assets(dir);
  return CheckCatalogue(assets);
}

// Looks for a violation with exactly this file, index and field, whatever its message says. Others
// in the list are ignored, because one broken value may well lead to further reports elsewhere. An
// index of -1 matches just the reports about a file as a whole.
bool Has(const std::vector<CatalogueViolation>& violations, const std::string& file, int index,
         const std::string& field) {
  for (const CatalogueViolation& v : violations) {
    if (v.file == file && v.index == index && v.field == field) return true;
  }
  return false;
}

// Takes the asset name without its extension, as the catalogue names its files:
// "Database/WeaponData" is read from Database/WeaponData.json under the directory.
engine::RecordJson ReadJson(const fs::path& dir, const std::string& asset) {
  std::ifstream in(dir / (asset + ".json"));
  std::stringstream text;
  text << in.rdbuf();
  return engine::RecordJson::parse(text.str());
}

// Reads an asset, lets the callback change the parsed tree and writes it back to the same place.
// Working on the tree rather than on the record structs lets a test store what the structs can't
// hold, such as text in a price. The file must already be there and readable.
void EditJson(const fs::path& dir, const std::string& asset,
              const std::function<void(engine::RecordJson&)>& edit) {
  engine::RecordJson j = ReadJson(dir, asset);
  edit(j);
  testing_support::WriteFile(dir, asset + ".json", j.dump(2));
}

// Returns a reference into the given catalogue, so assigning through it changes that copy. An id
// that isn't there throws, which fails the test at once instead of leaving a mutation that changed
// nothing.
Weapon& WeaponById(CatalogueData& d, int id) {
  for (Weapon& w : d.weapons.weapons) {
    if (w.id == id) return w;
  }
  throw std::runtime_error("no weapon " + std::to_string(id));
}

// Gives the weapon's position in the list, which is what a violation's index holds, not its id. An
// absent id gives -1, the same number the tables use for the file as a whole, so pass ids the
// fixture has.
int IndexOfWeapon(const CatalogueData& d, int id) {
  for (std::size_t i = 0; i < d.weapons.weapons.size(); ++i) {
    if (d.weapons.weapons[i].id == id) return static_cast<int>(i);
  }
  return -1;
}

// The baseline for the two tables below: because the untouched fixture gives no violations, one
// found after a mutation comes from that mutation.
TEST(CatalogueCheck, TheSmallCatalogueIsClean) {
  TempDir dir;
  testing_support::WriteCatalogue(dir.path(), SmallCatalogue());
  const auto violations = CheckDir(dir.path());
  EXPECT_TRUE(violations.empty()) << AllOf(violations);
}

// One broken rule, made by changing the records before they are written out, and the place where
// it must be reported. That place can be in another file than the change: giving weapon 7 the box
// grade NAME1 is reported on record 0 of the battle boxes.
struct RecordMutation {
  const char* what;
  std::function<void(CatalogueData&)> mutate;
  const char* file;
  int index;  // -1: the file as a whole
  const char* field;
};

// Covers rules on well-formed data: unique ids, references that resolve, contents that can be
// drawn, and values in range and order. A new rule gets a row here with the smallest change that
// breaks it.
TEST(CatalogueCheck, BrokenRecordsAreReportedWithFileRecordAndField) {
  const CatalogueData base = SmallCatalogue();
  // Positions are taken from the unchanged catalogue, since a row may change the very id that is
  // searched for: 801 becomes 804 but stays at the same index.
  const int fragment801 = IndexOfWeapon(base, 801);
  // Used by the row that clears the fragmentId of weapon 100: the skin is what changes, but the
  // report belongs to fragment 800, which no longer has a skin made from it.
  const int fragment800 = IndexOfWeapon(base, 800);
  const std::vector<RecordMutation> table = {
      {"repeated weapon id", [](CatalogueData& d) { d.weapons.weapons[1].id = 1; },
       "Database/WeaponData", 1, "id"},
      {"unknown case rarity", [](CatalogueData& d) { d.weapons.weapons[0].rarityCaseId = "NOPE"; },
       "Database/WeaponData", 0, "rarityCaseId"},
      {"unknown box rarity", [](CatalogueData& d) { d.weapons.weapons[0].rarityBoxId = "rare"; },
       "Database/WeaponData", 0, "rarityBoxId"},
      {"case weapon without case rarity",
       [](CatalogueData& d) { d.weapons.weapons[1].rarityCaseId = ""; }, "Database/WeaponData", 1,
       "rarityCaseId"},
      {"weapon in no known case", [](CatalogueData& d) { d.weapons.weapons[1].caseId = "ZZ"; },
       "Database/WeaponData", 1, "caseId"},
      {"weapon in no known box", [](CatalogueData& d) { d.weapons.weapons[0].boxId = "9B"; },
       "Database/WeaponData", 0, "boxId"},
      {"weapon collection unknown",
       [](CatalogueData& d) { d.weapons.weapons[0].collectionId = "C9"; }, "Database/WeaponData", 0,
       "collectionId"},
      {"skin made from no fragment", [](CatalogueData& d) { WeaponById(d, 98).fragmentId = 1; },
       "Database/WeaponData", IndexOfWeapon(base, 98), "fragmentId"},
      {"missing fragment tier", [](CatalogueData& d) { WeaponById(d, 801).isFragment = false; },
       "Database/WeaponData", -1, "isFragment"},
      {"fragment outside the tiers", [](CatalogueData& d) { WeaponById(d, 801).id = 804; },
       "Database/WeaponData", fragment801, "id"},
      {"fragment without a skin", [](CatalogueData& d) { WeaponById(d, 100).fragmentId = 0; },
       "Database/WeaponData", fragment800, "id"},
      {"nameless weapon without a NAME1 grade",
       [](CatalogueData& d) {
         // The grade is renamed rather than removed, and the weapons and the third gift that refer
         // to it follow. Their references still resolve, so what remains broken is that no grade
         // is called NAME1.
         d.rarities.rarities[3].chanceId = "SPECIAL";
         for (Weapon& w : d.weapons.weapons) {
           if (w.rarityCaseId == "NAME1") w.rarityCaseId = "SPECIAL";
         }
         d.gifts.gifts[2].rarityId = "SPECIAL";
       },
       "Database/RarityData", -1, "chanceId"},
      {"case collection unknown", [](CatalogueData& d) { d.cases.cases[0].collectionId = "X"; },
       "Database/CaseData", 0, "collectionId"},
      {"case without shop picture", [](CatalogueData& d) { d.cases.cases[1].shopSprite = {}; },
       "Database/CaseData", 1, "shopSprite"},
      {"case nothing can be drawn from",
       [](CatalogueData& d) {
         // A copy of a valid case keeps its collection and pictures in order. Under the new caseId
         // no weapon belongs to it, so the one thing wrong is that it has nothing to draw. It
         // lands at index 2, after the fixture's two cases.
         Case empty = d.cases.cases[0];
         empty.caseId = "EMPTY";
         d.cases.cases.push_back(empty);
       },
       "Database/CaseData", 2, "caseId"},
      {"box weapon only in a grade the box odds exclude",
       [](CatalogueData& d) { WeaponById(d, 7).rarityBoxId = "NAME1"; }, "Database/BattleBoxData",
       0, "boxId"},
      {"box weapon only in a grade no roll reaches",
       [](CatalogueData& d) {
         d.rarities.rarities[1].chanceBox = 0;  // RARE: 0 is never greater than a roll
         // The next grade goes to 0 too: a positive threshold after RARE's 0 would rise along the
         // list, and that is a different fault, tested by a row of its own.
         d.rarities.rarities[2].chanceBox = 0;
       },
       "Database/BattleBoxData", 0, "boxId"},
      {"box 7B draws with the sticker column",
       [](CatalogueData& d) { WeaponById(d, 5).rarityBoxId = "CASE4"; }, "Database/BoxData", 1,
       "boxId"},
      {"fragment case draws with the fragment column",
       [](CatalogueData& d) {
         // With this column only COMMON can come up: a threshold of -1, like 0, is never greater
         // than a roll.
         for (Rarity& r : d.rarities.rarities) r.chanceFragment = r.chanceId == "COMMON" ? 100 : -1;
         // Moving the weapons of case FC to RARE then leaves the case without a drawable weapon
         // under the fragment column. The chanceCase column is left alone, so the row shows which
         // column the check applies to this case.
         for (Weapon& w : d.weapons.weapons) {
           if (w.caseId == "FC") w.rarityCaseId = "RARE";
         }
       },
       "Database/CaseData", 1, "caseId"},
      {"gift contents only in excluded grades",
       [](CatalogueData& d) {
         // With the whole list in one excluded grade no single gift is to blame, so the report is
         // expected for the file, at index -1.
         for (Gift& g : d.gifts.gifts) g.rarityId = "CASE4";
       },
       "Database/GiftData", -1, "rarityId"},
      {"no gift contents", [](CatalogueData& d) { d.gifts.gifts.clear(); }, "Database/GiftData", -1,
       "gifts"},
      {"gift rarity unknown", [](CatalogueData& d) { d.gifts.gifts[0].rarityId = "GOLD"; },
       "Database/GiftData", 0, "rarityId"},
      {"gift weapon unknown", [](CatalogueData& d) { d.gifts.gifts[0].itemId = "999"; },
       "Database/GiftData", 0, "itemId"},
      {"gift weapon written with a leading zero",
       [](CatalogueData& d) { d.gifts.gifts[0].itemId = "01"; }, "Database/GiftData", 0, "itemId"},
      {"gift case unknown", [](CatalogueData& d) { d.gifts.gifts[1].itemId = "BC1"; },
       "Database/GiftData", 1, "itemId"},
      {"gift fragment names a skin", [](CatalogueData& d) { d.gifts.gifts[2].itemId = "1"; },
       "Database/GiftData", 2, "itemId"},
      {"gift of a gift with an identifier", [](CatalogueData& d) { d.gifts.gifts[3].itemId = "1"; },
       "Database/GiftData", 3, "itemId"},
      {"threshold rising along the list",
       [](CatalogueData& d) { d.rarities.rarities[2].chanceCase = 50; }, "Database/RarityData", 2,
       "chanceCase"},
      {"threshold out of range", [](CatalogueData& d) { d.rarities.rarities[1].chanceBox = 150; },
       "Database/RarityData", 1, "chanceBox"},
      {"collection NAM missing",
       [](CatalogueData& d) {
         // Removes the last collection, NAM, and points the gifts at C1 so that they don't name a
         // collection that is gone.
         d.collections.collections.pop_back();
         for (Gift& g : d.gifts.gifts) g.collectionId = "C1";
       },
       "Database/CollectionData", -1, "collectionId"},
      {"season mission without target",
       [](CatalogueData& d) { d.missions.missions[0].quantity = 0; }, "Database/MissionsData", 0,
       "quantity"},
      {"daily mission of no type",
       [](CatalogueData& d) { d.dailyMissions.missions[2].missionType = MissionType{12}; },
       "Database/DailyMissionsData", 2, "missionType"},
      {"empty daily pool", [](CatalogueData& d) { d.dailyMissions.missions.clear(); },
       "Database/DailyMissionsData", -1, "missions"},
      {"reward track out of order", [](CatalogueData& d) { d.rewards.rewards[1].id = 3; },
       "Database/RewardData", 1, "id"},
      {"gold value not a number", [](CatalogueData& d) { d.rewards.rewards[0].rewardGold = "5OO"; },
       "Database/RewardData", 0, "rewardGold"},
      {"gold value not whole", [](CatalogueData& d) { d.rewards.rewards[2].reward = "12.5"; },
       "Database/RewardData", 2, "reward"},
      {"battle case value matching no weapon",
       [](CatalogueData& d) { d.rewards.rewards[1].reward = "NOPE"; }, "Database/RewardData", 1,
       "reward"},
      {"battle box value matching no weapon",
       [](CatalogueData& d) { d.rewards.rewards[2].rewardGold = "1C"; }, "Database/RewardData", 2,
       "rewardGold"},
      {"case reward naming no main-list case",
       [](CatalogueData& d) { d.rewards.rewards[1].rewardGold = "BC1"; }, "Database/RewardData", 1,
       "rewardGold"},
      {"free random case with only battle-pass cases",
       [](CatalogueData& d) {
         // With each case marked as a battle-pass case the main list is empty, so the free random
         // case of level 1 has nothing to pick from. The fault is reported on the reward's type,
         // since a random reward names no particular case.
         for (Case& k : d.cases.cases) k.isBpCase = true;
       },
       "Database/RewardData", 0, "rewardType"},
      {"reward of no type",
       [](CatalogueData& d) { d.rewards.rewards[3].rewardGoldType = RewardBattleType{9}; },
       "Database/RewardData", 3, "rewardGoldType"},
      {"ranks not rising", [](CatalogueData& d) { d.ranks.ranks[2].points = 50; },
       "Database/RankData", 2, "points"},
      {"rank weapon unknown", [](CatalogueData& d) { d.ranks.ranks[2].reward = 999; },
       "Database/RankData", 2, "reward"},
      {"rank names repeated", [](CatalogueData& d) { d.ranks.ranks[1].rankName = "Private"; },
       "Database/RankData", 1, "rankName"},
      {"rank gift count zero", [](CatalogueData& d) { d.ranks.ranks[1].reward = 0; },
       "Database/RankData", 1, "reward"},
  };
  for (const RecordMutation& m : table) {
    SCOPED_TRACE(m.what);
    // A fresh copy for each row keeps one row's damage out of the next.
    CatalogueData data = base;
    m.mutate(data);
    TempDir dir;
    testing_support::WriteCatalogue(dir.path(), data);
    const auto violations = CheckDir(dir.path());
    // EXPECT rather than ASSERT lets the remaining rows run after a failure. The trace names the
    // row, and the message lists what was reported instead.
    EXPECT_TRUE(Has(violations, m.file, m.index, m.field))
        << "expected " << m.file << " record " << m.index << " field " << m.field << ", got\n"
        << AllOf(violations);
  }
}

// One fault made in the files after a valid catalogue has been written, for what the record
// structs can't express: wrong JSON types, misspelt members, unreadable files and missing
// resources. The field is empty when no member can be named, and a nested member is written with a
// dot, as in "chanceColor.r".
struct FileMutation {
  const char* what;
  std::function<void(const fs::path&)> mutate;
  const char* file;
  int index;
  const char* field;
};

// The check has to turn unreadable input into violations: an exception leaving CheckDir would fail
// the test. A missing picture, model or texture is reported on the record and field that refer to
// it, not on the resource.
TEST(CatalogueCheck, BrokenFilesAndResourcesAreReportedWithoutStoppingTheCheck) {
  const std::vector<FileMutation> table = {
      {"text where a number belongs",
       [](const fs::path& d) {
         EditJson(d, "Database/WeaponData", [](auto& j) { j["weapons"][2]["price"] = "cheap"; });
       },
       "Database/WeaponData", 2, "price"},
      {"fractional id",
       [](const fs::path& d) {
         // Cut to a whole number, 1.5 would become 1, the id this record already has, and the
         // fault would pass unseen.
         EditJson(d, "Database/WeaponData", [](auto& j) { j["weapons"][0]["id"] = 1.5f; });
       },
       "Database/WeaponData", 0, "id"},
      {"id beyond 32 bits",
       [](const fs::path& d) {
         // 4294967297 is 2^32 + 1, so keeping just the low 32 bits would give 1, again the
         // record's own id. The range has to be checked before the value is narrowed.
         EditJson(d, "Database/WeaponData",
                  [](auto& j) { j["weapons"][0]["id"] = std::int64_t{4294967297}; });
       },
       "Database/WeaponData", 0, "id"},
      {"misspelt member",
       [](const fs::path& d) {
         // The correctly spelt member stays in place beside the misspelt one. Nothing is missing
         // from the record, so the report must come from the unknown name itself.
         EditJson(d, "Database/WeaponData", [](auto& j) {
           j["weapons"][3]["rarityCaseID"] = j["weapons"][3]["rarityCaseId"];
         });
       },
       "Database/WeaponData", 3, "rarityCaseID"},
      {"colour component of the wrong type",
       [](const fs::path& d) {
         EditJson(d, "Database/RarityData",
                  [](auto& j) { j["rarities"][1]["chanceColor"]["r"] = "red"; });
       },
       "Database/RarityData", 1, "chanceColor.r"},
      {"flag written as a number",
       [](const fs::path& d) {
         // A 1 is not taken for true: flags have to be JSON booleans.
         EditJson(d, "Database/CaseData", [](auto& j) { j["cases"][0]["isBpCase"] = 1; });
       },
       "Database/CaseData", 0, "isBpCase"},
      {"picture path of the wrong type",
       [](const fs::path& d) {
         EditJson(d, "Database/BoxData", [](auto& j) { j["boxes"][0]["sprite"] = 3; });
       },
       "Database/BoxData", 0, "sprite"},
      {"record that is not an object",
       [](const fs::path& d) {
         // The report still carries the record's index, but with text in place of an object there
         // is no member to name.
         EditJson(d, "Database/GiftData", [](auto& j) { j["gifts"][1] = "gift"; });
       },
       "Database/GiftData", 1, ""},
      {"list that is not a list",
       [](const fs::path& d) {
         // An object where the list belongs is reported under the list's name with index -1, as is
         // a list that is absent altogether.
         EditJson(d, "Database/RankData",
                  [](auto& j) { j["ranks"] = engine::RecordJson::object(); });
       },
       "Database/RankData", -1, "ranks"},
      {"list missing",
       [](const fs::path& d) { testing_support::WriteFile(d, "Database/RewardData.json", "{}"); },
       "Database/RewardData", -1, "rewards"},
      {"file of the wrong shape",
       [](const fs::path& d) {
         // This is valid JSON, but the top level is a list and not an object, so even the name of
         // the expected list can't be given and the field stays empty.
         testing_support::WriteFile(d, "Database/CollectionData.json", "[]");
       },
       "Database/CollectionData", -1, ""},
      {"file that is not JSON",
       [](const fs::path& d) {
         // The list is never closed, so parsing itself fails. The file is reported as a whole, in
         // the same form as a missing one.
         testing_support::WriteFile(d, "Database/MissionsData.json", "{\"missions\": [");
       },
       "Database/MissionsData", -1, ""},
      {"missing file", [](const fs::path& d) { fs::remove(d / "Database/BoxData.json"); },
       "Database/BoxData", -1, ""},
      {"missing picture", [](const fs::path& d) { fs::remove(d / "Weapons/w1.png"); },
       "Database/WeaponData", 0, "sprite"},
      {"missing preview picture",
       [](const fs::path& d) { fs::remove(d / "Weapons/w2_preview.png"); }, "Database/WeaponData",
       1, "previewSprite"},
      {"missing model", [](const fs::path& d) { fs::remove(d / "Models/rifle.obj"); },
       "Database/WeaponData", 1, "modelTemplate"},
      {"missing texture", [](const fs::path& d) { fs::remove(d / "Textures/rifle_albedo.png"); },
       "Database/WeaponData", 1, "albedo"},
      {"missing rarity background", [](const fs::path& d) { fs::remove(d / "Rarity/bg_RARE.png"); },
       "Database/RarityData", 1, "bgSprite"},
      {"missing collection logo",
       [](const fs::path& d) { fs::remove(d / "Collections/logo_NAM.png"); },
       "Database/CollectionData", 1, "collectionLogoSprite"},
      {"missing reward picture", [](const fs::path& d) { fs::remove(d / "Rewards/gold.png"); },
       "Database/RewardData", 0, "rewardGoldSprite"},
      {"missing rank emblem", [](const fs::path& d) { fs::remove(d / "Ranks/g3.png"); },
       "Database/RankData", 2, "gradSprite"},
      {"missing battle box picture",
       [](const fs::path& d) { fs::remove(d / "Boxes/shop_BB1.png"); }, "Database/BattleBoxData", 0,
       "shopSprite"},
  };
  for (const FileMutation& m : table) {
    SCOPED_TRACE(m.what);
    TempDir dir;
    testing_support::WriteCatalogue(dir.path(), SmallCatalogue());
    // Runs after the catalogue is written, since the edits and removals need the files to exist.
    // Removing a path that isn't there is no error for fs::remove, so a mistyped path shows up as
    // an expected violation that never came.
    m.mutate(dir.path());
    const auto violations = CheckDir(dir.path());
    EXPECT_TRUE(Has(violations, m.file, m.index, m.field))
        << "expected " << m.file << " record " << m.index << " field " << m.field << ", got\n"
        << AllOf(violations);
  }
}

// Two faults of different kinds in neighbouring records: the first can't be read, the second reads
// well but names an unknown grade. Both must be reported, and the second keeps index 1, so a
// record that failed to read still counts in the numbering.
TEST(CatalogueCheck, AnUnreadableRecordDoesNotHideTheRestOfItsFile) {
  TempDir dir;
  testing_support::WriteCatalogue(dir.path(), SmallCatalogue());
  EditJson(dir.path(), "Database/WeaponData", [](auto& j) {
    j["weapons"][0]["price"] = "cheap";
    j["weapons"][1]["rarityBoxId"] = "NOPE";
  });
  const auto violations = CheckDir(dir.path());
  EXPECT_TRUE(Has(violations, "Database/WeaponData", 0, "price")) << AllOf(violations);
  EXPECT_TRUE(Has(violations, "Database/WeaponData", 1, "rarityBoxId")) << AllOf(violations);
}

TEST(CatalogueCheck, RunPrintsEachViolationAndReturnsNonZero) {
  TempDir dir;
  CatalogueData data = SmallCatalogue();
  // The repeated id from the first row of the record table, here followed through to the printed
  // text and the return value.
  data.weapons.weapons[1].id = 1;
  testing_support::WriteCatalogue(dir.path(), data);
  std::ostringstream out;
  EXPECT_EQ(RunCatalogueCheck(dir.path(), out), 1);
  // Fixes the line up to the colon after the field name; the explanation that follows may be
  // reworded freely.
  EXPECT_NE(out.str().find("Database/WeaponData: record 1 (1), field id: "), std::string::npos)
      << out.str();
  EXPECT_NE(out.str().find("1 problem"), std::string::npos) << out.str();

  // A second directory, because the first one still holds the broken catalogue.
  TempDir clean;
  testing_support::WriteCatalogue(clean.path(), SmallCatalogue());
  std::ostringstream quiet;
  // Only the result is tested for a valid catalogue. What was printed appears if the test fails,
  // so a summary line is allowed.
  EXPECT_EQ(RunCatalogueCheck(clean.path(), quiet), 0) << quiet.str();

  // A root that doesn't exist has to end in the same result as a broken catalogue, not in an
  // exception or a pass for want of anything to check.
  std::ostringstream missing;
  EXPECT_EQ(RunCatalogueCheck(dir.path() / "nowhere", missing), 1);
}

// Runs on the real assets instead of the fixture, so it can fail after a change to the data alone.
// The printed violations then name the file, record and field to look at.
TEST(CatalogueCheck, TheShippedCatalogueIsClean) {
  std::ostringstream out;
  const int result = RunCatalogueCheck(engine::AssetStore::DefaultRoot(), out);
  EXPECT_EQ(result, 0) << out.str();
}

}  // namespace
