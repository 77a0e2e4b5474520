// One run of the program: the catalogue check, or the choice of backend, the engine, the three
// start-up waves and the frame loop with the automation driver. main() only hands its arguments
// over; tests run the same code with fixture layouts.
#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/startup.h"
#include "platform/backend.h"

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

// Runs the program with parsed options; returns the exit code. Messages for the user go to `err`
// (usage and the catalogue report to `out`).
int RunProgram(const Options& options, const ProgramHooks& hooks, std::ostream& out,
               std::ostream& err);
int RunProgram(const Options& options, const ProgramHooks& hooks = {});

// Parses the arguments (without the program name) and runs.
int Main(const std::vector<std::string>& args, const ProgramHooks& hooks, std::ostream& out,
         std::ostream& err);

}  // namespace app
