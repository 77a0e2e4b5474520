// ServiceDatabase: opening services.sqlite (or a memory database) and running bound statements.
#include "platform/services/service_database.h"

#include <sqlite3.h>

#include <system_error>

#include "platform/core/log.h"

namespace engine {
namespace {

// Keeps one SQLite connection, to a file when that works and otherwise to memory, and runs SQL on
// it one statement at a time. The constructor settles which of the two is used, so later calls go
// the same way for both. Exec prepares, binds, steps and finalises within one call and hands rows
// over as Value variants, which AsInt and AsText turn into plain types. LogDbError reads the
// connection's latest error, so it has to run before another SQLite call replaces it.
void LogDbError(sqlite3* db, std::string_view what) {
  LogError("services database: " + std::string(what) + ": " + sqlite3_errmsg(db));
}

}  // namespace

ServiceDatabase::ServiceDatabase(const std::filesystem::path& dataDir) {
  if (!dataDir.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    path_ = dataDir / kFileName;
    if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) ==
        SQLITE_OK) {
      sqlite3_busy_timeout(db_, 200);
      // SQLite reads a file lazily, so one that is damaged or not a database can open without an
      // error. Querying the schema forces a read now, while memory can still take over.
      persistent_ = Exec("PRAGMA journal_mode=WAL") && Exec("SELECT count(*) FROM sqlite_schema");
      if (!persistent_) {
        LogError("services database: " + path_.string() +
                 " is not usable; this session keeps leaderboards and reminders in memory");
      }
    } else {
      LogError("services database: cannot open " + path_.string() + ": " +
               (db_ ? sqlite3_errmsg(db_) : "out of memory") +
               "; this session keeps leaderboards and reminders in memory");
    }
    if (!persistent_) {
      // A failed open can still leave a handle to close, and closing null does nothing. Clearing
      // db_ is what lets the memory database open below.
      sqlite3_close_v2(db_);
      db_ = nullptr;
    }
  }
  if (!db_) sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE, nullptr);
}

ServiceDatabase::~ServiceDatabase() {
  sqlite3_close_v2(db_);
}

bool ServiceDatabase::Exec(std::string_view sql, std::initializer_list<Value> params,
                           const std::function<void(const Row&)>& onRow) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr) !=
      SQLITE_OK) {
    LogDbError(db_, "cannot prepare \"" + std::string(sql) + "\"");
    return false;
  }
  // Parameters count from 1, result columns from 0: {5LL, 2.5} binds 5 to ?1 and 2.5 to ?2.
  int index = 1;
  for (const Value& v : params) {
    if (const auto* i = std::get_if<long long>(&v)) {
      sqlite3_bind_int64(stmt, index, *i);
    } else if (const auto* d = std::get_if<double>(&v)) {
      sqlite3_bind_double(stmt, index, *d);
    } else if (const auto* s = std::get_if<std::string>(&v)) {
      sqlite3_bind_text(stmt, index, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
    } else {
      sqlite3_bind_null(stmt, index);
    }
    ++index;
  }
  int rc = sqlite3_step(stmt);
  while (rc == SQLITE_ROW) {
    if (onRow) {
      Row row;
      const int n = sqlite3_column_count(stmt);
      for (int c = 0; c < n; ++c) {
        switch (sqlite3_column_type(stmt, c)) {
          case SQLITE_INTEGER:
            row.emplace_back(static_cast<long long>(sqlite3_column_int64(stmt, c)));
            break;
          case SQLITE_FLOAT:
            row.emplace_back(sqlite3_column_double(stmt, c));
            break;
          case SQLITE_NULL:
            row.emplace_back(nullptr);
            break;
          default: {
            // Text and blobs both land here. The text is fetched before its byte count because
            // fetching may convert the value and change its length.
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
            row.emplace_back(std::string(text ? text : "",
                                         static_cast<std::size_t>(sqlite3_column_bytes(stmt, c))));
          }
        }
      }
      onRow(row);
    }
    rc = sqlite3_step(stmt);
  }
  const bool ok = rc == SQLITE_DONE;
  // Rows already handed to onRow before the failure are not taken back.
  if (!ok) LogDbError(db_, "\"" + std::string(sql) + "\" failed");
  sqlite3_finalize(stmt);
  return ok;
}

long long ServiceDatabase::lastInsertRowId() const {
  return sqlite3_last_insert_rowid(db_);
}

// A double loses its fraction (2.9 gives 2, -2.9 gives -2). Null and text give `def`, even the
// text "12".
long long ServiceDatabase::AsInt(const Value& v, long long def) {
  if (const auto* i = std::get_if<long long>(&v)) return *i;
  if (const auto* d = std::get_if<double>(&v)) return static_cast<long long>(*d);
  return def;
}

// The integer 42 gives "42"; null and doubles give an empty string.
std::string ServiceDatabase::AsText(const Value& v) {
  if (const auto* s = std::get_if<std::string>(&v)) return *s;
  if (const auto* i = std::get_if<long long>(&v)) return std::to_string(*i);
  return {};
}

}  // namespace engine
