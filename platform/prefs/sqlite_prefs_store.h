// SqlitePrefsStore: the PrefsStore kept in one SQLite file, prefs.sqlite in the data directory.
// Everything is loaded into memory when the store opens; each Commit() writes the keys changed
// since the last one in a single transaction, so a crash loses at most the frame in progress and
// never leaves a half-written value.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/prefs/memory_prefs_store.h"
#include "platform/prefs/prefs_store.h"

namespace engine {

// File layout: table prefs(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value) with kind 0 integer,
// 1 float (stored as a real), 2 text, and the file's application id set to kApplicationId; each
// append-only log in a table log_NAME(seq INTEGER PRIMARY KEY, entry TEXT NOT NULL), one row per
// entry in the order appended. The file holds nothing else (the services keep their own file). A
// row of a kind this build does not know, or whose value is not of its kind (text in an integer
// row), is kept as an unreadable value (see PrefsStore::unreadableValue) and stays in the file
// untouched unless the game sets or removes it.
//
// Durability: the file runs in write-ahead-log mode. A commit is atomic and, once Commit() has
// returned, survives the program crashing or being killed. With syncEachCommit off (the default) a
// power cut may take back the last few commits, never part of one; with it on, every committing
// frame waits for the disk.
//
// Failures never stop the game; the store always works on its memory copy, and saveHealth() says
// how things stand.
// - Unreadable: the file is not a readable database, fails its integrity check, has a prefs table
// of
//   another shape, or is another program's database (another application id, or other tables).
//   Nothing is loaded and the file is never written, renamed or deleted, unless the player chooses
//   StartAfresh or RestoreFrom.
// - ReadOnly: the file or its directory cannot be written. The save is still loaded (through a
//   private copy when the write-ahead log needs files the directory cannot hold).
// - NotSaving: the data directory cannot be created or the file cannot be created, or a commit
//   fails (disk full, I/O error, file locked by another program): the changed keys stay pending
//   and every following Commit() tries again; Saving again once one succeeds. A file that may be
//   written but cannot be opened for writing (a disk full at start, which leaves no room for the
//   log's files) is loaded as for ReadOnly, and opening it for writing is tried again about once
//   a second of commits while changes wait.
class SqlitePrefsStore final : public PrefsStore {
 public:
  static constexpr const char* kFileName = "prefs.sqlite";
  // "TCAS": marks the file as this game's save.
  static constexpr int kApplicationId = 0x54434153;

  struct Options {
    // Receives each report; the engine log (as an error) when empty.
    std::function<void(const std::string& message)> onError;
    // Flush the log to the disk at every commit (survives power loss; costs a disk flush).
    bool syncEachCommit = false;
  };

  explicit SqlitePrefsStore(const std::filesystem::path& dataDir);
  SqlitePrefsStore(const std::filesystem::path& dataDir, Options options);
  // Commits what is pending, then closes the file.
  ~SqlitePrefsStore() override;
  SqlitePrefsStore(const SqlitePrefsStore&) = delete;
  SqlitePrefsStore& operator=(const SqlitePrefsStore&) = delete;

  bool has(std::string_view key) const override;
  int getInt(std::string_view key, int def = 0) const override;
  void setInt(std::string_view key, int value) override;
  float getFloat(std::string_view key, float def = 0) const override;
  void setFloat(std::string_view key, float value) override;
  std::string getString(std::string_view key, std::string_view def = "") const override;
  void setString(std::string_view key, std::string_view value) override;
  void remove(std::string_view key) override;
  void setStringDeferred(std::string_view key, TextProducer producer) override;
  // Produces the deferred values, then writes the changed keys.
  void Commit() override;
  std::vector<std::string> keys() const override;
  bool AppendLog(std::string_view log, std::string entry) override;
  const std::vector<std::string>& Log(std::string_view log) const override;
  bool ReplaceLog(std::string_view log, std::vector<std::string> entries) override;
  std::vector<std::string> logNames() const override;
  // The data directory given when the store was opened (also while it runs on memory only).
  std::filesystem::path dataDirectory() const override { return path_.parent_path(); }

  SaveHealth saveHealth() const override;
  std::string healthMessage() const override;
  bool unreadableValue(std::string_view key, std::string* text) const override;
  std::filesystem::path filePathForPlayer() const override { return path_; }
  bool StartAfresh(std::filesystem::path* keptAs, std::string* error) override;
  bool RestoreFrom(const std::filesystem::path& source, std::filesystem::path* keptAs,
                   std::string* error) override;

  // A consistent copy of the file as last committed, written through SQLite's online backup
  // into `target` (created; never over an existing file). False with a reason when not possible.
  bool BackupTo(const std::filesystem::path& target, std::string* error) const;
  // Whether `file` reads as a save of this game (what Open checks); the reason when not.
  static bool CheckSaveFile(const std::filesystem::path& file, std::string* error);

  // True while changes reach the file (it opened, is writable and was readable).
  bool persistent() const { return db_ != nullptr; }
  // True when the last Commit() left changes unwritten.
  bool hasPending() const { return !dirty_.empty() || (db_ != nullptr && !dirtyLogs_.empty()); }
  // The latest failure, reported or not; empty when nothing has gone wrong.
  const std::string& lastError() const { return lastError_; }
  const std::filesystem::path& filePath() const { return path_; }

 private:
  struct Db;

  void Open(const std::filesystem::path& dataDir);
  // The usual start: the save exists, may be written and is this game's. Its integrity is checked
  // while it loads, on a connection of its own. Anything else (a check that fails or cannot run,
  // a load or a start of writing that fails) leaves the store as it was and returns false; Open
  // then takes the file from the start again and handles it as it handles every other case.
  bool OpenUsualSave(const std::filesystem::path& dataDir);
  // Loads the file without writing to it (read-only where it is, else from a private copy);
  // false when it cannot be read (reported, health Unreadable).
  bool LoadWithoutWriting(const std::string& where, const std::string& memoryOnly);
  // Makes `db` the connection commits write through (log mode, table, statements); false with
  // the reason when the file cannot be written.
  bool StartWriting(std::unique_ptr<Db> db, std::string* error);
  // Opens the file for writing again after it could not be, without loading it.
  bool Reopen();
  void Reset();
  bool Load(void* db, std::string* error);
  bool LoadLogs(void* db);
  bool MoveFileAside(const char* why, std::filesystem::path* keptAs, std::string* error);
  void Report(std::string message);
  void MarkDirty(std::string_view key);

  Options options_;
  std::filesystem::path path_;
  MemoryPrefsStore memory_;
  std::set<std::string, std::less<>> dirty_;  // keys set or removed since the last commit
  // What the file holds of a log: how many of its entries, and the number the next one gets.
  struct LogInFile {
    std::size_t count = 0;
    long long nextSeq = 0;
  };
  std::map<std::string, LogInFile, std::less<>> logFile_;
  // Logs changed since the last commit; true when replaced as a whole (not only appended to).
  std::map<std::string, bool, std::less<>> dirtyLogs_;
  std::unique_ptr<Db> db_;                                      // null when running on memory only
  std::map<std::string, std::string, std::less<>> unreadable_;  // key -> stored bytes as text
  SaveHealth health_ = SaveHealth::Saving;
  bool failing_ = false;  // the last commit failed
  // The file could not be opened for writing, though it may be written: changes are kept
  // pending and opening is tried again.
  bool retryOpen_ = false;
  static constexpr int kCommitsBetweenRetries = 60;
  int commitsUntilRetry_ = 0;
  std::string lastError_;
  bool reported_ = false;  // the current failure has been reported
};

}  // namespace engine
