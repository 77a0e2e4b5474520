// The drop history: a record's text and the records that are refused, reading the history back
// through a real save (an unreadable entry kept, not shown), and the export and import of a save
// carrying it.
#include "state/drop_history.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "platform/prefs/memory_prefs_store.h"
#include "state/save_transfer.h"
#include "state/storage.h"
#include "state_fixture.h"

namespace {

using state_test::MakeEngine;
using state_test::TempDir;

DropRecord Sample(int n) {
  DropRecord r;
  r.time = "2026-12-23T12:00:0" + std::to_string(n % 10);
  r.source = n % 2 ? DropSource::Box : DropSource::Case;
  r.from = n % 2 ? "7B" : "1C";
  r.itemType = ItemType::Weapon;
  r.itemId = std::to_string(500 + n);
  r.grade = "RARE";
  r.value = 12.5f + static_cast<float>(n);
  r.cost = 100.0f;
  r.currency = n % 2 ? DropCurrency::Coins : DropCurrency::Gold;
  return r;
}

TEST(DropHistory, ARecordReadsBackFromItsTextAndBrokenEntriesAreRefused) {
  for (int n = 0; n < 4; ++n) {
    const DropRecord r = Sample(n);
    EXPECT_EQ(DropHistory::FromText(DropHistory::ToText(r)), r);
  }
  const std::string good = DropHistory::ToText(Sample(0));
  auto with = [&good](const std::string& from, const std::string& to) {
    std::string t = good;
    const auto at = t.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return t.replace(at, from.size(), to);
  };
  const std::vector<std::pair<const char*, std::string>> broken = {
      {"not JSON", "{\"time\":"},
      {"an array", "[1,2]"},
      {"no date", with("\"2026-12-23T12:00:00\"", "\"yesterday\"")},
      {"unknown source", with("\"case\"", "\"lottery\"")},
      {"unknown kind", with("\"kind\":0", "\"kind\":9")},
      {"negative cost", with("\"cost\":100.0", "\"cost\":-1")},
      {"text value", with("\"value\":12.5", "\"value\":\"12.5\"")},
      {"unknown currency", with("\"currency\":\"gold\"", "\"currency\":\"gems\"")},
      {"item not a text", with("\"item\":\"500\"", "\"item\":500")},
  };
  for (const auto& [name, text] : broken) {
    SCOPED_TRACE(name);
    std::string why;
    EXPECT_FALSE(DropHistory::FromText(text, &why));
    EXPECT_FALSE(why.empty());
  }
}

TEST(DropHistory, ARestartReadsTheRecordsBackInOrderAndKeepsAnUnreadableEntry) {
  TempDir dir;
  {
    auto eng = MakeEngine(dir.path());
    Storage::Init();
    DropHistory::Record(Sample(0));
    eng->Frame(1.0f / 60.0f);
    DropHistory::Record(Sample(1));
    // Not committed by a frame: the engine's end writes it.
  }
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir.path() / "prefs.sqlite").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(db, "INSERT INTO log_history VALUES(5, 'garbage')", nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(db);
  }
  const unsigned generation = DropHistory::Generation();
  auto eng = MakeEngine(dir.path());
  Storage::Init();
  EXPECT_NE(DropHistory::Generation(), generation);
  EXPECT_EQ(DropHistory::Records(), (std::vector<DropRecord>{Sample(0), Sample(1)}));
  EXPECT_EQ(DropHistory::Unreadable(), 1u);
  // The unreadable entry stays in the save; the next record goes after it.
  DropHistory::Record(Sample(2));
  eng->Frame(1.0f / 60.0f);
  ASSERT_EQ(engine::Ctx().prefs->Log(DropHistory::LOG).size(), 4u);
  EXPECT_EQ(engine::Ctx().prefs->Log(DropHistory::LOG)[2], "garbage");
}

TEST(DropHistory, TheExportCarriesTheHistoryAndAnImportChecksAndReplacesIt) {
  engine::MemoryPrefsStore source;
  source.setString("Storage", R"({"gold":10,"coins":0,"storageItems":[]})");
  source.AppendLog(DropHistory::LOG, DropHistory::ToText(Sample(0)));
  source.AppendLog(DropHistory::LOG, DropHistory::ToText(Sample(1)));
  std::string text;
  std::string error;
  ASSERT_TRUE(ExportSaveText(source, &text, &error)) << error;

  engine::MemoryPrefsStore read;
  ASSERT_TRUE(ReadSaveText(text, &read, &error)) << error;
  EXPECT_EQ(read.Log(DropHistory::LOG), source.Log(DropHistory::LOG));

  // The save it replaces had a longer history and another log: both are replaced.
  engine::MemoryPrefsStore target;
  for (int n = 0; n < 5; ++n) target.AppendLog(DropHistory::LOG, DropHistory::ToText(Sample(n)));
  target.AppendLog("other", "x");
  ReplaceSave(target, read);
  EXPECT_EQ(target.Log(DropHistory::LOG), source.Log(DropHistory::LOG));
  EXPECT_TRUE(target.Log("other").empty());

  // An export of an earlier build has no logs: the history is empty after it.
  const std::string old = R"({"game":"tarnhold-cases","format":1,"values":[]})";
  engine::MemoryPrefsStore fromOld;
  ASSERT_TRUE(ReadSaveText(old, &fromOld, &error)) << error;
  EXPECT_TRUE(fromOld.logNames().empty());

  // A history entry that is not a record, or logs of a wrong form, refuse the whole file.
  for (const std::string& logs :
       {std::string(R"({"history":["not a record"]})"), std::string(R"({"history":"x"})"),
        std::string(R"({"Bad-Name":[]})"), std::string(R"({"history":[5]})")}) {
    SCOPED_TRACE(logs);
    const std::string bad =
        R"({"game":"tarnhold-cases","format":1,"values":[],"logs":)" + logs + "}";
    engine::MemoryPrefsStore out;
    EXPECT_FALSE(ReadSaveText(bad, &out, &error));
  }
}

}  // namespace
