// The whole game screen in a test: a fresh engine (memory preferences, the clock fixed at noon on
// 23 December 2026, the build's assets) whose services start no outside program but list what
// they would have started, the static holders back at their start, the start-up initialisers and
// the real screen layout.
// Tests set preferences first (a returning player), then Start(), then drive it frame by frame.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/startup.h"
#include "finger.h"
#include "platform/core/context.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/prefs/prefs_store.h"
#include "platform/services/jsonl_analytics.h"
#include "platform/services/process_launcher.h"
#include "platform/services/services.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "screen/screen_layout.h"
#include "shell/language_contoller.h"
#include "shell/panel_controller.h"
#include "shell/settings.h"
#include "shop/interstitial.h"
#include "shop/rewarded_ads.h"
#include "test_engine.h"

namespace screen_test {

class ScreenFixture : public ::testing::Test {
 protected:
  ScreenFixture() = default;
  // The same screen over a save kept in `dataDir` (which must outlive the fixture).
  explicit ScreenFixture(const std::filesystem::path& dataDir)
      : eng{WithDataDir(Options(launcher), dataDir)} {}
  ~ScreenFixture() override { eng.scene().Clear(); }

  // Waves 1 and 2 and the first frame, as the program runs them.
  void Start() {
    app::RunInitialisers();
    app::RunLayoutWave(eng, screen::BuildScreen);
    Frame();
  }

  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) eng.Frame(1.0f / 60.0f);
  }
  // Runs frames for `seconds` of game time.
  void Run(double seconds) { Frame(static_cast<int>(seconds * 60.0 + 0.5)); }

  engine::PrefsStore& prefs() { return eng.prefs(); }
  engine::Object* Find(std::string_view path) { return eng.scene().Find(path); }
  bool Shown(std::string_view path) {
    engine::Object* o = Find(path);
    return o && o->activeInHierarchy();
  }
  PanelController& panels() { return *PanelController::instance; }

  // A finger on the word the player sees, as the automation's `tap text:` does.
  void TapText(std::string_view text, int nth = 1) {
    eng.ui().UpdateLayout();
    engine::Object* label = eng.ui().FindVisibleText(text, nth);
    ASSERT_NE(label, nullptr) << "no visible label \"" << text << "\"";
    testing_support::TapAt(eng, eng.ui().CanvasRect(*label).center());
  }

  const std::vector<engine::AnalyticsRecord>& events() {
    return services->localAnalytics()->records();
  }
  // The screen names of the screen views so far, in order.
  std::vector<std::string> ScreenViews() {
    std::vector<std::string> out;
    for (const auto& r : events()) {
      if (r.event == engine::JsonlAnalytics::kScreenViewEvent) out.push_back(r.screenName);
    }
    return out;
  }
  int EventCount(std::string_view name) {
    int n = 0;
    for (const auto& r : events()) n += r.event == name ? 1 : 0;
    return n;
  }

  static engine::EngineOptions WithDataDir(engine::EngineOptions o,
                                           const std::filesystem::path& dataDir) {
    o.dataDir = dataDir;
    return o;
  }
  static engine::EngineOptions Options(std::shared_ptr<engine::DryRunLauncher> l) {
    engine::EngineOptions o = testing_support::TestOptions();
    o.serviceLauncher = std::move(l);
    return o;
  }

  // What the services would have started (the browser for a link).
  std::shared_ptr<engine::DryRunLauncher> launcher = std::make_shared<engine::DryRunLauncher>();
  testing_support::FreshStaticState fresh;
  engine::Engine eng{Options(launcher)};
  engine::Services* services = &eng.services();
};

}  // namespace screen_test
