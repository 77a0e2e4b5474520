// SqlitePrefsStore: the PrefsStore kept in one SQLite file, prefs.sqlite in the data directory.
// Everything is loaded into memory when the store opens; each Commit() writes the keys changed
// since the last one in a single transaction, so a crash loses at most the frame in progress and
// never leaves a half-written value.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/prefs/memory_prefs_store.h"
#include "platform/prefs/prefs_store.h"

namespace engine {

// File layout: table prefs(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value) with kind 0 integer,
// 1 float (stored as a real), 2 text. Other tables in the file are left alone, so services may keep
// their own state beside it. Rows of a kind this build does not know are not loaded and stay in
// the file untouched unless the game sets or removes that key.
//
// Durability: the file runs in write-ahead-log mode. A commit is atomic and, once Commit() has
// returned, survives the program crashing or being killed. With syncEachCommit off (the default) a
// power cut may take back the last few commits, never part of one; with it on, every committing
// frame waits for the disk.
//
// Failures never stop the game; the store always works on its memory copy.
// - The data directory cannot be created, the file cannot be opened, is read-only, or is not a
//   readable preferences database: reported once, and the store runs on memory for the rest of
//   the session without touching the file again (a damaged file is never rewritten or deleted, so
//   it can still be recovered). A read-only file's contents are still loaded.
// - A commit fails later (disk full, I/O error, file locked by another program): reported once,
//   the changed keys stay pending and every following Commit() silently tries again; after a
//   commit succeeds, a new failure is reported again.
class SqlitePrefsStore final : public PrefsStore {
 public:
  static constexpr const char* kFileName = "prefs.sqlite";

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
  // The data directory given when the store was opened (also while it runs on memory only).
  std::filesystem::path dataDirectory() const override { return path_.parent_path(); }

  // True while changes reach the file (it opened, is writable and was readable).
  bool persistent() const { return db_ != nullptr; }
  // True when the last Commit() left changes unwritten.
  bool hasPending() const { return !dirty_.empty(); }
  // The latest failure, reported or not; empty when nothing has gone wrong.
  const std::string& lastError() const { return lastError_; }
  const std::filesystem::path& filePath() const { return path_; }

 private:
  struct Db;

  void Open(const std::filesystem::path& dataDir);
  void Load();
  void Report(std::string message);
  void MarkDirty(std::string_view key);

  Options options_;
  std::filesystem::path path_;
  MemoryPrefsStore memory_;
  std::set<std::string, std::less<>> dirty_;  // keys set or removed since the last commit
  std::unique_ptr<Db> db_;                    // null when running on memory only
  std::string lastError_;
  bool reported_ = false;  // the current failure has been reported
};

}  // namespace engine
