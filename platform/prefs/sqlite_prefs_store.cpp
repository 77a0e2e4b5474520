// SqlitePrefsStore: opening and checking the file, loading it into memory, and the per-frame
// transaction of changed keys. Every statement is prepared once; keys and values are bound as
// data and never become part of SQL text.
#include "platform/prefs/sqlite_prefs_store.h"

#include <sqlite3.h>

#include <limits>
#include <system_error>
#include <utility>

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

bool HasPrefsTable(sqlite3* db) {
  Statement s;
  return s.Prepare(db, "SELECT 1 FROM sqlite_schema WHERE name = 'prefs' COLLATE NOCASE") &&
         sqlite3_step(s.get()) == SQLITE_ROW;
}

// The connection, declared first in Db so that it closes after every statement is finalised.
struct Connection {
  sqlite3* db = nullptr;
  ~Connection() { sqlite3_close_v2(db); }
};

}  // namespace

struct SqlitePrefsStore::Db {
  Connection connection;
  sqlite3*& db = connection.db;
  Statement begin;
  Statement commit;
  Statement rollback;
  Statement upsert;
  Statement erase;

  std::string Error() const {
    return std::string(sqlite3_errmsg(db)) + " (code " +
           std::to_string(sqlite3_extended_errcode(db)) + ")";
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

void SqlitePrefsStore::Open(const std::filesystem::path& dataDir) {
  const std::string where = "'" + path_.string() + "'";
  const std::string memoryOnly = "; this session keeps its progress in memory and will not save it";

  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  if (ec) {
    Report("prefs: cannot create the data directory '" + dataDir.string() + "': " + ec.message() +
           memoryOnly);
    return;
  }

  auto db = std::make_unique<Db>();
  if (sqlite3_open_v2(path_.c_str(), &db->db,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                      nullptr) != SQLITE_OK) {
    Report("prefs: cannot open " + where + ": " +
           (db->db ? db->Error() : std::string("out of memory")) + memoryOnly);
    return;
  }
  sqlite3_extended_result_codes(db->db, 1);
  // Another copy of the game may be in the middle of a commit: wait for it while opening.
  sqlite3_busy_timeout(db->db, 2000);

  // Read before anything is written: a file that is not a database must stay exactly as it is.
  if (!RunOnce(db->db, "SELECT count(*) FROM sqlite_schema")) {
    Report("prefs: " + where + " is not a readable database (" + db->Error() +
           "); the file is left untouched" + memoryOnly);
    return;
  }

  const bool readOnly = sqlite3_db_readonly(db->db, "main") == 1;
  db_ = std::move(db);
  auto prepare = [this] {
    return db_->begin.Prepare(db_->db, "BEGIN IMMEDIATE") &&
           db_->commit.Prepare(db_->db, "COMMIT") && db_->rollback.Prepare(db_->db, "ROLLBACK") &&
           db_->upsert.Prepare(db_->db,
                               "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                               "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, "
                               "value = excluded.value") &&
           db_->erase.Prepare(db_->db, "DELETE FROM prefs WHERE key = ?1");
  };

  // An existing table is loaded (which checks its columns) and its statements prepared before
  // anything is written, so that a file holding something else is never changed.
  const bool hasTable = HasPrefsTable(db_->db);
  if (hasTable) {
    Load();
    if (!db_) return;
  }
  if (readOnly) {
    db_.reset();
    Report("prefs: " + where + " is read-only" + (hasTable ? "; its contents are loaded" : "") +
           memoryOnly);
    return;
  }
  if (hasTable && !prepare()) {
    Report("prefs: " + where + " has a prefs table this build cannot write (" + db_->Error() +
           "); the file is left untouched" + memoryOnly);
    db_.reset();
    return;
  }

  // journal_mode answers with a row; Run() steps through it. If the file system cannot hold a
  // write-ahead log the mode stays a rollback journal, which is just as atomic.
  RunOnce(db_->db, "PRAGMA journal_mode=WAL");
  RunOnce(db_->db,
          options_.syncEachCommit ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL");
  if (!hasTable &&
      (!RunOnce(db_->db,
                "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value)") ||
       !prepare())) {
    Report("prefs: cannot write to " + where + ": " + db_->Error() + memoryOnly);
    db_.reset();
    return;
  }
  // From here on a busy file fails the commit quickly; it is tried again next frame.
  sqlite3_busy_timeout(db_->db, 20);
}

void SqlitePrefsStore::Load() {
  Statement select;
  if (!select.Prepare(db_->db, "SELECT key, kind, value FROM prefs")) {
    Report("prefs: '" + path_.string() + "' has no usable prefs table (" + db_->Error() +
           "); the file is left untouched; this session keeps its progress in memory and will not "
           "save it");
    db_.reset();
    return;
  }
  int rc = SQLITE_OK;
  while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
    sqlite3_stmt* s = select.get();
    const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    std::string key(keyText ? keyText : "", static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
    switch (sqlite3_column_int(s, 1)) {
      case static_cast<int>(PrefsKind::Int): {
        const sqlite3_int64 v = sqlite3_column_int64(s, 2);
        constexpr sqlite3_int64 lo = std::numeric_limits<int>::min();
        constexpr sqlite3_int64 hi = std::numeric_limits<int>::max();
        memory_.Set(key, static_cast<int>(v < lo ? lo : v > hi ? hi : v));
        break;
      }
      case static_cast<int>(PrefsKind::Float):
        memory_.Set(key, static_cast<float>(sqlite3_column_double(s, 2)));
        break;
      case static_cast<int>(PrefsKind::Text): {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
        memory_.Set(key, std::string(text ? text : "",
                                     static_cast<std::size_t>(sqlite3_column_bytes(s, 2))));
        break;
      }
      default:
        break;
    }
  }
  if (rc != SQLITE_DONE) {
    // Half a table is not the player's state: run on nothing rather than on part of it.
    memory_.Clear();
    Report("prefs: '" + path_.string() + "' cannot be read (" + db_->Error() +
           "); the file is left untouched; this session keeps its progress in memory and will not "
           "save it");
    db_.reset();
  }
}

void SqlitePrefsStore::MarkDirty(std::string_view key) {
  if (!db_) return;
  if (dirty_.find(key) == dirty_.end()) dirty_.emplace(key);
}

void SqlitePrefsStore::Commit() {
  // Produced even when nothing reaches a file, so that a producer runs at the same moment
  // whatever became of the file.
  memory_.ProduceDeferred();
  if (!db_ || dirty_.empty()) return;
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
  if (ok) ok = db_->commit.Run();
  if (!ok) {
    std::string message = "prefs: cannot save progress to '" + path_.string() +
                          "': " + db_->Error() +
                          "; progress is kept in memory and saving is retried every frame";
    // Some failures (a full disk, an I/O error) end the transaction by themselves.
    if (!sqlite3_get_autocommit(db)) db_->rollback.Run();
    Report(std::move(message));
    return;
  }
  dirty_.clear();
  reported_ = false;
}

bool SqlitePrefsStore::has(std::string_view key) const {
  return memory_.has(key);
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
  return memory_.keys();
}

}  // namespace engine
