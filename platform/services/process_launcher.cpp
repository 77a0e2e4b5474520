// ExecLauncher: double fork, execvp in the grandchild, exec failures reported through a pipe.
#include "platform/services/process_launcher.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/core/log.h"

namespace engine {
namespace {

// Finds helper programs and starts them detached from the game. Launch forks a short-lived child,
// which forks the grandchild that becomes the program. The parent reaps the first child, then
// reads the pipe: an errno means a step failed, end of file means the exec went through. The
// dry-run launcher only logs and records what it was asked to start.
void SetError(std::string* error, std::string message) {
  if (error) *error = std::move(message);
}

bool IsExecutableFile(const std::filesystem::path& p) {
  // The error_code overload turns a missing path into false instead of an exception. Directories
  // can carry the execute bit too, hence the regular-file test.
  std::error_code ec;
  return std::filesystem::is_regular_file(p, ec) && ::access(p.c_str(), X_OK) == 0;
}

}  // namespace

std::optional<std::filesystem::path> FindExecutable(std::string_view program) {
  if (program.empty()) return std::nullopt;
  if (program.find('/') != std::string_view::npos) {
    std::filesystem::path p{std::string(program)};
    if (IsExecutableFile(p)) return p;
    return std::nullopt;
  }
  const char* path = std::getenv("PATH");
  std::string_view dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
  while (true) {
    const std::size_t colon = dirs.find(':');
    // Without a colon left, substr takes the rest. "/a:/b" gives "/a", then "/b", and the loop
    // ends after testing that last entry.
    std::string_view dir = dirs.substr(0, colon);
    // An empty entry, as in "/a::/b", means the current directory.
    std::filesystem::path candidate =
        std::filesystem::path(dir.empty() ? std::string(".") : std::string(dir)) /
        std::string(program);
    if (IsExecutableFile(candidate)) return candidate;
    if (colon == std::string_view::npos) break;
    dirs.remove_prefix(colon + 1);
  }
  return std::nullopt;
}

bool ExecLauncher::Available(std::string_view program) const {
  return FindExecutable(program).has_value();
}

bool ExecLauncher::Launch(const std::vector<std::string>& argv, std::string* error) {
  if (argv.empty() || argv[0].empty()) {
    SetError(error, "no program to start");
    return false;
  }
  // Everything the children need is prepared before forking: after fork only async-signal-safe
  // calls are made.
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  // The pointers refer to the caller's strings, which outlive the call; execvp does not modify
  // them.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    SetError(error, std::string("cannot start ") + argv[0] + ": " + std::strerror(errno));
    return false;
  }
  const pid_t child = ::fork();
  if (child < 0) {
    // Saved first, because close may overwrite errno.
    const int e = errno;
    ::close(fds[0]);
    ::close(fds[1]);
    SetError(error, std::string("cannot start ") + argv[0] + ": " + std::strerror(e));
    return false;
  }
  if (child == 0) {
    ::close(fds[0]);
    ::setsid();
    const pid_t grandchild = ::fork();
    if (grandchild < 0) {
      const int e = errno;
      (void)!::write(fds[1], &e, sizeof e);
      ::_exit(1);
    }
    // _exit skips the exit handlers and stdio buffers copied from the game, which must not run or
    // be flushed twice.
    if (grandchild > 0) ::_exit(0);
    const int devnull = ::open("/dev/null", O_RDONLY);
    if (devnull >= 0) {
      ::dup2(devnull, STDIN_FILENO);
      // If descriptor 0 was closed, open returns 0 itself, and closing it would undo the
      // redirection.
      if (devnull != STDIN_FILENO) ::close(devnull);
    }
    ::execvp(args[0], args.data());
    const int e = errno;
    (void)!::write(fds[1], &e, sizeof e);
    ::_exit(127);
  }
  ::close(fds[1]);
  // The parent's write end had to be closed first, or the read below would never reach end of
  // file.
  int status = 0;
  // This wait is short, since the first child exits right after its own fork.
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // The pipe closes without data once execvp has succeeded (close-on-exec).
  int childErrno = 0;
  ssize_t n = 0;
  do {
    n = ::read(fds[0], &childErrno, sizeof childErrno);
  } while (n < 0 && errno == EINTR);
  ::close(fds[0]);
  // A missing program, for example, sends ENOENT here.
  if (n > 0) {
    SetError(error, std::string("cannot start ") + argv[0] + ": " + std::strerror(childErrno));
    return false;
  }
  return true;
}

bool DryRunLauncher::Launch(const std::vector<std::string>& argv, std::string* error) {
  if (argv.empty() || argv[0].empty()) {
    SetError(error, "no program to start");
    return false;
  }
  std::string line = "not started (dry run):";
  for (const std::string& a : argv) line += " \"" + a + "\"";
  LogInfo(line);
  launches_.push_back(argv);
  return true;
}

bool DryRunLauncher::Available(std::string_view program) const {
  return !program.empty();
}

}  // namespace engine
