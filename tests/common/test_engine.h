// A fresh engine for one test: in-memory preferences, the clock fixed at noon on 23 December 2026,
// seed 1, the build's asset directory unless a test gives another, and outside programs (browser,
// desktop notifications) only logged. Each test engine starts with the game's static holders at
// their start.
#pragma once

#include <filesystem>

#include "platform/core/static_state.h"
#include "platform/engine.h"
#include "platform/services/process_launcher.h"

namespace testing_support {

inline engine::EngineOptions TestOptions(std::filesystem::path assetDir = {}) {
  engine::EngineOptions o;
  o.assetDir = std::move(assetDir);
  o.now = engine::LocalDateTime{2026, 12, 23, 12, 0, 0, 0};
  o.seed = 1;
  // No test may start a browser or a desktop notification.
  o.serviceLauncher = std::make_shared<engine::DryRunLauncher>();
  return o;
}

// Resets the static holders where it is made: a member declared before the engine, so that the
// engine and everything the test builds on it start from nothing an earlier test left.
struct FreshStaticState {
  FreshStaticState() { engine::StaticState::ResetAll(); }
};

struct TestEngine {
  FreshStaticState fresh;
  engine::Engine eng{TestOptions()};
  void Frames(int n, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i) eng.Frame(dt);
  }
};

}  // namespace testing_support
