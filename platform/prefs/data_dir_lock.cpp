// DataDirLock: flock on <dataDir>/lock, taken without waiting.
#include "platform/prefs/data_dir_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

DataDirLock::Result DataDirLock::Acquire(const std::filesystem::path& dataDir,
                                         std::unique_ptr<DataDirLock>* lock, std::string* error) {
  const std::filesystem::path path = dataDir / kFileName;
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  // A read-only directory that already has the file: a shared open still takes the lock.
  if (fd < 0) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (error) *error = "cannot open '" + path.string() + "': " + std::strerror(errno);
    return Result::Unavailable;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int why = errno;
    ::close(fd);
    if (why == EWOULDBLOCK) {
      if (error) *error = "another copy of the game is using '" + dataDir.string() + "'";
      return Result::HeldByOther;
    }
    if (error) *error = "cannot lock '" + path.string() + "': " + std::strerror(why);
    return Result::Unavailable;
  }
  *lock = std::make_unique<DataDirLock>(fd);
  return Result::Held;
}

DataDirLock::~DataDirLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace engine
