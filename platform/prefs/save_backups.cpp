// Rolling backups: naming, listing, the once-a-day rule and pruning to the newest seven.
#include "platform/prefs/save_backups.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/log.h"
#include "platform/prefs/sqlite_prefs_store.h"

namespace engine {
namespace {

// BackupFileName builds names from these two and IsBackupName tests for them, so a change here
// makes backups already on disk invisible to listing and pruning.
constexpr const char* kPrefix = "prefs-";
constexpr const char* kExtension = ".sqlite";

// "prefs-YYYYMMDD-HHMMSS[-tag].sqlite"
bool IsBackupName(const std::string& name) {
  // The shortest name is 6 + 15 + 7 = 28 characters; checking that first keeps the substr and the
  // indexing below in range.
  if (name.size() < 28 || name.rfind(kPrefix, 0) != 0) return false;
  if (name.substr(name.size() - 7) != kExtension) return false;
  // Indexes 6 to 13 hold the date, 14 the dash and 15 to 20 the time; whatever stands between
  // there and the extension is accepted as a tag.
  for (std::size_t i = 6; i < 21; ++i) {
    if (i == 14 ? name[i] != '-' : (name[i] < '0' || name[i] > '9')) return false;
  }
  return true;
}

void Prune(const std::filesystem::path& dataDir) {
  const std::vector<std::filesystem::path> all = ListBackups(dataDir);
  // The list is newest first, so with nine backups this removes entries 7 and 8, the two oldest.
  // Tagged backups count towards the limit too.
  for (std::size_t i = kBackupsKept; i < all.size(); ++i) {
    std::error_code ec;
    std::filesystem::remove(all[i], ec);
    if (ec) LogWarning("backups: cannot remove '" + all[i].string() + "': " + ec.message());
  }
}

}  // namespace

std::filesystem::path BackupDirectory(const std::filesystem::path& dataDir) {
  return dataDir / "backups";
}

std::string BackupFileName(const LocalDateTime& now, const std::string& tag) {
  char buf[40];
  // Zero padding gives every field a fixed width, which lets ListBackups order by plain text
  // comparison.
  std::snprintf(buf, sizeof buf, "%04d%02d%02d-%02d%02d%02d", now.year, now.month, now.day,
                now.hour, now.minute, now.second);
  return kPrefix + std::string(buf) + (tag.empty() ? "" : "-" + tag) + kExtension;
}

std::vector<std::filesystem::path> ListBackups(const std::filesystem::path& dataDir) {
  std::vector<std::filesystem::path> out;
  std::error_code ec;
  // A missing backup directory sets `ec` and yields no entries, so the result is an empty list.
  for (const auto& entry : std::filesystem::directory_iterator(BackupDirectory(dataDir), ec)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_regular_file(ec) && IsBackupName(name)) out.push_back(entry.path());
  }
  // The names sort by the moment they were made.
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
    return a.filename().string() > b.filename().string();
  });
  return out;
}

std::optional<std::filesystem::path> LatestBackup(const std::filesystem::path& dataDir) {
  std::vector<std::filesystem::path> all = ListBackups(dataDir);
  if (all.empty()) return std::nullopt;
  return all.front();
}

std::optional<std::filesystem::path> MakeBackupNow(const SqlitePrefsStore& store,
                                                   const LocalDateTime& now, const std::string& tag,
                                                   std::string* error) {
  const std::filesystem::path dataDir = store.dataDirectory();
  const std::filesystem::path target = BackupDirectory(dataDir) / BackupFileName(now, tag);
  std::string why;
  // BackupTo refuses an existing target, so a second backup with the same tag within one second
  // fails.
  if (!store.BackupTo(target, &why)) {
    if (error) *error = why;
    return std::nullopt;
  }
  // Reached only after a successful copy, so a failed backup never costs an older one.
  Prune(dataDir);
  LogInfo("backups: the save was copied to '" + target.string() + "'");
  return target;
}

std::optional<std::filesystem::path> MakeDailyBackup(const SqlitePrefsStore& store,
                                                     const LocalDateTime& now, std::string* error) {
  const std::string today = BackupFileName(now).substr(0, 14);  // "prefs-YYYYMMDD"
  for (const std::filesystem::path& p : ListBackups(store.dataDirectory())) {
    // Any backup of today counts, tagged ones included; `error` stays untouched, which tells "not
    // due" from a failure.
    if (p.filename().string().rfind(today, 0) == 0) return std::nullopt;
  }
  return MakeBackupNow(store, now, {}, error);
}

}  // namespace engine
