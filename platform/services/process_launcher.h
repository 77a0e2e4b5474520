// ProcessLauncher: starts a helper program (the browser opener, the desktop notifier) from an
// argument vector, never through a shell, and does not wait for it. ExecLauncher is the real one;
// tests substitute a recording launcher so that nothing is ever opened on the test machine.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ProcessLauncher {
 public:
  virtual ~ProcessLauncher() = default;
  // Starts argv[0] (looked up in PATH) with the arguments argv[1...]. Returns false, with a
  // message in `error`, when it could not be started.
  virtual bool Launch(const std::vector<std::string>& argv, std::string* error = nullptr) = 0;
  // Whether a program of that name can be found and run.
  virtual bool Available(std::string_view program) const = 0;
};

// fork and execvp. The program is detached (double fork), so it leaves no zombie and may outlive
// the game; whether the exec itself succeeded is reported back through a close-on-exec pipe.
class ExecLauncher final : public ProcessLauncher {
 public:
  bool Launch(const std::vector<std::string>& argv, std::string* error = nullptr) override;
  bool Available(std::string_view program) const override;
};

// Starts nothing: logs each start it is asked for and keeps the list. For runs that must never open
// anything on the machine (automation, tests of the whole program).
class DryRunLauncher final : public ProcessLauncher {
 public:
  bool Launch(const std::vector<std::string>& argv, std::string* error = nullptr) override;
  bool Available(std::string_view program) const override;
  const std::vector<std::vector<std::string>>& launches() const { return launches_; }

 private:
  std::vector<std::vector<std::string>> launches_;
};

// The executable file `program` names: itself when it holds a '/', else the first match in PATH.
std::optional<std::filesystem::path> FindExecutable(std::string_view program);

}  // namespace engine
