// The stores' append-only logs: order and names, what reaches the file (only the new entries, in
// the frame's one transaction with the values), a failed commit, replacing a log, and which log
// tables a file may hold.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/prefs/memory_prefs_store.h"
#include "platform/prefs/sqlite_prefs_store.h"
#include "tests/common/temp_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

// Runs statements on the file through a connection of its own; false when one fails.
bool Exec(const fs::path& file, const std::string& sql) {
  // Starting from null keeps the close below valid on every path, since sqlite3_close ignores a
  // null handle; a failed open can still leave a handle that needs closing.
  sqlite3* db = nullptr;
  // The SQL runs only if the open succeeded. sqlite3_exec takes several statements separated by
  // semicolons and stops at the first that fails.
  bool ok = sqlite3_open(file.c_str(), &db) == SQLITE_OK &&
            sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return ok;
}

// The rows of a log table as "seq:entry", in seq order.
std::vector<std::string> Rows(const fs::path& file, const std::string& table) {
  std::vector<std::string> out;
  sqlite3* db = nullptr;
  // Read-only, so looking at a missing file does not create it; a failed open or an absent table
  // gives an empty list.
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    // A table name cannot be a bound parameter, so it is joined into the text; callers pass
    // literals.
    const std::string sql = "SELECT seq, entry FROM " + table + " ORDER BY seq";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK) {
      while (sqlite3_step(st) == SQLITE_ROW) {
        out.push_back(std::to_string(sqlite3_column_int64(st, 0)) + ":" +
                      reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
      }
    }
    // Finalizing comes before closing, because sqlite3_close refuses while a statement is alive.
    // Null is accepted here when the prepare failed.
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return out;
}

template <class Store>
class PrefsLogs : public ::testing::Test {
 protected:
  std::unique_ptr<PrefsStore> Open() {
    if constexpr (std::is_same_v<Store, SqlitePrefsStore>) {
      return std::make_unique<SqlitePrefsStore>(dir_.path());
    } else {
      return std::make_unique<MemoryPrefsStore>();
    }
  }
  // Belongs to the fixture, so it outlives a store held by a test body, which may still use the
  // directory while closing.
  TempDir dir_;
};
using Stores = ::testing::Types<MemoryPrefsStore, SqlitePrefsStore>;
TYPED_TEST_SUITE(PrefsLogs, Stores);

TYPED_TEST(PrefsLogs, EntriesKeepTheirOrderAndOnlyPlainNamesAreTaken) {
  auto s = this->Open();
  EXPECT_TRUE(s->Log("history").empty());
  EXPECT_TRUE(s->AppendLog("history", "a"));
  // An empty entry counts: it must come back in its place between "a" and "c".
  EXPECT_TRUE(s->AppendLog("history", ""));
  EXPECT_TRUE(s->AppendLog("other_2", "x"));
  EXPECT_TRUE(s->AppendLog("history", "c"));
  EXPECT_EQ(s->Log("history"), (std::vector<std::string>{"a", "", "c"}));
  EXPECT_EQ(s->logNames(), (std::vector<std::string>{"history", "other_2"}));
  // The last name has 33 characters, all of them allowed ones, so only its length can be the
  // reason for refusal.
  for (const char* bad : {"", "History", "a-b", "a b", "x;DROP TABLE prefs", "\"q\"",
                          "abcdefghijabcdefghijabcdefghijabc"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(s->AppendLog(bad, "e"));
    EXPECT_FALSE(s->ReplaceLog(bad, {"e"}));
    EXPECT_TRUE(s->Log(bad).empty());
  }
  EXPECT_TRUE(s->ReplaceLog("history", {"n1", "n2"}));
  EXPECT_EQ(s->Log("history"), (std::vector<std::string>{"n1", "n2"}));
  // A log replaced by nothing also disappears from the list of names.
  EXPECT_TRUE(s->ReplaceLog("other_2", {}));
  EXPECT_EQ(s->logNames(), (std::vector<std::string>{"history"}));
}

TEST(SqlitePrefsLog, EachCommitWritesOnlyTheNewEntriesAndReplacingStartsTheTableAfresh) {
  TempDir dir;
  const fs::path file = dir.path() / "prefs.sqlite";
  {
    SqlitePrefsStore s(dir.path());
    s.AppendLog("history", "one");
    s.AppendLog("history", "two");
    s.Commit();
    s.AppendLog("history", "three");
    s.Commit();
    // Nothing is new here; entries written a second time would show up as extra rows below.
    s.Commit();
    EXPECT_EQ(Rows(file, "log_history"), (std::vector<std::string>{"0:one", "1:two", "2:three"}));
    // Replacing and appending fall into one commit, and numbering restarts at 0 instead of going
    // on at 3.
    s.ReplaceLog("history", {"imported"});
    s.AppendLog("history", "after");
    s.Commit();
    EXPECT_EQ(Rows(file, "log_history"), (std::vector<std::string>{"0:imported", "1:after"}));
  }
  // Numbers left with gaps by another writer: the next entry goes after the highest.
  ASSERT_TRUE(Exec(file,
                   "DELETE FROM log_history WHERE seq = 0; INSERT INTO log_history "
                   "VALUES(7, 'seven')"));
  {
    SqlitePrefsStore s(dir.path());
    EXPECT_EQ(s.Log("history"), (std::vector<std::string>{"after", "seven"}));
    // Two entries are loaded, numbered 1 and 7. Numbering by count would give 2 and sort "next"
    // before "seven"; the highest plus one gives 8.
    s.AppendLog("history", "next");
    s.Commit();
    EXPECT_FALSE(s.hasPending());
  }
  EXPECT_EQ(Rows(file, "log_history"), (std::vector<std::string>{"1:after", "7:seven", "8:next"}));
}

TEST(SqlitePrefsLog, AFailedCommitWritesNeitherTheValuesNorTheEntriesAndRetriesBoth) {
  TempDir dir;
  const fs::path file = dir.path() / "prefs.sqlite";
  SqlitePrefsStore s(dir.path(), SqlitePrefsStore::Options{[](const std::string&) {}, false});
  s.setInt("Count", 1);
  s.AppendLog("history", "first");
  s.Commit();

  // Another connection holds the write lock: the frame cannot commit.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  // IMMEDIATE takes the write lock at once; a plain BEGIN would wait for a first write and let the
  // commit below through.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  s.setInt("Count", 2);
  s.AppendLog("history", "second");
  s.Commit();
  EXPECT_TRUE(s.hasPending());
  EXPECT_EQ(s.saveHealth(), SaveHealth::NotSaving);
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  {
    // A second store shows what the file holds, apart from the changes still pending in the first.
    SqlitePrefsStore reader(dir.path());
    EXPECT_EQ(reader.getInt("Count"), 1);
    EXPECT_EQ(reader.Log("history"), (std::vector<std::string>{"first"}));
  }
  s.Commit();
  EXPECT_FALSE(s.hasPending());
  EXPECT_EQ(s.saveHealth(), SaveHealth::Saving);
  // The failed attempt used up no number and left no duplicate: "second" is row 1.
  EXPECT_EQ(Rows(file, "log_history"), (std::vector<std::string>{"0:first", "1:second"}));
  SqlitePrefsStore reader(dir.path());
  EXPECT_EQ(reader.getInt("Count"), 2);
}

TEST(SqlitePrefsLog, AFileMayHoldLogTablesOfItsOwnShapeOnly) {
  struct Case {
    const char* name;
    const char* sql;
    bool readable;
  };
  const Case cases[] = {
      {"a log table", "CREATE TABLE log_history(seq INTEGER PRIMARY KEY, entry TEXT NOT NULL)",
       true},
      {"a log table of another shape", "CREATE TABLE log_history(seq INTEGER, entry TEXT)", false},
      {"a log table without a name", "CREATE TABLE log_(seq INTEGER PRIMARY KEY, entry TEXT)",
       false},
      {"a table of another program", "CREATE TABLE logs(seq INTEGER PRIMARY KEY, entry TEXT)",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path file = dir.path() / "prefs.sqlite";
    {
      // A valid store is written and closed first, so the added table alone decides whether the
      // file is accepted.
      SqlitePrefsStore s(dir.path());
      s.setInt("k", 1);
      s.Commit();
    }
    ASSERT_TRUE(Exec(file, c.sql));
    SqlitePrefsStore s(dir.path(), SqlitePrefsStore::Options{[](const std::string&) {}, false});
    EXPECT_EQ(s.saveHealth() != SaveHealth::Unreadable, c.readable) << s.lastError();
    // The file holds 1 in every case; a refused file yields the default 0.
    EXPECT_EQ(s.getInt("k"), c.readable ? 1 : 0);
  }
}

}  // namespace
}  // namespace engine
