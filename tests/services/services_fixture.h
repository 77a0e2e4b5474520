// Shared pieces of the services tests: a temporary data directory, a launcher and a notifier that
// only record what they are asked to do, and an engine with a screen root on which the services
// are built fresh for each test.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/object.h"
#include "platform/engine.h"
#include "platform/services/notifications.h"
#include "platform/services/process_launcher.h"
#include "platform/services/service_loop.h"
#include "platform/services/services.h"
#include "test_engine.h"
#include "tests/common/temp_dir.h"

namespace services_test {

namespace fs = std::filesystem;

using testing_support::TempDir;

// Records every start instead of starting anything.
class RecordingLauncher final : public engine::ProcessLauncher {
 public:
  bool Launch(const std::vector<std::string>& argv, std::string* error) override {
    launches.push_back(argv);
    if (!succeed && error) *error = "refused by the test";
    return succeed;
  }
  bool Available(std::string_view program) const override {
    for (const std::string& p : available) {
      if (p == program) return true;
    }
    return false;
  }
  std::vector<std::vector<std::string>> launches;
  std::vector<std::string> available{"xdg-open", "notify-send"};
  bool succeed = true;
};

class RecordingNotifier final : public engine::Notifier {
 public:
  struct Shown {
    engine::ScheduledNotification notification;
    bool hadChannel = false;
  };
  void Show(const engine::ScheduledNotification& n,
            const engine::NotificationChannel* channel) override {
    shown.push_back({n, channel != nullptr});
  }
  std::vector<Shown> shown;
};

// An engine (manual clock at noon on 23 December 2026, seed 1) with the screen root "Canvas".
class EngineFixture : public ::testing::Test {
 protected:
  EngineFixture() {
    canvas = engine::Object::CreateUI("Canvas");
    canvas->rectTransform()->Stretch();
  }

  // Frames of `dt` real seconds.
  void Frames(int n, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i) eng.Frame(dt);
  }
  // Runs frames of 1/60 s for `seconds` of real time.
  void RunFor(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.5)); }
  // Runs frames (and lets real time pass for worker threads) until `done` holds; false if it never
  // does within a few seconds.
  bool RunUntil(const std::function<bool()>& done) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > limit) return false;
      eng.Frame(1.0f / 60.0f);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }

  engine::ServicesEnvironment Environment() {
    engine::ServicesEnvironment e;
    e.scene = &eng.scene();
    e.clock = &eng.clock();
    e.random = &eng.random();
    e.assets = &eng.assets();
    return e;
  }
  // The whole set of services, with the recording launcher.
  std::unique_ptr<engine::Services> MakeServices(engine::ServicesOptions o = {}) {
    o.launcher = launcher;
    return std::make_unique<engine::Services>(Environment(), std::move(o));
  }

  testing_support::TestEngine env;
  engine::Engine& eng = env.eng;
  engine::Object* canvas = nullptr;
  std::shared_ptr<RecordingLauncher> launcher = std::make_shared<RecordingLauncher>();
};

}  // namespace services_test
