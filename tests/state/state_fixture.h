// Shared by the player-state tests: a temporary data directory, an engine over it (or over memory
// preferences) with the clock fixed, reading files back, and a tap on a widget through the UI.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/engine.h"
#include "platform/headless/synthetic_input.h"
#include "platform/ui/ui_system.h"
#include "test_engine.h"
#include "tests/common/temp_dir.h"

namespace state_test {

namespace fs = std::filesystem;

using testing_support::TempDir;

inline std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every file in a directory except the preferences database, its journal files and the outside
// services' own files.
inline std::vector<fs::path> OtherFiles(const fs::path& dir) {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(dir)) {
    // The preferences file and the outside services' own files are not the player's save.
    const std::string name = e.path().filename().string();
    if (name.rfind("prefs.sqlite", 0) == 0 || name.rfind("services.sqlite", 0) == 0 ||
        name == "analytics.jsonl") {
      continue;
    }
    out.push_back(e.path());
  }
  std::sort(out.begin(), out.end());
  return out;
}

// An engine whose preferences live in `dataDir` (memory when empty), clock at noon 23 Dec 2026.
inline std::unique_ptr<engine::Engine> MakeEngine(const fs::path& dataDir = {}) {
  engine::EngineOptions o = testing_support::TestOptions();
  o.dataDir = dataDir;
  return std::make_unique<engine::Engine>(o);
}

// Taps the centre of an object as a finger would: hit-testing decides what receives it.
inline void Tap(engine::Engine& eng, const engine::Object& target) {
  eng.Frame(1.0f / 60.0f);  // lays the tree out, so the rect is current
  engine::SyntheticInput input;
  input.Tap(eng.ui().CanvasRect(target).center());
  while (!input.idle()) {
    input.Apply(eng.input(), 1.0f / 60.0f);
    eng.Frame(1.0f / 60.0f);
  }
}

}  // namespace state_test
