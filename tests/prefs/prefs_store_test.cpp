// PrefsStore: the read/write semantics both stores share, the SQLite file's layout and round
// trip, a writer killed mid-stream, and a data directory or file that cannot be used.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/prefs/memory_prefs_store.h"
#include "platform/prefs/sqlite_prefs_store.h"
#include "tests/common/temp_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

using testing_support::TempDir;

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Collects what a store reports.
struct Reports {
  std::vector<std::string> messages;
  SqlitePrefsStore::Options Options() {
    SqlitePrefsStore::Options o;
    o.onError = [this](const std::string& m) { messages.push_back(m); };
    return o;
  }
};

// ---- Semantics shared by both stores

struct MemoryStores {
  static constexpr bool kPersistent = false;
  std::unique_ptr<PrefsStore> Open(const fs::path&) { return std::make_unique<MemoryPrefsStore>(); }
};

struct SqliteStores {
  static constexpr bool kPersistent = true;
  std::unique_ptr<PrefsStore> Open(const fs::path& dir) {
    return std::make_unique<SqlitePrefsStore>(dir);
  }
};

template <class Stores>
class PrefsSemantics : public ::testing::Test {};
using StoreKinds = ::testing::Types<MemoryStores, SqliteStores>;
TYPED_TEST_SUITE(PrefsSemantics, StoreKinds);

// What a key reads as after some writes, asked with defaults -7, -7.5 and "def".
struct SemanticsCase {
  const char* name;
  std::function<void(PrefsStore&)> writes;
  bool has;
  int asInt;
  float asFloat;
  std::string asString;
};

const std::vector<SemanticsCase>& SemanticsCases() {
  static const std::vector<SemanticsCase> cases = {
      {"missing", [](PrefsStore&) {}, false, -7, -7.5f, "def"},
      {"int", [](PrefsStore& s) { s.setInt("k", 5); }, true, 5, -7.5f, "def"},
      {"float", [](PrefsStore& s) { s.setFloat("k", 0.1f); }, true, -7, 0.1f, "def"},
      {"text", [](PrefsStore& s) { s.setString("k", "x"); }, true, -7, -7.5f, "x"},
      {"empty text is present", [](PrefsStore& s) { s.setString("k", ""); }, true, -7, -7.5f, ""},
      {"text with a zero byte", [](PrefsStore& s) { s.setString("k", std::string("a\0b", 3)); },
       true, -7, -7.5f, std::string("a\0b", 3)},
      {"int limits", [](PrefsStore& s) { s.setInt("k", INT_MIN); }, true, INT_MIN, -7.5f, "def"},
      {"overwrite same kind",
       [](PrefsStore& s) {
         s.setInt("k", INT_MAX);
         s.setInt("k", 2);
       },
       true, 2, -7.5f, "def"},
      {"int then float",
       [](PrefsStore& s) {
         s.setInt("k", 5);
         s.setFloat("k", 1.5f);
       },
       true, -7, 1.5f, "def"},
      {"text then int",
       [](PrefsStore& s) {
         s.setString("k", "a");
         s.setInt("k", 3);
       },
       true, 3, -7.5f, "def"},
      {"float then text",
       [](PrefsStore& s) {
         s.setFloat("k", 2.0f);
         s.setString("k", "2");
       },
       true, -7, -7.5f, "2"},
      {"removed",
       [](PrefsStore& s) {
         s.setInt("k", 5);
         s.remove("k");
       },
       false, -7, -7.5f, "def"},
      {"removed then set again",
       [](PrefsStore& s) {
         s.setInt("k", 5);
         s.remove("k");
         s.setFloat("k", 3.25f);
       },
       true, -7, 3.25f, "def"},
      {"remove of a missing key", [](PrefsStore& s) { s.remove("k"); }, false, -7, -7.5f, "def"},
      {"other keys do not matter",
       [](PrefsStore& s) {
         s.setInt("k2", 1);
         s.setInt("K", 1);
         s.setInt("k ", 1);
       },
       false, -7, -7.5f, "def"},
  };
  return cases;
}

void ExpectReads(const PrefsStore& s, const SemanticsCase& c) {
  EXPECT_EQ(s.has("k"), c.has);
  EXPECT_EQ(s.getInt("k", -7), c.asInt);
  EXPECT_EQ(s.getFloat("k", -7.5f), c.asFloat);
  EXPECT_EQ(s.getString("k", "def"), c.asString);
}

TYPED_TEST(PrefsSemantics, ReadsAnswerTheStoredKindOrTheDefault) {
  for (const SemanticsCase& c : SemanticsCases()) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    TypeParam stores;
    {
      std::unique_ptr<PrefsStore> s = stores.Open(dir.path());
      c.writes(*s);
      ExpectReads(*s, c);
      s->Commit();
      ExpectReads(*s, c);
    }
    if constexpr (TypeParam::kPersistent) {
      SCOPED_TRACE("reopened");
      std::unique_ptr<PrefsStore> s = stores.Open(dir.path());
      ExpectReads(*s, c);
    }
  }
}

TYPED_TEST(PrefsSemantics, KeysListsWhatIsStoredInByteOrder) {
  TempDir dir;
  TypeParam stores;
  std::unique_ptr<PrefsStore> s = stores.Open(dir.path());
  s->setInt("b", 1);
  s->setFloat("a", 1);
  s->setString("B", "x");
  s->setInt("gone", 1);
  s->remove("gone");
  EXPECT_EQ(s->keys(), (std::vector<std::string>{"B", "a", "b"}));
}

// ---- The SQLite file

// Rows of the prefs table as (key, kind, typeof(value)) read through a connection of our own.
std::vector<std::string> RawRows(const fs::path& file) {
  std::vector<std::string> rows;
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT key, kind, typeof(value) FROM prefs ORDER BY key", -1,
                               &st, nullptr),
            SQLITE_OK);
  while (st && sqlite3_step(st) == SQLITE_ROW) {
    rows.push_back(std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) + "|" +
                   std::to_string(sqlite3_column_int(st, 1)) + "|" +
                   reinterpret_cast<const char*>(sqlite3_column_text(st, 2)));
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  return rows;
}

std::vector<std::string> RawSchema(const fs::path& file) {
  std::vector<std::string> columns;
  sqlite3* db = nullptr;
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "SELECT name, type, \"notnull\", pk FROM pragma_table_info('prefs')", -1,
                     &st, nullptr);
  while (st && sqlite3_step(st) == SQLITE_ROW) {
    columns.push_back(std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) + " " +
                      reinterpret_cast<const char*>(sqlite3_column_text(st, 1)) + " " +
                      std::to_string(sqlite3_column_int(st, 2)) + " " +
                      std::to_string(sqlite3_column_int(st, 3)));
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  return columns;
}

TEST(SqlitePrefsStore, WritesTheTableInTheDataDirectoryAndReadsItBack) {
  TempDir dir;
  const fs::path dataDir = dir.path() / "new" / "data";
  Reports reports;
  {
    SqlitePrefsStore s(dataDir, reports.Options());
    EXPECT_TRUE(s.persistent());
    s.setInt("Count", 12);
    s.setFloat("TotalEarned", 2000.5f);
    s.setString("Storage", R"({"coins":0.1})");
    s.setInt("temp", 1);
    s.Commit();
    s.remove("temp");
    s.setInt("Count", 13);
    // Not committed by hand: closing the store commits.
  }
  EXPECT_TRUE(reports.messages.empty());
  const fs::path file = dataDir / "prefs.sqlite";
  ASSERT_TRUE(fs::is_regular_file(file));
  EXPECT_EQ(RawSchema(file),
            (std::vector<std::string>{"key TEXT 0 1", "kind INTEGER 1 0", "value  0 0"}));
  EXPECT_EQ(RawRows(file),
            (std::vector<std::string>{"Count|0|integer", "Storage|2|text", "TotalEarned|1|real"}));

  SqlitePrefsStore again(dataDir);
  EXPECT_EQ(again.getInt("Count"), 13);
  EXPECT_EQ(again.getFloat("TotalEarned"), 2000.5f);
  EXPECT_EQ(again.getString("Storage"), R"({"coins":0.1})");
  EXPECT_FALSE(again.has("temp"));
}

TEST(SqlitePrefsStore, KeysAndValuesAreDataNeverSql) {
  const std::vector<std::string> keys = {
      "'); DROP TABLE prefs; --",
      "\" OR 1=1; DELETE FROM prefs WHERE key <> '",
      "a;b;c",
      "it's",
      "%_*?[]",
      "",
      "ключ/12/345",
      "VIZEREDEZ_/45_cases",
  };
  TempDir dir;
  {
    SqlitePrefsStore s(dir.path());
    for (std::size_t i = 0; i < keys.size(); ++i) {
      s.setString(keys[i], keys[(i + 1) % keys.size()]);
    }
    s.Commit();
    s.remove("it's");
  }
  SqlitePrefsStore again(dir.path());
  EXPECT_EQ(again.keys().size(), keys.size() - 1);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    SCOPED_TRACE(keys[i]);
    if (keys[i] == "it's") {
      EXPECT_FALSE(again.has(keys[i]));
    } else {
      EXPECT_EQ(again.getString(keys[i], "missing"), keys[(i + 1) % keys.size()]);
    }
  }
  EXPECT_EQ(RawRows(dir.path() / "prefs.sqlite").size(), keys.size() - 1);
}

// ---- A writer killed in the middle of its frames

constexpr int kFrameKeys = 40;

std::string FrameText(int frame) {
  // Large enough that writing it spans many pages, so a torn write would show; cheap to build, so
  // the writer spends its time in commits, where a kill should land.
  return std::to_string(frame) + std::string(150'000, static_cast<char>('a' + frame % 26)) +
         std::to_string(frame);
}

// Runs in the child: continues from the stored frame, one commit per frame, and tells the parent
// each frame number once its commit has returned. Never returns.
[[noreturn]] void RunFrames(const fs::path& dir, int pipeOut) {
  SqlitePrefsStore s(dir);
  for (int frame = s.getInt("frame", 0) + 1; frame < 1'000'000; ++frame) {
    s.setInt("frame", frame);
    for (int k = 0; k < kFrameKeys; ++k) s.setInt("key/" + std::to_string(k), frame);
    s.setFloat("half", static_cast<float>(frame) + 0.5f);
    s.setString("text", FrameText(frame));
    // One log entry a frame: it lands with the frame's values or not at all.
    s.AppendLog("frames", std::to_string(frame));
    if (frame % 2) {
      s.setInt("odd", frame);
    } else {
      s.remove("odd");
    }
    s.Commit();
    if (write(pipeOut, &frame, sizeof frame) != sizeof frame) _exit(3);
  }
  _exit(2);
}

TEST(SqlitePrefsStore, AKilledWriterLeavesExactlyTheLastCompletedFrame) {
  TempDir dir;
  int reached = 0;
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      RunFrames(dir.path(), fds[1]);
    }
    close(fds[1]);
    // Let it run a different number of frames each round, then kill it without warning.
    const int target = reached + 3 + round % 4;
    int frame = 0;
    int confirmed = 0;
    while (read(fds[0], &frame, sizeof frame) == sizeof frame) {
      confirmed = frame;
      if (frame >= target) break;
    }
    kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "writer ended by itself";
    ASSERT_GE(confirmed, target);

    Reports reports;
    SqlitePrefsStore s(dir.path(), reports.Options());
    EXPECT_TRUE(reports.messages.empty());
    const int stored = s.getInt("frame", -1);
    // Every frame whose commit returned is kept; the one in progress is either whole or absent.
    EXPECT_GE(stored, confirmed);
    for (int k = 0; k < kFrameKeys; ++k) {
      ASSERT_EQ(s.getInt("key/" + std::to_string(k), -1), stored) << "key " << k;
    }
    EXPECT_EQ(s.getFloat("half"), static_cast<float>(stored) + 0.5f);
    EXPECT_EQ(s.getString("text"), FrameText(stored));
    EXPECT_EQ(s.has("odd"), stored % 2 == 1);
    const std::vector<std::string>& log = s.Log("frames");
    ASSERT_EQ(log.size(), static_cast<std::size_t>(stored));
    for (std::size_t i = 0; i < log.size(); ++i) ASSERT_EQ(log[i], std::to_string(i + 1));
    reached = stored;
  }
}

// ---- Data directories and files that cannot be used

TEST(SqlitePrefsStore, AnUncreatableDataDirectoryIsReportedOnceAndPlayGoesOnInMemory) {
  TempDir dir;
  WriteFile(dir.path() / "file", "a regular file");
  // A directory cannot be made below a regular file, even by the superuser.
  const fs::path dataDir = dir.path() / "file" / "sub";
  Reports reports;
  {
    SqlitePrefsStore s(dataDir, reports.Options());
    EXPECT_FALSE(s.persistent());
    s.setInt("Count", 3);
    s.setString("Storage", "{}");
    for (int frame = 0; frame < 5; ++frame) {
      s.setInt("Count", s.getInt("Count") + 1);
      s.Commit();
    }
    EXPECT_EQ(s.getInt("Count"), 8);
    EXPECT_EQ(s.getString("Storage"), "{}");
    EXPECT_EQ(s.lastError(), reports.messages.empty() ? "" : reports.messages[0]);
  }
  ASSERT_EQ(reports.messages.size(), 1u);
  EXPECT_NE(reports.messages[0].find(dataDir.string()), std::string::npos) << reports.messages[0];
  EXPECT_EQ(ReadFile(dir.path() / "file"), "a regular file");
}

std::string SqliteFileWith(const fs::path& dir, const char* sql) {
  const fs::path file = dir / "prefs.sqlite";
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  sqlite3_close(db);
  return ReadFile(file);
}

TEST(SqlitePrefsStore, AFileThatIsNotAPrefsStoreIsReportedOnceAndLeftExactlyAsItWas) {
  struct BadFile {
    const char* name;
    std::function<void(const fs::path& dir)> make;
  };
  const std::vector<BadFile> cases = {
      {"not a database",
       [](const fs::path& d) {
         std::string junk;
         while (junk.size() < 8192) junk += "this is not a database; ";
         WriteFile(d / "prefs.sqlite", junk);
       }},
      {"a database with another prefs table",
       [](const fs::path& d) {
         SqliteFileWith(d, "CREATE TABLE prefs(name TEXT); INSERT INTO prefs VALUES('x');");
       }},
      {"a prefs table without its primary key",
       [](const fs::path& d) {
         SqliteFileWith(d, "CREATE TABLE prefs(key TEXT, kind INTEGER, value);");
       }},
      {"a truncated database",
       [](const fs::path& d) {
         {
           SqlitePrefsStore s(d);
           for (int i = 0; i < 2000; ++i)
             s.setString("key" + std::to_string(i),
                         std::string(300, static_cast<char>('a' + i % 26)));
         }
         fs::resize_file(d / "prefs.sqlite", fs::file_size(d / "prefs.sqlite") / 2);
       }},
      // Every row of the table still reads; only the whole-file check sees the damage.
      {"a database whose key index is damaged",
       [](const fs::path& d) {
         {
           SqlitePrefsStore s(d);
           for (int i = 0; i < 2000; ++i) s.setString("key" + std::to_string(i), "value");
         }
         std::string bytes = ReadFile(d / "prefs.sqlite");
         constexpr std::size_t kPage = 4096;
         constexpr char kIndexLeaf = 0x0a;
         std::size_t page = kPage;  // the first page holds the file header
         while (page < bytes.size() && bytes[page] != kIndexLeaf) page += kPage;
         ASSERT_LT(page, bytes.size()) << "no index leaf page";
         // The cell pointers of the page point past its end.
         for (std::size_t i = page + 8; i < page + 40; ++i) bytes[i] = '\xff';
         WriteFile(d / "prefs.sqlite", bytes);
       }},
  };
  for (const BadFile& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    c.make(dir.path());
    const std::string before = ReadFile(dir.path() / "prefs.sqlite");
    Reports reports;
    {
      SqlitePrefsStore s(dir.path(), reports.Options());
      EXPECT_FALSE(s.persistent());
      EXPECT_TRUE(s.keys().empty());
      s.setInt("Count", 1);
      s.Commit();
      s.setInt("Count", 2);
      s.Commit();
      EXPECT_EQ(s.getInt("Count"), 2);
    }
    EXPECT_EQ(reports.messages.size(), 1u);
    EXPECT_TRUE(ReadFile(dir.path() / "prefs.sqlite") == before) << "the file was changed";
    EXPECT_FALSE(fs::exists(dir.path() / "prefs.sqlite-wal"));
  }
}

// A commit that cannot be written (here: a file-size limit standing in for a full disk) is
// reported once, keeps its changes pending, and lands whole once writing works again.
TEST(SqlitePrefsStore, AFailedCommitIsReportedOnceAndRetriedUntilItLands) {
  TempDir dir;
  const std::string big(600'000, 'S');
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    signal(SIGXFSZ, SIG_IGN);
    int failures = 0;
    SqlitePrefsStore::Options o;
    o.onError = [&failures](const std::string&) { ++failures; };
    SqlitePrefsStore s(dir.path(), o);
    s.setString("before", "kept");
    s.Commit();
    rlimit lim{};
    getrlimit(RLIMIT_FSIZE, &lim);
    const rlimit tight{static_cast<rlim_t>(fs::file_size(dir.path() / "prefs.sqlite-wal") + 1),
                       lim.rlim_max};
    setrlimit(RLIMIT_FSIZE, &tight);
    s.setString("Storage", big);
    s.setInt("Count", 7);
    s.Commit();
    if (failures != 1 || !s.hasPending() || s.lastError().empty()) _exit(10 + failures);
    s.Commit();
    s.Commit();
    if (failures != 1 || s.getString("Storage") != big) _exit(20 + failures);
    setrlimit(RLIMIT_FSIZE, &lim);
    s.Commit();
    if (s.hasPending() || failures != 1) _exit(30 + failures);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);
  SqlitePrefsStore s(dir.path());
  EXPECT_EQ(s.getString("before"), "kept");
  EXPECT_EQ(s.getString("Storage"), big);
  EXPECT_EQ(s.getInt("Count"), 7);
}

// A disk already full when the game starts: the save loads all the same (it is not taken for a
// read-only one), changes wait in memory while the store says so, and once there is room again
// they reach the file. The child runs on a small file system of its own (a private mount), which
// also holds its temporary directory.
TEST(SqlitePrefsStore, ASaveOnADiskFullAtStartLoadsAndIsWrittenOnceThereIsRoom) {
  TempDir dir;
  const fs::path save = dir.path() / "save";
  {
    SqlitePrefsStore s(save);
    s.setString("before", "kept");
  }
  const fs::path disk = dir.path() / "disk";
  fs::create_directories(disk);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (unshare(CLONE_NEWNS) != 0 ||
        mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=1m") != 0) {
      _exit(77);
    }
    const fs::path data = disk / "data";
    fs::create_directories(data);
    fs::copy_file(save / "prefs.sqlite", data / "prefs.sqlite");
    // The temporary directory on the same full disk: no private copy can be made either, so the
    // save is read where it lies.
    fs::create_directories(disk / "tmp");
    setenv("TMPDIR", (disk / "tmp").c_str(), 1);
    {
      const int fd = ::open((disk / "fill").c_str(), O_WRONLY | O_CREAT, 0600);
      const std::string block(4096, 'x');
      while (::write(fd, block.data(), block.size()) > 0) {
      }
      ::close(fd);
    }
    int failures = 0;
    std::string said;
    SqlitePrefsStore::Options o;
    o.onError = [&](const std::string& m) {
      ++failures;
      said = m;
    };
    SqlitePrefsStore s(data, o);
    if (s.saveHealth() != SaveHealth::NotSaving || failures != 1) _exit(10 + failures);
    if (s.getString("before") != "kept") _exit(20);
    if (said.find("disk is full") == std::string::npos) _exit(21);
    s.setInt("after", 1);
    for (int i = 0; i < 100; ++i) s.Commit();
    if (s.saveHealth() != SaveHealth::NotSaving || !s.hasPending() || failures != 1) _exit(30);
    fs::remove(disk / "fill");
    // Opening for writing is tried again about once a second of frames.
    for (int i = 0; i < 61 && s.hasPending(); ++i) s.Commit();
    if (s.saveHealth() != SaveHealth::Saving || s.hasPending()) _exit(40);
    SqlitePrefsStore other(data);
    _exit(other.getInt("after", 0) == 1 && other.getString("before") == "kept" ? 0 : 50);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no private file system can be mounted here";
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace engine
