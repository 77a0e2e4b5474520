// WriteNewFile: exclusive creation (O_EXCL), a full write, fsync, and the directory entry synced.
#include "platform/prefs/new_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace engine {
namespace {

// Bounds the search for a free name, so a directory holding all 10000 numbers ends in an error.
constexpr int kMaxNumber = 10000;

void SetError(std::string* error, std::string message) {
  if (error) *error = std::move(message);
}

// One write may take only part of the bytes, so the view shrinks by what was written until it is
// empty; with 10 bytes and a write of 4, the next starts at the fifth.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

std::optional<std::filesystem::path> WriteNewFile(const std::filesystem::path& dir,
                                                  std::string_view stem, std::string_view extension,
                                                  std::string_view bytes, std::string* error) {
  if (dir.empty()) {
    SetError(error, "there is no data directory to write to");
    return std::nullopt;
  }
  std::error_code ec;
  // An existing directory is no error here, and failures arrive in `ec` instead of as an
  // exception.
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    SetError(error, "cannot create '" + dir.string() + "': " + ec.message());
    return std::nullopt;
  }
  for (int n = 1; n <= kMaxNumber; ++n) {
    std::filesystem::path path =
        dir / (std::string(stem) + "-" + std::to_string(n) + std::string(extension));
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
      // Only a taken name moves on to the next number: if 1 and 2 exist, 3 is created. Other
      // errors end the search.
      if (errno == EEXIST) continue;
      SetError(error, "cannot create '" + path.string() + "': " + std::strerror(errno));
      return std::nullopt;
    }
    const bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    // Saved now because the close below may overwrite errno.
    const int writeErrno = errno;
    // The close comes first in the condition so the descriptor is released even after a failed
    // write; its own failure also counts.
    if (::close(fd) != 0 || !ok) {
      SetError(error,
               "cannot write '" + path.string() + "': " + std::strerror(ok ? errno : writeErrno));
      // Only the file this call created, and only because it is incomplete.
      ::unlink(path.c_str());
      return std::nullopt;
    }
    // The new name itself survives a power cut only once the directory is synced.
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
      ::fsync(dirFd);
      ::close(dirFd);
    }
    return path;
  }
  SetError(error, "no free file name '" + std::string(stem) + "-<n>" + std::string(extension) +
                      "' in '" + dir.string() + "'");
  return std::nullopt;
}

}  // namespace engine
