// The program's start in a browser (web build only).
#pragma once

#include <string>
#include <vector>

#include "app/program.h"

namespace app {

// Starts the run and hands its frames to the browser's main loop; returns at once (the exit code
// of a run that ends before its first frame, else 0). The page learns the final exit code.
int StartInBrowser(const std::vector<std::string>& args, const ProgramHooks& hooks);

}  // namespace app
