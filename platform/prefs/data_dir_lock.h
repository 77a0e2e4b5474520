// DataDirLock: one running copy of the game per data directory. The lock is an advisory lock on the
// file "lock" in the directory, held for the life of the object (and so of the process); the
// system drops it when the process ends in any way, a kill included, so it never goes stale.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class DataDirLock {
 public:
  static constexpr const char* kFileName = "lock";

  enum class Result {
    Held,         // this process holds the lock
    HeldByOther,  // another process holds it
    Unavailable,  // no lock file could be opened (a read-only directory without one)
  };

  // Tries once, without waiting. `lock` receives the lock when Held.
  static Result Acquire(const std::filesystem::path& dataDir, std::unique_ptr<DataDirLock>* lock,
                        std::string* error);
  // Owns a descriptor that holds the lock (Acquire makes one).
  explicit DataDirLock(int fd) : fd_(fd) {}
  ~DataDirLock();
  DataDirLock(const DataDirLock&) = delete;
  DataDirLock& operator=(const DataDirLock&) = delete;

 private:
  int fd_ = -1;
};

}  // namespace engine
