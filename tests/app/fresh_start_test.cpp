// A new player's first start, through the built program: a headless run on an empty data
// directory leaves exactly the player's storage documents, the language and the start of the gift
// countdown in prefs.sqlite — 2000 gold, 2000 coins, the starting gift numbered 0, no
// customisations, English, the moment of the start — and a second start reads them back without
// adding or rewriting anything.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/item_type.h"
#include "platform/prefs/record_json.h"
#include "state/custom_storage.h"
#include "state/pref_keys.h"
#include "state/storage_main.h"
#include "tests/common/run_command.h"

namespace {

namespace fs = std::filesystem;

using GameRun = testing_support::CommandResult;

GameRun RunGame(const fs::path& dataDir) {
  const std::string command = "'" + std::string(TC_BINARY_DIR) +
                              "/tarnhold-cases' --headless --seed 3 --now 2026-12-23T12:00:00 "
                              "--data-dir '" +
                              dataDir.string() + "' 2>&1";
  return testing_support::RunCommand(command);
}

struct Row {
  std::string key;
  int kind = -1;
  std::string value;
  bool operator==(const Row&) const = default;
};

// Every row of the preferences table, read with SQLite itself rather than through the store.
std::vector<Row> ReadRows(const fs::path& file) {
  std::vector<Row> rows;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << "cannot open " << file << ": " << sqlite3_errmsg(db);
    sqlite3_close(db);
    return rows;
  }
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT key, kind, CAST(value AS TEXT) FROM prefs ORDER BY key", -1,
                         &st, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << "no prefs table: " << sqlite3_errmsg(db);
  } else {
    while (sqlite3_step(st) == SQLITE_ROW) {
      Row r;
      r.key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      r.kind = sqlite3_column_int(st, 1);
      if (const unsigned char* v = sqlite3_column_text(st, 2))
        r.value = reinterpret_cast<const char*>(v);
      rows.push_back(std::move(r));
    }
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  return rows;
}

class FreshStart : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("tc-fresh-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(FreshStart, NewPlayerGetsExactlyTheStartingKeys) {
  const GameRun first = RunGame(dir_);
  ASSERT_EQ(first.exitCode, 0) << first.output;
  const std::vector<Row> rows = ReadRows(dir_ / "prefs.sqlite");
  std::string keys;
  for (const Row& r : rows) keys += r.key + " ";
  // Sound and music stay at their defaults, so nothing is stored for them; the gift timer, shown
  // at start, begins its countdown; the inventory, shown at start, marks the gift tile as seen and
  // first grants the battle-pass track's reached rewards: level 1, reached with no stars, gives its
  // free reward and stores its claim mark.
  ASSERT_EQ(keys, "0/ AdditionalStorage Language Storage TimeToGift VIZEREDEZ_/FreePass_check_0 ")
      << first.output;
  std::map<std::string, Row> byKey;
  for (const Row& r : rows) byKey[r.key] = r;
  EXPECT_EQ(byKey.at("0/").kind, 0);  // the seen mark is an integer
  for (const char* text : {"AdditionalStorage", "Language", "Storage", "TimeToGift"}) {
    EXPECT_EQ(byKey.at(text).kind, 2) << text;
  }

  std::string error;
  const auto custom =
      engine::FromRecordJson<CustomStorage>(byKey.at("AdditionalStorage").value, &error);
  ASSERT_TRUE(custom) << error << ": " << byKey.at("AdditionalStorage").value;
  EXPECT_TRUE(custom->CustomDataItem.empty());

  EXPECT_EQ(byKey.at("Language").value, "English");

  const auto storage = engine::FromRecordJson<StorageMain>(byKey.at("Storage").value, &error);
  ASSERT_TRUE(storage) << error << ": " << byKey.at("Storage").value;
  // 2000 to start with, and the track's level-1 free reward of 100 gold granted at the first
  // showing.
  EXPECT_EQ(storage->gold, 2100.0f);
  EXPECT_EQ(storage->coins, 2000.0f);
  ASSERT_EQ(storage->storageItems.size(), 1u);
  EXPECT_EQ(storage->storageItems[0].itemType, ItemType::Gift);
  EXPECT_EQ(storage->storageItems[0].itemId, "");
  EXPECT_EQ(storage->storageItems[0].storageId, 0);

  const auto countdown = PrefKeys::ParseTimeToGift(byKey.at("TimeToGift").value);
  ASSERT_TRUE(countdown) << byKey.at("TimeToGift").value;
  EXPECT_EQ(countdown->year, 2026);
  EXPECT_EQ(countdown->month, 12);
  EXPECT_EQ(countdown->day, 23);
  EXPECT_EQ(countdown->hour, 12);
  EXPECT_EQ(countdown->minute, 0);

  // The next start finds a player: nothing is added or rewritten.
  const GameRun second = RunGame(dir_);
  ASSERT_EQ(second.exitCode, 0) << second.output;
  EXPECT_EQ(ReadRows(dir_ / "prefs.sqlite"), rows);
}

}  // namespace
