// SqlitePrefsStore: opening and checking the file, loading it into memory, and the per-frame
// transaction of changed keys. Every statement is prepared once; keys and values are bound as
// data and never become part of SQL text.
#include "platform/prefs/sqlite_prefs_store.h"

#include <errno.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <limits>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "platform/core/log.h"

namespace engine {
namespace {

// A prepared statement that finalises itself.
class Statement {
 public:
  Statement() = default;
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool Prepare(sqlite3* db, const char* sql) {
    return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) == SQLITE_OK;
  }
  sqlite3_stmt* get() const { return stmt_; }

  // Runs a statement that returns no rows we need; leaves it reset and unbound.
  bool Run() {
    int rc = sqlite3_step(stmt_);
    while (rc == SQLITE_ROW) rc = sqlite3_step(stmt_);
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    return rc == SQLITE_DONE;
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

// Runs one statement of fixed text (no values in it) once.
bool RunOnce(sqlite3* db, const char* sql) {
  Statement s;
  return s.Prepare(db, sql) && s.Run();
}

// The connection, declared first in Db so that it closes after every statement is finalised.
struct Connection {
  sqlite3* db = nullptr;
  ~Connection() { sqlite3_close_v2(db); }
};

// ---- Checking a file -------------------------------------------------------------------------

bool IsUnreadableCode(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

std::string ErrorOf(sqlite3* db) {
  return std::string(sqlite3_errmsg(db)) + " (code " +
         std::to_string(sqlite3_extended_errcode(db)) + ")";
}

// A log is kept in its own table, "log_" and the log's name.
constexpr std::string_view kLogTablePrefix = "log_";

bool IsLogTable(std::string_view table) {
  return table.size() > kLogTablePrefix.size() &&
         table.substr(0, kLogTablePrefix.size()) == kLogTablePrefix &&
         PrefsStore::ValidLogName(table.substr(kLogTablePrefix.size()));
}

// The table of a log whose name passed ValidLogName (so it needs no quoting).
std::string LogTable(std::string_view log) {
  return std::string(kLogTablePrefix) + std::string(log);
}

// SQLite's check of the whole file's structure (every page, every b-tree); empty when it is sound.
std::string CheckIntegrity(sqlite3* db, int* code) {
  Statement check;
  if (!check.Prepare(db, "PRAGMA quick_check") || sqlite3_step(check.get()) != SQLITE_ROW) {
    *code = sqlite3_extended_errcode(db);
    return "it cannot be checked: " + ErrorOf(db);
  }
  const auto* r = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
  if (!r || std::string_view(r) != "ok") {
    if (*code == 0) *code = SQLITE_CORRUPT;
    return std::string("it is damaged (") + (r ? r : "no answer") + ")";
  }
  return {};
}

// Reads the schema, the application id and the tables' shapes, and, when `integrity`, checks the
// whole file as well. The result is empty when the file is a readable save of this game (or an
// empty database); otherwise why not, a damaged file being called damaged before anything else
// it may seem to be. `code` gets the SQLite error of a failed read (0 when the file read but is
// wrong).
std::string CheckConnection(sqlite3* db, int* code, bool integrity = true) {
  *code = 0;
  Statement schema;
  if (!schema.Prepare(db,
                      "SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE "
                      "'sqlite_%'")) {
    *code = sqlite3_extended_errcode(db);
    return "it is not a readable database: " + ErrorOf(db);
  }
  std::vector<std::string> tables;
  int rc = SQLITE_OK;
  while ((rc = sqlite3_step(schema.get())) == SQLITE_ROW) {
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(schema.get(), 0));
    tables.emplace_back(t ? t : "");
  }
  if (rc != SQLITE_DONE) {
    *code = sqlite3_extended_errcode(db);
    return "it is not a readable database: " + ErrorOf(db);
  }
  if (integrity) {
    std::string damaged = CheckIntegrity(db, code);
    if (!damaged.empty()) return damaged;
  }
  auto identity = [&]() -> std::string {
    int appId = 0;
    {
      Statement id;
      if (id.Prepare(db, "PRAGMA application_id") && sqlite3_step(id.get()) == SQLITE_ROW) {
        appId = sqlite3_column_int(id.get(), 0);
      }
    }
    if (appId != 0 && appId != SqlitePrefsStore::kApplicationId) {
      return "it is another program's database (application id " + std::to_string(appId) + ")";
    }
    for (const std::string& t : tables) {
      if (t != "prefs" && !IsLogTable(t)) {
        return "it is another program's database (it holds the table \"" + t + "\")";
      }
    }
    // Every table must be exactly of the shape this game writes.
    for (const std::string& t : tables) {
      Statement info;
      if (!info.Prepare(db, "SELECT name, pk FROM pragma_table_info(?1) ORDER BY cid")) {
        *code = sqlite3_extended_errcode(db);
        return "its " + t + " table cannot be read: " + ErrorOf(db);
      }
      sqlite3_bind_text64(info.get(), 1, t.data(), t.size(), SQLITE_STATIC, SQLITE_UTF8);
      std::vector<std::pair<std::string, int>> columns;
      while (sqlite3_step(info.get()) == SQLITE_ROW) {
        const auto* n = reinterpret_cast<const char*>(sqlite3_column_text(info.get(), 0));
        columns.emplace_back(n ? n : "", sqlite3_column_int(info.get(), 1));
      }
      const std::vector<std::pair<std::string, int>> expected =
          t == "prefs"
              ? std::vector<std::pair<std::string, int>>{{"key", 1}, {"kind", 0}, {"value", 0}}
              : std::vector<std::pair<std::string, int>>{{"seq", 1}, {"entry", 0}};
      if (columns != expected) return "its " + t + " table has another shape";
    }
    return {};
  };
  std::string wrong = identity();
  if (!wrong.empty() && !integrity) {
    // Not this game's, or not readable: a damaged file is still called damaged first.
    int damagedCode = 0;
    std::string damaged = CheckIntegrity(db, &damagedCode);
    if (!damaged.empty()) {
      *code = damagedCode;
      return damaged;
    }
  }
  return wrong;
}

// The integrity check of a file on a connection of its own, on a thread of its own where the
// build has threads, so that a long save is checked while it loads. Wait() gives the answer.
class IntegrityCheckBeside {
 public:
  explicit IntegrityCheckBeside(const std::filesystem::path& file) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    Run(file);
#else
    thread_ = std::thread([this, file] { Run(file); });
#endif
  }
  ~IntegrityCheckBeside() {
    if (thread_.joinable()) thread_.join();
  }
  IntegrityCheckBeside(const IntegrityCheckBeside&) = delete;
  IntegrityCheckBeside& operator=(const IntegrityCheckBeside&) = delete;

  // True when the file is sound.
  bool Wait() {
    if (thread_.joinable()) thread_.join();
    return sound_;
  }

 private:
  void Run(const std::filesystem::path& file) {
    Connection c;
    if (sqlite3_open_v2(file.c_str(), &c.db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK) {
      return;
    }
    int code = 0;
    sound_ = CheckIntegrity(c.db, &code).empty();
  }

  std::thread thread_;
  bool sound_ = false;
};

// Copies a file's bytes to a new file (created exclusively); false with a reason.
bool CopyFileBytes(const std::filesystem::path& from, const std::filesystem::path& to,
                   std::string* error) {
  std::error_code ec;
  if (!std::filesystem::copy_file(from, to, std::filesystem::copy_options::none, ec)) {
    if (error)
      *error = "cannot copy '" + from.string() + "' to '" + to.string() + "': " + ec.message();
    return false;
  }
  return true;
}

// A private directory for a copy of a save that has to be read where it can be written.
struct TempDir {
  std::filesystem::path path;
  TempDir() {
    std::error_code ec;
    std::string pattern =
        (std::filesystem::temp_directory_path(ec) / "tarnhold-save-XXXXXX").string();
    if (::mkdtemp(pattern.data())) path = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
};

std::filesystem::path WithSuffix(const std::filesystem::path& p, const char* suffix) {
  return std::filesystem::path(p.string() + suffix);
}

// Whether a failure to write looks like a full disk: SQLite says so, the system said so, or the
// file system holding `dir` has next to no room left.
bool NoRoomLeft(sqlite3* db, int code, const std::filesystem::path& dir) {
  if ((code & 0xff) == SQLITE_FULL) return true;
  if (db) {
    const int system = sqlite3_system_errno(db);
    if (system == ENOSPC || system == EDQUOT) return true;
  }
  struct statvfs fs {};
  if (::statvfs(dir.c_str(), &fs) != 0) return false;
  constexpr unsigned long long kLittle = 64 * 1024;
  return static_cast<unsigned long long>(fs.f_bavail) * fs.f_frsize < kLittle;
}

}  // namespace

struct SqlitePrefsStore::Db {
  Connection connection;
  sqlite3*& db = connection.db;
  Statement begin;
  Statement commit;
  Statement rollback;
  Statement upsert;
  Statement erase;
  // Per log: the statement that appends one entry, and the one that empties the log.
  std::map<std::string, std::unique_ptr<Statement>, std::less<>> logInsert;
  std::map<std::string, std::unique_ptr<Statement>, std::less<>> logClear;

  std::string Error() const { return ErrorOf(db); }

  // Creates the log's table when it has none, then prepares its statements once.
  bool PrepareLog(const std::string& log, Statement** insert, Statement** clear) {
    auto i = logInsert.find(log);
    if (i == logInsert.end()) {
      const std::string table = LogTable(log);
      const std::string create =
          "CREATE TABLE IF NOT EXISTS " + table + "(seq INTEGER PRIMARY KEY, entry TEXT NOT NULL)";
      if (!RunOnce(db, create.c_str())) return false;
      auto ins = std::make_unique<Statement>();
      auto del = std::make_unique<Statement>();
      const std::string insertSql = "INSERT INTO " + table + "(seq, entry) VALUES(?1, ?2)";
      const std::string clearSql = "DELETE FROM " + table;
      if (!ins->Prepare(db, insertSql.c_str()) || !del->Prepare(db, clearSql.c_str())) return false;
      i = logInsert.emplace(log, std::move(ins)).first;
      logClear[log] = std::move(del);
    }
    *insert = i->second.get();
    *clear = logClear[log].get();
    return true;
  }
};

SqlitePrefsStore::SqlitePrefsStore(const std::filesystem::path& dataDir)
    : SqlitePrefsStore(dataDir, Options{}) {}

SqlitePrefsStore::SqlitePrefsStore(const std::filesystem::path& dataDir, Options options)
    : options_(std::move(options)), path_(dataDir / kFileName) {
  Open(dataDir);
}

SqlitePrefsStore::~SqlitePrefsStore() {
  Commit();
}

void SqlitePrefsStore::Report(std::string message) {
  lastError_ = std::move(message);
  if (reported_) return;
  reported_ = true;
  if (options_.onError) {
    options_.onError(lastError_);
  } else {
    LogError(lastError_);
  }
}

void SqlitePrefsStore::Reset() {
  db_.reset();
  memory_.Clear();
  dirty_.clear();
  dirtyLogs_.clear();
  logFile_.clear();
  unreadable_.clear();
  health_ = SaveHealth::Saving;
  failing_ = false;
  retryOpen_ = false;
  commitsUntilRetry_ = 0;
  lastError_.clear();
  reported_ = false;
}

bool SqlitePrefsStore::CheckSaveFile(const std::filesystem::path& file, std::string* error) {
  Connection c;
  const std::string uri = "file:" + file.string() + "?immutable=1";
  if (sqlite3_open_v2(uri.c_str(), &c.db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) !=
      SQLITE_OK) {
    if (error) *error = "cannot open '" + file.string() + "'";
    return false;
  }
  int code = 0;
  std::string why = CheckConnection(c.db, &code);
  if (!why.empty()) {
    if (error) *error = "'" + file.string() + "': " + why;
    return false;
  }
  return true;
}

void SqlitePrefsStore::Open(const std::filesystem::path& dataDir) {
  const std::string where = "'" + path_.string() + "'";
  const std::string memoryOnly = "; this session keeps its progress in memory and will not save it";

  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  if (ec && !std::filesystem::is_directory(dataDir)) {
    health_ = SaveHealth::NotSaving;
    Report("prefs: cannot create the data directory '" + dataDir.string() + "': " + ec.message() +
           memoryOnly);
    return;
  }
  const bool existed = std::filesystem::exists(path_, ec);
  if (existed && OpenUsualSave(dataDir)) return;

  auto db = std::make_unique<Db>();
  int openRc = sqlite3_open_v2(
      path_.c_str(), &db->db,
      SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (existed ? 0 : SQLITE_OPEN_CREATE), nullptr);
  if (openRc == SQLITE_OK) {
    sqlite3_extended_result_codes(db->db, 1);
    // Another copy of the game may be in the middle of a commit: wait for it while opening.
    sqlite3_busy_timeout(db->db, 2000);
  }
  int code = openRc == SQLITE_OK ? 0 : openRc;
  std::string why = openRc == SQLITE_OK ? CheckConnection(db->db, &code)
                                        : std::string("it cannot be opened for writing");
  if (!why.empty() && code == 0) {
    // Read fine, but not this game's save: never touched.
    health_ = SaveHealth::Unreadable;
    Report("prefs: " + where + " is not a save of this game: " + why +
           "; the file is left untouched" + memoryOnly);
    return;
  }
  if (!why.empty() && IsUnreadableCode(code)) {
    health_ = SaveHealth::Unreadable;
    Report("prefs: " + where + " cannot be read: " + why + "; the file is left untouched" +
           memoryOnly);
    return;
  }
  const bool writable = ::access(dataDir.c_str(), W_OK) == 0 &&
                        (!existed || ::access(path_.c_str(), W_OK) == 0) &&
                        (openRc != SQLITE_OK || sqlite3_db_readonly(db->db, "main") != 1);
  if (!existed && !why.empty()) {
    health_ = SaveHealth::NotSaving;
    Report("prefs: cannot create " + where + memoryOnly);
    return;
  }

  if (!why.empty() || !writable) {
    // The save cannot be written now. Load it all the same, without writing to it.
    const std::string failure = why.empty() ? std::string() : " (" + why + ")";
    const bool full = writable && NoRoomLeft(db->db, code, dataDir);
    db.reset();
    if (!LoadWithoutWriting(where, memoryOnly)) return;
    if (writable) {
      // The file and its directory may be written, but opening for writing failed: a full disk
      // or an I/O error. Progress is kept and the file opened again until it works.
      retryOpen_ = true;
      failing_ = true;
      Report("prefs: " + where + " cannot be written" + failure + "; " +
             (full ? "the disk is full" : "it could not be opened for writing") +
             ". The save is loaded; progress is kept in memory and saving is retried");
      return;
    }
    health_ = SaveHealth::ReadOnly;
    Report("prefs: " + where +
           " cannot be written (the file or its directory is read-only); the "
           "save is loaded" +
           memoryOnly);
    return;
  }

  if (!Load(db->db, &why)) {
    health_ = SaveHealth::Unreadable;
    Report("prefs: " + where + " cannot be read (" + why + "); the file is left untouched" +
           memoryOnly);
    return;
  }
  std::string writeError;
  if (!StartWriting(std::move(db), &writeError)) {
    retryOpen_ = true;
    failing_ = true;
    Report("prefs: cannot write to " + where + ": " + writeError +
           "; progress is kept in memory and saving is retried");
  }
}

bool SqlitePrefsStore::OpenUsualSave(const std::filesystem::path& dataDir) {
  if (::access(dataDir.c_str(), W_OK) != 0 || ::access(path_.c_str(), W_OK) != 0) return false;
  auto db = std::make_unique<Db>();
  if (sqlite3_open_v2(path_.c_str(), &db->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                      nullptr) != SQLITE_OK) {
    return false;
  }
  sqlite3_extended_result_codes(db->db, 1);
  sqlite3_busy_timeout(db->db, 2000);
  int code = 0;
  if (sqlite3_db_readonly(db->db, "main") == 1 ||
      !CheckConnection(db->db, &code, /*integrity=*/false).empty()) {
    return false;
  }
  IntegrityCheckBeside integrity(path_);
  std::string error;
  const bool loaded = Load(db->db, &error);
  std::string writeError;
  if (!integrity.Wait() || !loaded || !StartWriting(std::move(db), &writeError)) {
    memory_.Clear();
    unreadable_.clear();
    logFile_.clear();
    return false;
  }
  return true;
}

bool SqlitePrefsStore::StartWriting(std::unique_ptr<Db> db, std::string* error) {
  auto prepare = [&db] {
    return db->begin.Prepare(db->db, "BEGIN IMMEDIATE") && db->commit.Prepare(db->db, "COMMIT") &&
           db->rollback.Prepare(db->db, "ROLLBACK") &&
           db->upsert.Prepare(db->db,
                              "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                              "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, "
                              "value = excluded.value") &&
           db->erase.Prepare(db->db, "DELETE FROM prefs WHERE key = ?1");
  };

  // journal_mode answers with a row; Run() steps through it. If the file system cannot hold a
  // write-ahead log the mode stays a rollback journal, which is just as atomic.
  RunOnce(db->db, "PRAGMA journal_mode=WAL");
  RunOnce(db->db,
          options_.syncEachCommit ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL");
  const bool ready =
      RunOnce(db->db,
              "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, kind INTEGER NOT "
              "NULL, value)") &&
      prepare();
  if (!ready) {
    *error = db->Error();
    return false;
  }
  // Marks the file as this game's (a save of an earlier build has no mark yet). A failure here is
  // harmless: the file is still recognised by its single prefs table.
  RunOnce(db->db, "PRAGMA application_id=1413693779");
  // From here on a busy file fails the commit quickly; it is tried again next frame.
  sqlite3_busy_timeout(db->db, 20);
  db_ = std::move(db);
  return true;
}

bool SqlitePrefsStore::Reopen() {
  auto db = std::make_unique<Db>();
  if (sqlite3_open_v2(path_.c_str(), &db->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                      nullptr) != SQLITE_OK) {
    return false;
  }
  sqlite3_extended_result_codes(db->db, 1);
  int code = 0;
  if (!CheckConnection(db->db, &code).empty() || sqlite3_db_readonly(db->db, "main") == 1) {
    return false;
  }
  std::string error;
  if (!StartWriting(std::move(db), &error)) return false;
  LogInfo("prefs: '" + path_.string() + "' can be written again");
  return true;
}

bool SqlitePrefsStore::LoadWithoutWriting(const std::string& where, const std::string& memoryOnly) {
  // Read-only where it is; when the write-ahead log needs files the directory cannot hold, from
  // a private copy.
  std::error_code ec;
  std::string readError = "it cannot be read";
  bool loaded = false;
  {
    Connection ro;
    if (sqlite3_open_v2(path_.c_str(), &ro.db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                        nullptr) == SQLITE_OK) {
      int roCode = 0;
      const std::string roWhy = CheckConnection(ro.db, &roCode);
      if (roWhy.empty()) {
        loaded = Load(ro.db, &readError);
      } else if (roCode == 0 || IsUnreadableCode(roCode)) {
        health_ = SaveHealth::Unreadable;
        Report("prefs: " + where + " cannot be read: " + roWhy + "; the file is left untouched" +
               memoryOnly);
        return false;
      }
    }
  }
  if (!loaded) {
    TempDir tmp;
    const std::filesystem::path copy = tmp.path / kFileName;
    std::string copyError;
    if (!tmp.path.empty() && CopyFileBytes(path_, copy, &copyError) &&
        (!std::filesystem::exists(WithSuffix(path_, "-wal"), ec) ||
         CopyFileBytes(WithSuffix(path_, "-wal"), WithSuffix(copy, "-wal"), &copyError))) {
      Connection c;
      if (sqlite3_open_v2(copy.c_str(), &c.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                          nullptr) == SQLITE_OK) {
        int cCode = 0;
        const std::string cWhy = CheckConnection(c.db, &cCode);
        if (cWhy.empty()) {
          loaded = Load(c.db, &readError);
        } else {
          health_ = SaveHealth::Unreadable;
          Report("prefs: " + where + " cannot be read: " + cWhy + "; the file is left untouched" +
                 memoryOnly);
          return false;
        }
      }
    } else {
      readError = copyError.empty() ? "no private copy could be made" : copyError;
    }
  }
  // No room for a private copy either (the temporary directory on the same full disk): with no
  // log waiting to be checkpointed, the file alone is the whole save and reads as it is.
  const std::filesystem::path wal = WithSuffix(path_, "-wal");
  std::error_code sizeError;
  if (!loaded &&
      (!std::filesystem::exists(wal, ec) || std::filesystem::file_size(wal, sizeError) == 0)) {
    Connection c;
    const std::string uri = "file:" + path_.string() + "?immutable=1";
    if (sqlite3_open_v2(uri.c_str(), &c.db,
                        SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                        nullptr) == SQLITE_OK) {
      int cCode = 0;
      if (CheckConnection(c.db, &cCode).empty()) loaded = Load(c.db, &readError);
    }
  }
  if (!loaded) {
    health_ = SaveHealth::Unreadable;
    Report("prefs: " + where + " cannot be read (" + readError + "); the file is left untouched" +
           memoryOnly);
    return false;
  }
  return true;
}

bool SqlitePrefsStore::Load(void* handle, std::string* error) {
  auto* db = static_cast<sqlite3*>(handle);
  Statement select;
  if (!select.Prepare(db, "SELECT key, kind, value FROM prefs")) {
    // No table yet: an empty save.
    Statement has;
    const bool table = has.Prepare(db, "SELECT 1 FROM sqlite_schema WHERE name = 'prefs'") &&
                       sqlite3_step(has.get()) == SQLITE_ROW;
    if (!table) return true;
    *error = ErrorOf(db);
    return false;
  }
  int rc = SQLITE_OK;
  while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
    sqlite3_stmt* s = select.get();
    const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    std::string key(keyText ? keyText : "", static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
    const int valueType = sqlite3_column_type(s, 2);
    const bool kindIsInteger = sqlite3_column_type(s, 1) == SQLITE_INTEGER;
    const sqlite3_int64 kind = kindIsInteger ? sqlite3_column_int64(s, 1) : -1;
    constexpr sqlite3_int64 lo = std::numeric_limits<int>::min();
    constexpr sqlite3_int64 hi = std::numeric_limits<int>::max();
    if (kind == static_cast<int>(PrefsKind::Int) && valueType == SQLITE_INTEGER &&
        sqlite3_column_int64(s, 2) >= lo && sqlite3_column_int64(s, 2) <= hi) {
      memory_.Set(key, static_cast<int>(sqlite3_column_int64(s, 2)));
    } else if (kind == static_cast<int>(PrefsKind::Float) &&
               (valueType == SQLITE_FLOAT || valueType == SQLITE_INTEGER)) {
      memory_.Set(key, static_cast<float>(sqlite3_column_double(s, 2)));
    } else if (kind == static_cast<int>(PrefsKind::Text) && valueType == SQLITE_TEXT) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
      memory_.Set(
          key, std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(s, 2))));
    } else {
      // Kept as it is: the key reads as present, its getters as their defaults.
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
      unreadable_[key] =
          std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(s, 2)));
      LogWarning("prefs: the stored value of \"" + key + "\" is not of a kind this build reads");
    }
  }
  if (rc != SQLITE_DONE || !LoadLogs(db)) {
    // Half a table is not the player's state: run on nothing rather than on part of it.
    memory_.Clear();
    unreadable_.clear();
    logFile_.clear();
    *error = ErrorOf(db);
    return false;
  }
  return true;
}

bool SqlitePrefsStore::LoadLogs(void* handle) {
  auto* db = static_cast<sqlite3*>(handle);
  Statement tables;
  if (!tables.Prepare(db, "SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY name")) {
    return false;
  }
  std::vector<std::string> logs;
  int rc = SQLITE_OK;
  while ((rc = sqlite3_step(tables.get())) == SQLITE_ROW) {
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(tables.get(), 0));
    const std::string_view name = t ? t : "";
    if (IsLogTable(name)) logs.emplace_back(name.substr(kLogTablePrefix.size()));
  }
  if (rc != SQLITE_DONE) return false;
  for (const std::string& log : logs) {
    Statement select;
    const std::string sql = "SELECT seq, entry FROM " + LogTable(log) + " ORDER BY seq";
    if (!select.Prepare(db, sql.c_str())) return false;
    std::vector<std::string> entries;
    long long last = -1;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
      last = sqlite3_column_int64(select.get(), 0);
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 1));
      entries.emplace_back(text ? text : "",
                           static_cast<std::size_t>(sqlite3_column_bytes(select.get(), 1)));
    }
    if (rc != SQLITE_DONE) return false;
    logFile_[log] = LogInFile{entries.size(), last + 1};
    memory_.ReplaceLog(log, std::move(entries));
  }
  return true;
}

SaveHealth SqlitePrefsStore::saveHealth() const {
  if (health_ != SaveHealth::Saving) return health_;
  return failing_ || !db_ ? SaveHealth::NotSaving : SaveHealth::Saving;
}

std::string SqlitePrefsStore::healthMessage() const {
  return saveHealth() == SaveHealth::Saving ? std::string() : lastError_;
}

bool SqlitePrefsStore::unreadableValue(std::string_view key, std::string* text) const {
  auto it = unreadable_.find(key);
  if (it == unreadable_.end()) return false;
  if (text) *text = it->second;
  return true;
}

bool SqlitePrefsStore::MoveFileAside(const char* why, std::filesystem::path* keptAs,
                                     std::string* error) {
  std::error_code ec;
  if (!std::filesystem::exists(path_, ec)) return true;
  const std::filesystem::path dir = path_.parent_path();
  for (int n = 1; n < 10000; ++n) {
    const std::filesystem::path target =
        dir / ("prefs-" + std::string(why) + "-" + std::to_string(n) + ".sqlite");
    if (std::filesystem::exists(target, ec) ||
        std::filesystem::exists(WithSuffix(target, "-wal"), ec))
      continue;
    // The log goes first: a kill between the two renames leaves the main file where it was,
    // complete, beside a moved log that SQLite would ignore — rename the log back by hand.
    for (const char* suffix : {"-wal", "-shm"}) {
      if (std::filesystem::exists(WithSuffix(path_, suffix), ec)) {
        std::filesystem::rename(WithSuffix(path_, suffix), WithSuffix(target, suffix), ec);
        if (ec) {
          if (error)
            *error = "cannot move '" + WithSuffix(path_, suffix).string() + "': " + ec.message();
          return false;
        }
      }
    }
    std::filesystem::rename(path_, target, ec);
    if (ec) {
      if (error) *error = "cannot move '" + path_.string() + "': " + ec.message();
      return false;
    }
    if (keptAs) *keptAs = target;
    return true;
  }
  if (error) *error = "no free name to move the save aside";
  return false;
}

bool SqlitePrefsStore::StartAfresh(std::filesystem::path* keptAs, std::string* error) {
  if (health_ != SaveHealth::Unreadable) {
    if (error) *error = "the save is not unreadable";
    return false;
  }
  if (!MoveFileAside("unreadable", keptAs, error)) return false;
  LogWarning("prefs: the unreadable save was moved to '" + (keptAs ? keptAs->string() : "") +
             "'; a new save starts");
  Reset();
  Open(path_.parent_path());
  return health_ != SaveHealth::Unreadable;
}

bool SqlitePrefsStore::RestoreFrom(const std::filesystem::path& source,
                                   std::filesystem::path* keptAs, std::string* error) {
  if (!CheckSaveFile(source, error)) return false;
  const std::filesystem::path part = WithSuffix(path_, ".restoring");
  std::error_code ec;
  std::filesystem::remove(part, ec);
  if (!CopyFileBytes(source, part, error)) return false;
  {
    const int fd = ::open(part.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
      ::fsync(fd);
      ::close(fd);
    }
  }
  db_.reset();
  if (!MoveFileAside("replaced", keptAs, error)) {
    std::filesystem::remove(part, ec);
    Open(path_.parent_path());
    return false;
  }
  std::filesystem::rename(part, path_, ec);
  if (ec) {
    if (error) *error = "cannot put the copy in place: " + ec.message();
    return false;
  }
  LogWarning("prefs: the save was restored from '" + source.string() + "'");
  Reset();
  Open(path_.parent_path());
  return health_ == SaveHealth::Saving || health_ == SaveHealth::ReadOnly;
}

bool SqlitePrefsStore::BackupTo(const std::filesystem::path& target, std::string* error) const {
  if (!db_) {
    if (error) *error = "the save is not open for writing";
    return false;
  }
  std::error_code ec;
  if (std::filesystem::exists(target, ec)) {
    if (error) *error = "'" + target.string() + "' exists already";
    return false;
  }
  std::filesystem::create_directories(target.parent_path(), ec);
  const std::filesystem::path part = WithSuffix(target, ".part");
  std::filesystem::remove(part, ec);
  bool ok = false;
  {
    Connection out;
    if (sqlite3_open_v2(part.c_str(), &out.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) == SQLITE_OK) {
      sqlite3_backup* b = sqlite3_backup_init(out.db, "main", db_->db, "main");
      if (b) {
        const int rc = sqlite3_backup_step(b, -1);
        sqlite3_backup_finish(b);
        ok = rc == SQLITE_DONE;
      }
      if (!ok && error) *error = "cannot write '" + part.string() + "': " + ErrorOf(out.db);
    } else if (error) {
      *error = "cannot create '" + part.string() + "'";
    }
  }
  if (ok) {
    const int fd = ::open(part.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
      ::fsync(fd);
      ::close(fd);
    }
    std::filesystem::rename(part, target, ec);
    if (ec) {
      ok = false;
      if (error) *error = "cannot name the backup '" + target.string() + "': " + ec.message();
    }
  }
  if (!ok) std::filesystem::remove(part, ec);
  return ok;
}

void SqlitePrefsStore::MarkDirty(std::string_view key) {
  if (auto it = unreadable_.find(key); it != unreadable_.end()) unreadable_.erase(it);
  if (!db_ && !retryOpen_) return;
  if (dirty_.find(key) == dirty_.end()) dirty_.emplace(key);
}

void SqlitePrefsStore::Commit() {
  // Produced even when nothing reaches a file, so that a producer runs at the same moment
  // whatever became of the file.
  memory_.ProduceDeferred();
  if (!db_ && retryOpen_ && (!dirty_.empty() || !dirtyLogs_.empty())) {
    // Opening costs more than a commit: tried about once a second of frames.
    if (commitsUntilRetry_ > 0) {
      --commitsUntilRetry_;
      return;
    }
    commitsUntilRetry_ = kCommitsBetweenRetries;
    if (!Reopen()) return;
  }
  if (!db_ || (dirty_.empty() && dirtyLogs_.empty())) return;
  sqlite3* db = db_->db;
  bool ok = db_->begin.Run();
  for (auto it = dirty_.begin(); ok && it != dirty_.end(); ++it) {
    const std::string& key = *it;
    const PrefsValue* v = memory_.Find(key);
    if (!v) {
      sqlite3_stmt* s = db_->erase.get();
      sqlite3_bind_text64(s, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
      ok = db_->erase.Run();
      continue;
    }
    sqlite3_stmt* s = db_->upsert.get();
    sqlite3_bind_text64(s, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    sqlite3_bind_int(s, 2, static_cast<int>(KindOf(*v)));
    if (const int* i = std::get_if<int>(v)) {
      sqlite3_bind_int(s, 3, *i);
    } else if (const float* f = std::get_if<float>(v)) {
      sqlite3_bind_double(s, 3, static_cast<double>(*f));
    } else {
      const std::string& text = std::get<std::string>(*v);
      sqlite3_bind_text64(s, 3, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
    ok = db_->upsert.Run();
  }
  // The logs' new entries, numbered on from the last one in the file; what the file then holds
  // is taken as written only once the transaction has committed.
  std::map<std::string, LogInFile, std::less<>> written;
  for (auto it = dirtyLogs_.begin(); ok && it != dirtyLogs_.end(); ++it) {
    const std::string& log = it->first;
    Statement* insert = nullptr;
    Statement* clear = nullptr;
    ok = db_->PrepareLog(log, &insert, &clear);
    if (!ok) break;
    LogInFile file = logFile_[log];
    if (it->second) {  // replaced: the file's entries go first
      ok = clear->Run();
      file = LogInFile{};
    }
    const std::vector<std::string>& entries = memory_.Log(log);
    for (std::size_t i = file.count; ok && i < entries.size(); ++i) {
      sqlite3_stmt* st = insert->get();
      sqlite3_bind_int64(st, 1, file.nextSeq++);
      sqlite3_bind_text64(st, 2, entries[i].data(), entries[i].size(), SQLITE_STATIC, SQLITE_UTF8);
      ok = insert->Run();
    }
    file.count = entries.size();
    written[log] = file;
  }
  if (ok) ok = db_->commit.Run();
  if (!ok) {
    std::string message = "prefs: cannot save progress to '" + path_.string() +
                          "': " + db_->Error() +
                          "; progress is kept in memory and saving is retried every frame";
    // Some failures (a full disk, an I/O error) end the transaction by themselves.
    if (!sqlite3_get_autocommit(db)) db_->rollback.Run();
    failing_ = true;
    Report(std::move(message));
    return;
  }
  dirty_.clear();
  dirtyLogs_.clear();
  for (auto& [log, file] : written) logFile_[log] = file;
  if (failing_) LogInfo("prefs: progress is saved again to '" + path_.string() + "'");
  failing_ = false;
  reported_ = false;
}

bool SqlitePrefsStore::has(std::string_view key) const {
  return memory_.has(key) || unreadable_.find(key) != unreadable_.end();
}

int SqlitePrefsStore::getInt(std::string_view key, int def) const {
  return memory_.getInt(key, def);
}

void SqlitePrefsStore::setInt(std::string_view key, int value) {
  memory_.setInt(key, value);
  MarkDirty(key);
}

float SqlitePrefsStore::getFloat(std::string_view key, float def) const {
  return memory_.getFloat(key, def);
}

void SqlitePrefsStore::setFloat(std::string_view key, float value) {
  memory_.setFloat(key, value);
  MarkDirty(key);
}

std::string SqlitePrefsStore::getString(std::string_view key, std::string_view def) const {
  return memory_.getString(key, def);
}

void SqlitePrefsStore::setString(std::string_view key, std::string_view value) {
  memory_.setString(key, value);
  MarkDirty(key);
}

void SqlitePrefsStore::setStringDeferred(std::string_view key, TextProducer producer) {
  memory_.setStringDeferred(key, std::move(producer));
  MarkDirty(key);
}

void SqlitePrefsStore::remove(std::string_view key) {
  memory_.remove(key);
  MarkDirty(key);
}

std::vector<std::string> SqlitePrefsStore::keys() const {
  std::vector<std::string> all = memory_.keys();
  if (unreadable_.empty()) return all;
  for (const auto& [key, text] : unreadable_) all.push_back(key);
  std::sort(all.begin(), all.end());
  return all;
}

bool SqlitePrefsStore::AppendLog(std::string_view log, std::string entry) {
  if (!memory_.AppendLog(log, std::move(entry))) return false;
  // Only what the file does not hold yet is written: the entry joins the log's pending tail. It
  // is marked also while the file cannot be written, so that it lands once it can.
  if (dirtyLogs_.find(log) == dirtyLogs_.end()) dirtyLogs_.emplace(std::string(log), false);
  return true;
}

const std::vector<std::string>& SqlitePrefsStore::Log(std::string_view log) const {
  return memory_.Log(log);
}

bool SqlitePrefsStore::ReplaceLog(std::string_view log, std::vector<std::string> entries) {
  if (!memory_.ReplaceLog(log, std::move(entries))) return false;
  dirtyLogs_[std::string(log)] = true;
  return true;
}

std::vector<std::string> SqlitePrefsStore::logNames() const {
  return memory_.logNames();
}

}  // namespace engine
