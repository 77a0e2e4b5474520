// Storage through a real prefs.sqlite: a restart gives back everything that was saved, documents
// written by hand in the stored form load (and are written back in the same form), and a save
// still waiting to be written keeps what it saved when the storage is started again elsewhere.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "platform/prefs/prefs_store.h"
#include "state/pref_keys.h"
#include "state/storage.h"
#include "state_fixture.h"

namespace {

using state_test::MakeEngine;
using state_test::TempDir;

// Writes rows straight into the file, as another build (or a person) would have left them.
void WriteRawText(const std::filesystem::path& dir, const std::string& key,
                  const std::string& text) {
  { auto eng = MakeEngine(dir); }  // creates the file and its table
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((dir / "prefs.sqlite").c_str(), &db), SQLITE_OK);
  sqlite3_stmt* s = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?, 2, ?)",
                               -1, &s, nullptr),
            SQLITE_OK);
  sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(s, 2, text.c_str(), -1, SQLITE_TRANSIENT);
  EXPECT_EQ(sqlite3_step(s), SQLITE_DONE);
  sqlite3_finalize(s);
  sqlite3_close(db);
}

TEST(StoragePersistence, ARestartGivesBackEverythingSaved) {
  TempDir dir;
  StorageMain main;
  CustomStorage custom;
  {
    auto eng = MakeEngine(dir.path());
    ASSERT_EQ(Storage::Init(), Storage::InitResult::NewStorage);
    Storage::AddItem(ItemType::Weapon, "512");
    Storage::AddItem(ItemType::Case, "case_alpha");
    Storage::AddItem(ItemType::Fragment, "801");
    Storage::RemoveItem(0);
    Storage::AddCustom(1).CustomElementData.push_back({900, {0.1f, -2.5f, 3.0f}});
    Storage::Save();
    Storage::RemoveMoney(0.1f);
    Storage::AddCoins(12.75f);
    Storage::AddPoints(35);
    Storage::AddCountCases(4);
    eng->Frame(1.0f / 60.0f);
    // Saved after the last frame: the engine's end writes it.
    Storage::AddItem(ItemType::Gift, "");
    main = Storage::GetStorage();
    custom = Storage::GetCustomStorage();
  }
  {
    auto eng = MakeEngine(dir.path());
    ASSERT_EQ(Storage::Init(), Storage::InitResult::Loaded);
    EXPECT_EQ(Storage::GetStorage(), main);
    EXPECT_EQ(Storage::GetCustomStorage(), custom);
    EXPECT_EQ(Storage::Gold(), 2000.0f - 0.1f);
    EXPECT_EQ(Storage::Coins(), 2012.75f);
    EXPECT_EQ(Storage::Points(), 35);
    EXPECT_EQ(Storage::CountOfOpenCases(), 4);
    EXPECT_EQ(Storage::GetStorage().storageItems.size(), 4u);
  }
}

TEST(StoragePersistence, DocumentsWrittenByHandLoadAndAreWrittenBackTheSame) {
  const std::string mainText =
      R"({"gold":2000.0,"coins":150.5,"storageItems":[{"itemType":3,"itemId":"","storageId":0},)"
      R"({"itemType":0,"itemId":"512","storageId":1},{"itemType":1,"itemId":"case_alpha","storageId":2},)"
      R"({"itemType":4,"itemId":"801","storageId":5}]})";
  const std::string customText =
      R"({"CustomDataItem":[{"StorageId":1,"CustomName":"","StatTrak":0,"CustomElementData":)"
      R"([{"itemId":900,"position":{"x":0.25,"y":-1.5,"z":0.0}}]}]})";
  TempDir dir;
  WriteRawText(dir.path(), "Storage", mainText);
  WriteRawText(dir.path(), "AdditionalStorage", customText);

  auto eng = MakeEngine(dir.path());
  ASSERT_EQ(Storage::Init(), Storage::InitResult::Loaded);
  EXPECT_EQ(Storage::Gold(), 2000.0f);
  EXPECT_EQ(Storage::Coins(), 150.5f);
  const std::vector<StorageItem> expected = {{ItemType::Gift, "", 0},
                                             {ItemType::Weapon, "512", 1},
                                             {ItemType::Case, "case_alpha", 2},
                                             {ItemType::Fragment, "801", 5}};
  EXPECT_EQ(Storage::GetStorage().storageItems.ToVector(), expected);
  ASSERT_EQ(Storage::GetCustomStorage().CustomDataItem.size(), 1u);
  const CustomData& c = Storage::GetCustomStorage().CustomDataItem[0];
  EXPECT_EQ(c.StorageId, 1);
  ASSERT_EQ(c.CustomElementData.size(), 1u);
  EXPECT_EQ(c.CustomElementData[0], CustomElementData(900, {0.25f, -1.5f, 0.0f}));

  Storage::Save();
  EXPECT_EQ(eng->prefs().getString(PrefKeys::STORAGE), mainText);
  EXPECT_EQ(eng->prefs().getString(PrefKeys::ADDITIONAL_STORAGE), customText);
  // The next entry follows the last one, 5.
  Storage::AddItem(ItemType::Box, "b");
  EXPECT_EQ(Storage::GetStorage().storageItems.back().storageId, 6);
}

TEST(StoragePersistence, AnyJsonNumberAndMissingMembersAreRead) {
  struct Case {
    const char* name;
    const char* text;
    float gold;
    float coins;
    std::vector<StorageItem> items;
  };
  const std::vector<Case> cases = {
      {"whole numbers for floats", R"({"gold":15,"coins":0,"storageItems":[]})", 15, 0, {}},
      {"floats for integers",
       R"({"gold":1e3,"coins":2.5E1,"storageItems":[{"itemType":1.0,"itemId":"c","storageId":7.0}]})",
       1000,
       25,
       {{ItemType::Case, "c", 7}}},
      {"members missing keep their defaults",
       R"({"storageItems":[{"itemId":"9"}]})",
       2000,
       2000,
       {{ItemType::Weapon, "9", 0}}},
      {"members in another order, unknown ones ignored",
       R"({"extra":true,"storageItems":[],"coins":1.0,"gold":2.0})",
       2,
       1,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto eng = MakeEngine();
    eng->prefs().setString(PrefKeys::STORAGE, c.text);
    ASSERT_EQ(Storage::Init(), Storage::InitResult::Loaded);
    EXPECT_EQ(Storage::Gold(), c.gold);
    EXPECT_EQ(Storage::Coins(), c.coins);
    EXPECT_EQ(Storage::GetStorage().storageItems.ToVector(), c.items);
  }
}

TEST(StoragePersistence, ASaveNotYetWrittenKeepsWhatItSavedWhenStorageStartsElsewhere) {
  auto first = MakeEngine();
  Storage::Init();
  Storage::AddMoney(5);  // waits for the first engine's commit
  {
    // A second engine (a test, a tool) starts the storage over its own preferences.
    auto second = MakeEngine();
    Storage::Init();
    Storage::AddMoney(100);
    EXPECT_EQ(Storage::Gold(), 2100.0f);
  }
  first->Frame(1.0f / 60.0f);
  auto stored = engine::FromRecordJson<StorageMain>(first->prefs().getString(PrefKeys::STORAGE));
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->gold, 2005.0f);
  // And starting again over the first store reads that save.
  Storage::Init();
  EXPECT_EQ(Storage::Gold(), 2005.0f);
}

}  // namespace
