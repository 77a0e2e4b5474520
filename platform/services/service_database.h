// ServiceDatabase: the services' own SQLite file, services.sqlite in the data directory (never the
// preferences file). Leaderboards and scheduled notifications keep their tables here. Without a
// data directory, or when the file cannot be opened, the tables live in memory for the session and
// the reason is logged once. Values are always bound as data, never written into SQL text.
#pragma once

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;

namespace engine {

class ServiceDatabase {
 public:
  static constexpr const char* kFileName = "services.sqlite";

  using Value = std::variant<std::nullptr_t, long long, double, std::string>;
  using Row = std::vector<Value>;

  explicit ServiceDatabase(const std::filesystem::path& dataDir);
  ~ServiceDatabase();
  ServiceDatabase(const ServiceDatabase&) = delete;
  ServiceDatabase& operator=(const ServiceDatabase&) = delete;

  // True when the tables are in the file (not in memory).
  bool persistent() const { return persistent_; }
  const std::filesystem::path& filePath() const { return path_; }

  // Runs one statement with `params` bound to its ?1, ?2, ... in order; every result row goes to
  // `onRow`. A failure is logged and returns false.
  bool Exec(std::string_view sql, std::initializer_list<Value> params = {},
            const std::function<void(const Row&)>& onRow = {});
  long long lastInsertRowId() const;

  static long long AsInt(const Value& v, long long def = 0);
  static std::string AsText(const Value& v);

 private:
  sqlite3* db_ = nullptr;
  std::filesystem::path path_;
  bool persistent_ = false;
};

}  // namespace engine
