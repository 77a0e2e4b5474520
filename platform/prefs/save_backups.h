// Rolling backups of the save: at most one a calendar day, made through SQLite's online backup
// into backups/ in the data directory as prefs-YYYYMMDD-HHMMSS.sqlite, the newest seven kept.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/clock.h"

namespace engine {

class SqlitePrefsStore;

inline constexpr int kBackupsKept = 7;

std::filesystem::path BackupDirectory(const std::filesystem::path& dataDir);
// The backups in the data directory, newest first.
std::vector<std::filesystem::path> ListBackups(const std::filesystem::path& dataDir);
std::optional<std::filesystem::path> LatestBackup(const std::filesystem::path& dataDir);
// The file name of a backup made at `now`, with an optional tag ("before-import").
std::string BackupFileName(const LocalDateTime& now, const std::string& tag = {});

// Makes today's backup unless there is one already, then keeps the newest kBackupsKept. Returns
// the new backup's path; nothing when none was due or it failed (then `error` says why).
std::optional<std::filesystem::path> MakeDailyBackup(const SqlitePrefsStore& store,
                                                     const LocalDateTime& now,
                                                     std::string* error = nullptr);
// Makes a backup now, whatever the day (before the save is replaced), and prunes as above.
std::optional<std::filesystem::path> MakeBackupNow(const SqlitePrefsStore& store,
                                                   const LocalDateTime& now, const std::string& tag,
                                                   std::string* error);

}  // namespace engine
