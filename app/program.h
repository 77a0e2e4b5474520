// One run of the program: the catalogue check, or the choice of backend, the engine, the three
// start-up waves and the frame loop with the automation driver. main() only hands its arguments
// over; tests run the same code with fixture layouts.
#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/frame_log.h"
#include "app/frame_loop.h"
#include "app/options.h"
#include "app/script_driver.h"
#include "app/startup.h"
#include "platform/backend.h"
#include "platform/engine.h"
#include "platform/prefs/data_dir_lock.h"

namespace app {

struct ProgramHooks {
  // Wave 2; the game's BuildLayout when empty.
  LayoutBuilder buildLayout;
  // The window backend, when this build has one (main() passes engine::MakeWindowBackend if SDL
  // was found); empty means windowed and offscreen runs are not available.
  std::function<std::unique_ptr<engine::Backend>(const engine::WindowOptions&)> makeWindowBackend;
};

// Frames a headless run without a script runs after start-up before it exits (one second).
inline constexpr int kHeadlessFramesWithoutScript = 60;

// A started run: the data directory's lock, the frame log, the backend, the engine, the driver and
// the frame loop, from the options up to the first frame, kept together so that a loop the program
// does not own (the browser's) can step it. Destroyed in the reverse order: loop, driver, engine,
// backend, frame log, and the lock last.
class ProgramRun {
 public:
  FrameLoop& loop() { return *loop_; }
  engine::Engine& engine() { return *engine_; }
  engine::Backend& backend() { return *backend_; }
  ScriptDriver* driver() { return driver_ ? &*driver_ : nullptr; }

 private:
  friend std::unique_ptr<ProgramRun> StartProgram(const Options&, const ProgramHooks&,
                                                  std::ostream&, std::ostream&, int*);
  ProgramRun() = default;
  std::unique_ptr<engine::DataDirLock> lock_;
  FrameLog frameLog_;
  std::unique_ptr<engine::Backend> backend_;
  std::unique_ptr<engine::Engine> engine_;
  std::optional<ScriptDriver> driver_;
  std::optional<FrameLoop> loop_;
};

// Everything of a run up to its first frame. Null when the run ends before any frame (the help
// text, the catalogue check, a bad script, a backend that cannot start), with the exit code in
// `*exitCode`.
std::unique_ptr<ProgramRun> StartProgram(const Options& options, const ProgramHooks& hooks,
                                         std::ostream& out, std::ostream& err, int* exitCode);

// Runs the program with parsed options; returns the exit code. Messages for the user go to `err`
// (usage and the catalogue report to `out`).
int RunProgram(const Options& options, const ProgramHooks& hooks, std::ostream& out,
               std::ostream& err);
int RunProgram(const Options& options, const ProgramHooks& hooks = {});

// Parses the arguments (without the program name) and runs.
int Main(const std::vector<std::string>& args, const ProgramHooks& hooks, std::ostream& out,
         std::ostream& err);

}  // namespace app
