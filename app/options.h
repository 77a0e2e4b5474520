// The program's command line: what each option means, reading and checking it, the usage text, and
// where the data directory is when none is given.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/math.h"

namespace app {

enum class BackendChoice { Window = 0, Offscreen = 1, Headless = 2 };

struct Options {
  BackendChoice backend = BackendChoice::Window;
  std::filesystem::path dataDir;      // empty: DefaultDataDir()
  std::optional<std::uint64_t> seed;  // the random source's seed; drawn when absent
  std::optional<engine::LocalDateTime>
      now;                         // where the local clock starts; system time when absent
  std::filesystem::path script;    // automation script; empty: none
  std::filesystem::path frameLog;  // --frame-log: one line per frame; empty: none
  int windowWidth = 540;           // window pixels
  int windowHeight = 960;
  // --safe-area X,Y,W,H: the screen's safe area in window pixels, origin at the lower left.
  std::optional<engine::Rect> safeArea;
  std::string remoteConfig;          // remote configuration file path or http:// URL
  std::filesystem::path exportSave;  // --export-save FILE: write the progress there and exit
  std::filesystem::path importSave;  // --import-save FILE: replace the progress with it and exit
  // Set by --check-catalogue: the catalogue directory to check (empty: the build's asset dir).
  std::optional<std::filesystem::path> checkCatalogue;
  // Set by --odds ID: print the container's exact odds as JSON and exit.
  std::optional<std::string> odds;
  // Set by --simulate ID N: draw N strip cells of the container and print the counts as JSON.
  std::optional<std::string> simulate;
  std::uint64_t simulateDraws = 0;
  bool verbose = false;
  bool help = false;
};

// Exit codes of the program.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;  // a script error, a backend that cannot start, no display
inline constexpr int kExitUsage = 2;    // a bad command line, or --odds/--simulate of no container

// The most draws --simulate makes in one run.
inline constexpr std::uint64_t kMaxSimulatedDraws = 100000000;

// Reads the arguments after the program name. On a usage error returns nothing and sets `error` to
// a message that names the option.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string* error);

// The --help text: every option, what it does, the script commands and the exit codes.
std::string UsageText();

// $XDG_DATA_HOME/tarnhold-cases, else ~/.local/share/tarnhold-cases; nothing when neither
// variable gives an absolute directory. `getenv` is replaceable for tests.
std::optional<std::filesystem::path> DefaultDataDir(
    const std::function<const char*(const char*)>& getenv = nullptr);

}  // namespace app
