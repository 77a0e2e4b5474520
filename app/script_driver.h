// The automation driver: reads a script of commands (tap, wait, type, drag, key, background,
// foreground, screenshot, dump, quit), checks all of it before anything runs, then plays it between
// the frames of any backend, turning taps and drags into synthetic pointer input that the UI
// hit-tests like a finger.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/headless/synthetic_input.h"

namespace engine {
class Backend;
class Engine;
}  // namespace engine

namespace app {

// The longest `wait` a script may ask for: an hour of game time (216,000 headless frames). A
// longer one would keep a run going for ever, so the script is refused before it starts.
inline constexpr double kMaxWaitSeconds = 3600.0;

// Where a tap or a drag begins.
struct ScriptTarget {
  enum class Kind { Path = 0, Text = 1, Point = 2 };
  Kind kind = Kind::Path;
  std::string text;          // the object path, or the label's text without tags
  int nth = 1;               // Text: which matching visible label, 1-based
  engine::Vec2 point{0, 0};  // Point: canvas units
};

struct ScriptCommand {
  enum class Kind {
    Tap = 0,
    Wait,
    Type,
    Drag,
    Key,
    Screenshot,
    Dump,
    Quit,
    Background,
    Foreground
  };
  Kind kind = Kind::Quit;
  int line = 0;           // 1-based line in the script
  std::string source;     // the line as written, for messages
  ScriptTarget target;    // Tap, Drag
  engine::Vec2 to{0, 0};  // Drag: canvas units
  double seconds = 0;     // Wait: game seconds; Drag: duration
  std::string text;       // Type: the text; Key: the name; Screenshot, Dump: the file
};

struct Script {
  std::string name;  // the file it came from, for messages
  std::vector<ScriptCommand> commands;
};

// Reads a whole script. On syntax errors returns nothing and sets `error` to one line per error,
// each naming the line number and the line.
std::optional<Script> ParseScript(std::string_view text, std::string_view name, std::string* error);
std::optional<Script> LoadScript(const std::filesystem::path& file, std::string* error);

// Checks what the chosen backend can do (a screenshot needs one that draws), before the run.
bool CheckScriptForBackend(const Script& script, const engine::Backend& backend,
                           std::string* error);

// Plays a script. The program calls Step before each frame it runs; Step carries out the
// commands that act between frames (dump, screenshot, quit), starts the next gesture or wait, and
// feeds the coming frame its share of synthetic input.
class ScriptDriver {
 public:
  enum class Status { Running = 0, Finished, Quit, Failed };

  ScriptDriver(Script script, engine::Engine& engine, engine::Backend& backend);

  Status Step(float frameSeconds);
  Status status() const { return status_; }
  // The failure, naming the line number and the line.
  const std::string& error() const { return error_; }

  // The command in progress after the last Step (the last one once the script has ended); null
  // for an empty script. The frame log names the script line each frame runs under.
  const ScriptCommand* current() const;

  // Where a tap on `target` would land now, or nothing with a reason (missing, hidden).
  std::optional<engine::Vec2> Resolve(const ScriptTarget& target, std::string* reason) const;

 private:
  bool Begin(const ScriptCommand& c);  // false on failure (error_ set)
  bool InProgress(const ScriptCommand& c);
  bool Fail(const ScriptCommand& c, const std::string& message);

  Script script_;
  engine::Engine& engine_;
  engine::Backend& backend_;
  engine::SyntheticInput synthetic_;
  std::size_t next_ = 0;  // index of the command to begin or in progress
  bool begun_ = false;    // commands[next_] has begun
  // A wait counts game time and, while the app is in the background, the frames' real time.
  double WaitClock() const;
  double waitStart_ = 0;      // the wait clock when the wait began
  double waitRealStart_ = 0;  // real time when the wait began
  Status status_ = Status::Running;
  std::string error_;
};

// Writes the UI dump of the engine's scene, pretty-printed, to `file`.
bool WriteDump(engine::Engine& engine, const std::filesystem::path& file, std::string* error);

}  // namespace app
