// Bad saves and bad data directories through the built program, as a player meets them: files
// SQLite cannot read, another program's database, rows of unknown kinds, saves whose invariants
// are broken, a second copy of the game, a read-only directory, a full disk, backups and their
// restore, and a save moved out and back in with --export-save / --import-save.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/prefs/data_dir_lock.h"
#include "tests/common/run_command.h"

namespace {

namespace fs = std::filesystem;
using Result = testing_support::CommandResult;

// Every RunGame call passes this fixed clock and seed, so date-based results are predictable: the
// backup made on the first start is named prefs-20261223-, and two runs count as the same day.
const char* kNow = "--now 2026-12-23T12:00:00 --seed 3";

// The command goes through a shell. The binary and data paths are single-quoted here, but `more`
// and `prefix` are pasted in as they are, so callers quote their own paths. `prefix` stands before
// the program, which lets a test set the language or switch user. Standard error is merged into
// the output because the tests search it for log messages.
Result RunGame(const fs::path& data, const std::string& more, const std::string& prefix = "") {
  const std::string command = prefix + " '" + std::string(TC_BINARY_DIR) +
                              "/tarnhold-cases' --headless " + kNow + " --data-dir '" +
                              data.string() + "' " + more + " 2>&1";
  return testing_support::RunCommand(command);
}

// A file that is missing or cannot be opened gives an empty string and no error, so a test that
// reads a dump also has to look for text it expects in it.
std::string Bytes(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// The stream is a temporary that closes at the end of the statement, so the bytes are in the file
// before the next step reads it or starts the game.
void WriteBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs SQL on a file with the sqlite3 library (test set-up only).
void Sql(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  // A failed ASSERT leaves only this function, and the calling test carries on unless it wraps the
  // call in ASSERT_NO_FATAL_FAILURE.
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  // The message is copied before sqlite3_free releases SQLite's buffer. The result is asserted
  // only after the close, so failing SQL does not leave a connection open on the file the game is
  // about to use.
  const std::string message = error ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << message;
}

// Returns "<absent>" when the database cannot be opened, the query does not fit its tables or the
// key has no row. Comparing two results therefore proves little unless one of them is known to be
// real text.
std::string StoredText(const fs::path& file, const std::string& key) {
  sqlite3* db = nullptr;
  std::string out = "<absent>";
  // Opening read-only without the create flag means that a check never makes an empty database
  // where the game left none.
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &s, nullptr) ==
        SQLITE_OK) {
      sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
      if (sqlite3_step(s) == SQLITE_ROW) {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        // A row whose value is NULL reads as an empty string, which keeps it apart from a missing
        // row.
        out = t ? t : "";
      }
    }
    // If the prepare failed, `s` is still null, which sqlite3_finalize accepts. The close below
    // likewise runs even after a failed open, since SQLite may hand out a handle then too.
    sqlite3_finalize(s);
  }
  sqlite3_close(db);
  return out;
}

// Counts the entries directly inside `dir` whose names start with `prefix`; rfind with position 0
// tests just the start. The error code makes a missing directory count as 0 instead of throwing.
int CountFiles(const fs::path& dir, const std::string& prefix) {
  int n = 0;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) {
    if (e.path().filename().string().rfind(prefix, 0) == 0) ++n;
  }
  return n;
}

// Each test works below its own temporary directory, named after the process and the test, so
// tests running at the same time in separate processes do not share saves. Data directories,
// scripts and dumps all go below it.
class SaveFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("tc-save-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    // A read-only test leaves directories the owner may not write.
    std::error_code ec;
    // The owner bits are added to a directory before increment steps into it, so a locked
    // subdirectory can be listed and then emptied. The iterator does not visit `dir_` itself,
    // which is why it gets its own call afterwards. Errors go to `ec`, so clean-up does not throw.
    for (auto it = fs::recursive_directory_iterator(dir_, ec);
         it != fs::recursive_directory_iterator(); it.increment(ec)) {
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir_, ec);
  }
  // A data directory with a good save made by the game itself.
  fs::path GoodSave(const std::string& name) {
    // One plain run on a new directory makes the save. The check is an EXPECT because gtest's
    // ASSERT macros cannot be used in a function that returns a value; a failed start is reported,
    // but the test goes on.
    const fs::path data = dir_ / name;
    const Result r = RunGame(data, "");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    return data;
  }
  fs::path dir_;
};

// Each case spoils a fresh good save and starts the game without a script, so nobody answers a
// prompt. The run must fail, name the particular reason and leave the spoiled file byte for byte
// as it was.
TEST_F(SaveFaults, EveryBadSaveFileIsKeptAndRefusedWithoutAPlayerToAsk) {
  struct Case {
    const char* name;
    // Changes the main database file in place. It returns void so that it may use ASSERT itself.
    std::function<void(const fs::path& file)> spoil;
    const char* said;  // part of the message on the log
  };
  // The cases go from files that are not readable as a database to valid databases that are not
  // the game's own: other columns in `prefs`, foreign tables, or a foreign application id. `said`
  // separates these groups, so a new case must name the message of its group.
  const std::vector<Case> cases = {
      {"truncated", [](const fs::path& f) { fs::resize_file(f, 1000); }, "cannot be read"},
      {"garbage", [](const fs::path& f) { WriteBytes(f, std::string(8192, '\x5a')); },
       "cannot be read"},
      {"damaged page",
       [](const fs::path& f) {
         // Leaves the first 4096 bytes alone, so the file still starts like a proper database and
         // the damage lies further in. Bytes 4104 to 4295, 192 in all, are overwritten.
         std::string b = Bytes(f);
         // The loop writes up to index 4295, so a file of more than 4296 bytes keeps it in range.
         ASSERT_GT(b.size(), 4096u + 200u);
         for (std::size_t i = 4096 + 8; i < 4096 + 200; ++i) b[i] = '\x7f';
         WriteBytes(f, b);
       },
       "cannot be read"},
      {"prefs of another shape",
       [](const fs::path& f) {
         // With the old file gone, sqlite3_open creates a new database, which holds only the table
         // made here. Without the removal, CREATE TABLE would fail because `prefs` already exists.
         fs::remove(f);
         Sql(f, "CREATE TABLE prefs(k TEXT, v TEXT); INSERT INTO prefs VALUES('Storage','x');");
       },
       "another shape"},
      {"another program's tables",
       [](const fs::path& f) {
         fs::remove(f);
         Sql(f,
             "CREATE TABLE invoices(id INTEGER PRIMARY KEY, total REAL);"
             "INSERT INTO invoices VALUES(1, 9.5);");
       },
       "another program"},
      {"another program's tables beside prefs",
       [](const fs::path& f) { Sql(f, "CREATE TABLE notes(t TEXT); PRAGMA application_id=0;"); },
       "another program"},
      {"another program's id", [](const fs::path& f) { Sql(f, "PRAGMA application_id=42;"); },
       "another program"},
  };
  int handled = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path data = GoodSave(std::string("bad-") + std::to_string(handled));
    const fs::path file = data / "prefs.sqlite";
    // Moves whatever is still in the write-ahead log into the main file and empties the log.
    // Otherwise the log could hold newer pages, and spoiling or comparing the main file alone
    // would not cover the whole save.
    Sql(file, "PRAGMA wal_checkpoint(TRUNCATE);");
    // Stops the test if the spoiling itself failed, since the game would then be started on a file
    // in an unintended state.
    ASSERT_NO_FATAL_FAILURE(c.spoil(file));
    // Taken after the spoiling: what must survive is the damaged file, not the good one.
    const std::string before = Bytes(file);

    const Result r = RunGame(data, "");
    EXPECT_NE(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find(c.said), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("could not be read"), std::string::npos) << r.output;
    EXPECT_EQ(Bytes(file), before) << "the file was changed";
    // Repeats the two conditions that matter most, refusal and an untouched file, to count the
    // cases that met both. The count goes into the test report and must equal the number of cases.
    if (r.exitCode != 0 && Bytes(file) == before) ++handled;
  }
  RecordProperty("bad_files_handled", handled);
  EXPECT_EQ(handled, static_cast<int>(cases.size()));
}

// Here the file is a sound database and only the contents of its rows are wrong. Values that
// cannot be understood stop the game, while understandable ones that break a rule are repaired.
// Both paths must leave a copy in the data directory, under different name prefixes.
TEST_F(SaveFaults, RowsOfUnknownKindsAndBrokenInvariantsAreRefusedOrRepairedKeepingACopy) {
  struct Case {
    const char* name;
    const char* sql;
    bool refused;  // true: like an unreadable save; false: repaired, a copy kept
  };
  // The INSERT names no columns, so it relies on the table's order of key, kind, value. The long
  // texts are JSON kept as a string in the Storage row, hence the escaped quotes.
  const std::vector<Case> cases = {
      {"Storage of kind 7", "UPDATE prefs SET kind = 7 WHERE key = 'Storage';", true},
      {"text in Points", "INSERT OR REPLACE INTO prefs VALUES('Points', 0, 'many');", true},
      {"an unknown item kind",
       "UPDATE prefs SET value = '{\"gold\":5,\"coins\":5,\"storageItems\":[{\"itemType\":9,"
       "\"itemId\":\"\",\"storageId\":0}]}' WHERE key = 'Storage';",
       true},
      {"ids out of order with a repeat",
       "UPDATE prefs SET value = '{\"gold\":5,\"coins\":5,\"storageItems\":[{\"itemType\":3,"
       "\"itemId\":\"\",\"storageId\":4},{\"itemType\":3,\"itemId\":\"\",\"storageId\":1},"
       "{\"itemType\":3,\"itemId\":\"\",\"storageId\":4}]}' WHERE key = 'Storage';",
       false},
      {"a negative balance",
       "UPDATE prefs SET value = '{\"gold\":-50,\"coins\":5,\"storageItems\":[]}' WHERE key = "
       "'Storage';",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The vector's elements are contiguous and `c` refers to one of them, so the pointer
    // difference is the case's index: the first case uses inv-0, the second inv-1.
    const fs::path data = GoodSave(std::string("inv-") + std::to_string(&c - cases.data()));
    const fs::path file = data / "prefs.sqlite";
    Sql(file, c.sql);
    // Read after the bad SQL has run, so a refused case is compared with the bad text it must
    // leave in place.
    const std::string stored = StoredText(file, "Storage");
    const Result r = RunGame(data, "");
    if (c.refused) {
      EXPECT_NE(r.exitCode, 0) << r.output;
      EXPECT_EQ(StoredText(file, "Storage"), stored) << "the save was replaced";
      EXPECT_GE(CountFiles(data, "Storage-unreadable-"), 1) << r.output;
    } else {
      EXPECT_EQ(r.exitCode, 0) << r.output;
      EXPECT_GE(CountFiles(data, "Storage-before-repair-"), 1) << r.output;
      const std::string repaired = StoredText(file, "Storage");
      EXPECT_EQ(repaired.find("\"gold\":-"), std::string::npos) << repaired;
      // Every entry is still there, each with its own number.
      if (std::string(c.name).find("ids") != std::string::npos) {
        // The stored ids are 4, 1, 4. The repair must keep one 4 and the 1 and give the repeated
        // entry 5, one above the highest id in use, so no entry is dropped.
        EXPECT_NE(repaired.find("\"storageId\":4"), std::string::npos) << repaired;
        EXPECT_NE(repaired.find("\"storageId\":1"), std::string::npos) << repaired;
        EXPECT_NE(repaired.find("\"storageId\":5"), std::string::npos) << repaired;
      }
    }
  }
}

TEST_F(SaveFaults, TheScriptAnswersThePromptAndANewGameKeepsTheOldFileAside) {
  const fs::path data = GoodSave("prompt");
  const fs::path file = data / "prefs.sqlite";
  // Empties the write-ahead log first, so no pages of the good save are left there beside the
  // garbage written next.
  Sql(file, "PRAGMA wal_checkpoint(TRUNCATE);");
  WriteBytes(file, std::string(5000, '\x01'));
  const std::string garbage = Bytes(file);
  const fs::path script = dir_ / "s.txt";
  // The dump comes before the tap because the prompt has to be recorded while it is still on
  // screen.
  std::ofstream(script) << "dump " << (dir_ / "prompt.json").string()
                        << "\ntap text:Start a new game\nwait 0.5\n";
  // The garbage holds no stored language, so LANG=C is set to get the English words that the
  // script taps.
  const Result r = RunGame(data, "--script '" + script.string() + "'", "env LANG=C");
  EXPECT_EQ(r.exitCode, 0) << r.output;
  const std::string dump = Bytes(dir_ / "prompt.json");
  EXPECT_NE(dump.find("cannot be read"), std::string::npos);
  // The old bytes are kept under a new name; the new save is a real one.
  ASSERT_EQ(CountFiles(data, "prefs-unreadable-"), 1);
  for (const auto& e : fs::directory_iterator(data)) {
    // The extension test leaves out companions such as a name ending in .sqlite-wal, which share
    // the prefix but would not hold the garbage.
    if (e.path().filename().string().rfind("prefs-unreadable-1.sqlite", 0) == 0 &&
        e.path().extension() == ".sqlite") {
      EXPECT_EQ(Bytes(e.path()), garbage);
    }
  }
  EXPECT_NE(StoredText(file, "Storage"), "<absent>");
}

// The damage is in one row and the file stays readable, so the prompt can still follow the
// language stored in the save.
TEST_F(SaveFaults, TheLatestBackupCanBeRestoredFromThePromptInThePlayersLanguage) {
  const fs::path data = GoodSave("backup");
  // The date in the name comes from kNow, not from the machine's clock.
  ASSERT_EQ(CountFiles(data / "backups", "prefs-20261223-"), 1) << "the first start makes one";
  // A second start on the same day makes none.
  ASSERT_EQ(RunGame(data, "").exitCode, 0);
  EXPECT_EQ(CountFiles(data / "backups", "prefs-"), 1);
  const std::string good = StoredText(data / "prefs.sqlite", "Storage");

  // 'not json' makes Storage unreadable, while the Language row stays valid and selects the
  // language of the prompt.
  Sql(data / "prefs.sqlite",
      "UPDATE prefs SET value = 'not json' WHERE key = 'Storage';"
      "INSERT OR REPLACE INTO prefs VALUES('Language', 2, 'Ukrainian');");
  const fs::path script = dir_ / "s.txt";
  // The label is the Ukrainian one, so the tap finds its target only if the prompt really appeared
  // in the stored language. An English prompt would make the script fail.
  std::ofstream(script) << "tap text:Відновити останню копію\nwait 0.5\nquit\n";
  // No LANG is set here, unlike in the test above, because the language is meant to come from the
  // save.
  const Result r = RunGame(data, "--script '" + script.string() + "'");
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(StoredText(data / "prefs.sqlite", "Storage"), good);
  EXPECT_EQ(CountFiles(data, "prefs-replaced-"), 1) << "the damaged save is kept";
}

TEST_F(SaveFaults, ASecondCopyOfTheGameOnOneDataDirectoryIsRefused) {
  const fs::path data = GoodSave("lock");
  // The test process itself plays the first copy by holding the lock while the game runs as a
  // separate process.
  std::unique_ptr<engine::DataDirLock> lock;
  ASSERT_EQ(engine::DataDirLock::Acquire(data, &lock, nullptr), engine::DataDirLock::Result::Held);
  const std::string before = StoredText(data / "prefs.sqlite", "Storage");
  const Result r = RunGame(data, "");
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE(r.output.find("another copy of the game is running"), std::string::npos) << r.output;
  // Letting go of the lock and starting again on the same directory shows that the lock was the
  // reason for the refusal, not the save.
  lock.reset();
  EXPECT_EQ(RunGame(data, "").exitCode, 0);
  EXPECT_EQ(StoredText(data / "prefs.sqlite", "Storage"), before);
}

// The session collects the day's reward, which the game stores at once: on a disk full from the
// start the save still loads (it is not taken for read-only), the commit fails, the banner says so
// in the player's language, and the run does not end as if all were saved.
TEST_F(SaveFaults, AFullDiskIsToldOnScreenAndTheRunDoesNotEndAsIfSaved) {
  const fs::path data = GoodSave("full");
  // Brings the whole save into the main file before the data directory is copied to the small
  // disk.
  Sql(data / "prefs.sqlite", "PRAGMA wal_checkpoint(TRUNCATE);");
  const fs::path script = dir_ / "s.txt";
  // The dump is written to `dir_`, outside the small file system, so it can be stored even when
  // that one is full.
  std::ofstream(script) << "wait 0.3\ntap Canvas/AgreementPanel/Dialog/Accept\nwait 0.3\n"
                           "tap Canvas/GiftPanel/Dialog/Day1\nwait 0.5\ndump "
                        << (dir_ / "full.json").string() << "\n";
  // A small file system of its own (a private mount), filled until only the log's shared memory
  // fits (the file opens, every commit fails), or until not even that fits (the file cannot be
  // opened for writing at all).
  for (const int room : {36864, 4096}) {
    SCOPED_TRACE("bytes left: " + std::to_string(room));
    const fs::path mount = dir_ / ("disk" + std::to_string(room));
    fs::create_directories(mount);
    // Removes the dump of the previous round, which could otherwise satisfy the checks below if
    // this round wrote none.
    fs::remove(dir_ / "full.json");
    const std::string inner =
        "mount -t tmpfs -o size=4m tmpfs '" + mount.string() + "' || exit 77; cp -a '" +
        data.string() + "' '" + mount.string() + "/data'; rm -rf '" + mount.string() +
        "/data/backups'; free=$(df -B1 --output=avail '" + mount.string() +
        "' | tail -1); head -c $((free - " + std::to_string(room) + ")) /dev/zero > '" +
        mount.string() + "/fill'; '" + std::string(TC_BINARY_DIR) +
        "/tarnhold-cases' --headless --now 2027-01-05T12:00:00 --data-dir '" + mount.string() +
        "/data' --script '" + script.string() + "' 2>&1";
    // The mount namespace belongs to this one command, so the small file system is not seen by
    // other processes and disappears when the command ends.
    const Result r =
        testing_support::RunCommand("env LANG=ru_RU.UTF-8 unshare -m sh -c \"" + inner + "\" 2>&1");
    // 77 is the code the inner script returns when mount fails. The skip leaves the whole test, so
    // the second size is not tried either.
    if (r.exitCode == 77) GTEST_SKIP() << "no private file system can be mounted here";
    EXPECT_NE(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("could not be saved"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("disk is full"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("read-only"), std::string::npos) << r.output;
    const std::string dump = Bytes(dir_ / "full.json");
    // In the language the save's first run chose (English), not the system's.
    EXPECT_NE(dump.find("Progress cannot be saved"), std::string::npos) << r.output;
    EXPECT_EQ(dump.find("Read-only save"), std::string::npos) << r.output;
  }
}

TEST_F(SaveFaults, AReadOnlyDirectoryLoadsTheSaveReadOnlyAndSaysSo) {
  const fs::path data = GoodSave("ro");
  // Stores a balance set by the test, so the directory holds an edited save before its permissions
  // are taken away.
  Sql(data / "prefs.sqlite",
      "UPDATE prefs SET value = '{\"gold\":1234,\"coins\":5,\"storageItems\":[]}'"
      " WHERE key = 'Storage';");
  // The game may run as another user below. That user has to pass through `dir_` to reach the data
  // and needs write access to it for the dump.
  fs::permissions(dir_, fs::perms::all, fs::perm_options::add);
  // Without write permission on the directory no file can be created in it, so taking it from the
  // database file alone would not be enough: SQLite also keeps companion files beside the
  // database.
  fs::permissions(data, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  for (const auto& e : fs::directory_iterator(data)) {
    // Each entry loses the owner's write bit, and other users gain read and execute, so the
    // unprivileged user can read the files and enter the backups directory.
    fs::permissions(e.path(), fs::perms::owner_write, fs::perm_options::remove);
    fs::permissions(e.path(), fs::perms::others_read | fs::perms::others_exec,
                    fs::perm_options::add);
  }
  const std::string before = Bytes(data / "prefs.sqlite");
  const fs::path script = dir_ / "s.txt";
  std::ofstream(script) << "wait 0.5\ndump " << (dir_ / "ro.json").string() << "\n";
  fs::permissions(script, fs::perms::others_read, fs::perm_options::add);
  // Root writes anywhere; the game is run as an ordinary user then.
  const std::string asUser =
      ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups" : "";
  fs::permissions(dir_, fs::perms::others_all, fs::perm_options::add);
  // `env` sets the language and then starts either setpriv or, when `asUser` is empty, the game
  // directly. English is needed for the banner text checked below.
  const Result r = RunGame(data, "--script '" + script.string() + "'", "env LANG=C " + asUser);
  EXPECT_EQ(Bytes(data / "prefs.sqlite"), before);
  const std::string dump = Bytes(dir_ / "ro.json");
  EXPECT_NE(dump.find("Read-only save"), std::string::npos) << r.output;
  // The save itself was loaded, not taken for unreadable.
  EXPECT_NE(r.output.find("the save is loaded"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("could not be read"), std::string::npos) << r.output;
}

// An export is imported into a second directory and the stored Storage texts are compared. Forged
// files are then tried against that imported save, which has to stay as it is.
TEST_F(SaveFaults, ASaveMovesOutAndBackInAndForgedImportsAreRefused) {
  const fs::path data = GoodSave("export");
  const fs::path file = dir_ / "save.json";
  Result r = RunGame(data, "--export-save '" + file.string() + "'");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const std::string exported = Bytes(file);
  EXPECT_NE(exported.find("\"game\": \"tarnhold-cases\""), std::string::npos);

  const fs::path other = dir_ / "other";
  // `other` does not exist yet, so the import also has to work on a directory where the game has
  // never run.
  r = RunGame(other, "--import-save '" + file.string() + "'");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(StoredText(other / "prefs.sqlite", "Storage"),
            StoredText(data / "prefs.sqlite", "Storage"));
  EXPECT_EQ(CountFiles(other / "backups", "prefs-"), 1) << "the replaced save is backed up";

  // The reference for all the forged imports, which run one after another on the same directory.
  const std::string storage = StoredText(other / "prefs.sqlite", "Storage");
  // Repeated ids and negative gold are repaired when the game finds them in its own save, but an
  // import that contains them is refused outright. The Storage value is JSON inside a JSON string,
  // so its quotes are escaped once even in the raw literals.
  const std::vector<std::pair<const char*, std::string>> forged = {
      {"not json", "{"},
      {"another game", R"({"game":"x","format":1,"values":[]})"},
      {"text as integer",
       R"({"game":"tarnhold-cases","format":1,"values":[{"key":"Points","kind":0,"value":"9"}]})"},
      {"unknown kind",
       R"({"game":"tarnhold-cases","format":1,"values":[{"key":"a","kind":5,"value":1}]})"},
      {"repeated ids",
       R"({"game":"tarnhold-cases","format":1,"values":[{"key":"Storage","kind":2,"value":)"
       R"("{\"gold\":1,\"coins\":1,\"storageItems\":[{\"itemType\":3,\"itemId\":\"\",\"storageId\":1},)"
       R"({\"itemType\":3,\"itemId\":\"\",\"storageId\":1}]}"}]})"},
      {"negative gold",
       R"({"game":"tarnhold-cases","format":1,"values":[{"key":"Storage","kind":2,"value":)"
       R"("{\"gold\":-1,\"coins\":1,\"storageItems\":[]}"}]})"},
  };
  for (const auto& [name, text] : forged) {
    SCOPED_TRACE(name);
    WriteBytes(dir_ / "forged.json", text);
    r = RunGame(other, "--import-save '" + (dir_ / "forged.json").string() + "'");
    EXPECT_NE(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("nothing was changed"), std::string::npos) << r.output;
    // Checked after every forged file, so a change is reported under the case that caused it.
    EXPECT_EQ(StoredText(other / "prefs.sqlite", "Storage"), storage);
  }
}

}  // namespace
