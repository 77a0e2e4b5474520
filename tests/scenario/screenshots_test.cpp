// Screenshots of the opening loop drawn by the window backend without a display: the shop under
// the agreement and the daily rewards through the program with a script (--offscreen), then the
// spinning strip and the win panel on the real screen driven in-process. Each picture is kept in
// <build>/screenshots for a person to look at, and its pixels are checked where the player would
// look: the accent of the accept button, the highlighted day, cells moving on the strip, the prize.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/program.h"
#include "app/startup.h"
#include "opening/case_open_controller.h"
#include "platform/assets/picture.h"
#include "platform/backend.h"
#include "platform/engine.h"
#include "platform/prefs/prefs_store.h"
#include "platform/services/services.h"
#include "platform/ui/ui_system.h"
#include "screen/screen_layout.h"
#include "shell/language_contoller.h"
#include "shell/panel_controller.h"
#include "shell/settings.h"
#include "shop/interstitial.h"
#include "shop/rewarded_ads.h"
#include "state/pref_keys.h"
#include "state/storage.h"
#include "tests/common/gl_driver_kept_loaded.h"
#include "tests/common/screenshot.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 540;
constexpr int kHeight = 960;

fs::path ShotDir() {
  const fs::path dir = fs::path(TC_BINARY_DIR) / "screenshots";
  fs::create_directories(dir);
  return dir;
}

using Shot = testing_support::Screenshot;
using testing_support::Accent;
using testing_support::Dark;

std::optional<Shot> ReadShot(const fs::path& file) {
  return testing_support::ReadScreenshot(file, kWidth, kHeight);
}

// The share of a canvas rect's pixels that two screenshots show alike (within rounding).
double SameShare(const Shot& a, const Shot& b, engine::Rect r) {
  int same = 0;
  int all = 0;
  for (float y = r.y; y < r.yMax(); y += 2.0f) {
    for (float x = r.x; x < r.xMax(); x += 2.0f) {
      const Shot::Rgb p = a.At(x, y);
      const Shot::Rgb q = b.At(x, y);
      same += std::abs(p.r - q.r) <= 2 && std::abs(p.g - q.g) <= 2 && std::abs(p.b - q.b) <= 2;
      ++all;
    }
  }
  return all ? static_cast<double>(same) / all : 0.0;
}

fs::path FreshDir(const char* what) {
  const fs::path dir =
      fs::temp_directory_path() / ("tc-shots-" + std::to_string(::getpid()) + "-" + what);
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

TEST(Screenshots, ScriptedFirstRunShowsTheAgreementThenTheDailyRewards) {
  const fs::path dir = FreshDir("script");
  const fs::path agreement = ShotDir() / "shop_with_agreement.png";
  const fs::path daily = ShotDir() / "daily_rewards.png";
  fs::remove(agreement);
  fs::remove(daily);
  std::ofstream(dir / "script.txt")
      << "wait 0.3\nscreenshot " << agreement.string() << "\ntap text:Accept\nwait 0.3\nscreenshot "
      << daily.string() << "\n";
  app::Options o;
  o.backend = app::BackendChoice::Offscreen;
  o.dataDir = dir / "data";
  o.seed = 5;
  o.now = engine::LocalDateTime{2026, 12, 23, 12, 0, 0, 0};
  o.script = dir / "script.txt";
  o.windowWidth = kWidth;
  o.windowHeight = kHeight;
  app::ProgramHooks hooks;
  hooks.makeWindowBackend = [](const engine::WindowOptions& w) {
    return engine::MakeWindowBackend(w);
  };
  std::ostringstream out;
  std::ostringstream err;
  ASSERT_EQ(app::RunProgram(o, hooks, out, err), app::kExitOk) << err.str();

  std::optional<Shot> a = ReadShot(agreement);
  ASSERT_TRUE(a);
  // The accept button in the accent colour in the lower part of the dialog; the shade around the
  // dialog keeps the shop's tiles dim (unshaded, their pictures are far brighter).
  EXPECT_GT(a->Share({300, 600, 480, 60}, Accent), 0.6);
  EXPECT_GT(a->Share({0, 0, 1080, 260},
                     [](const Shot::Rgb& c) { return c.r < 110 && c.g < 110 && c.b < 110; }),
            0.99);
  // Body text: light pixels on the card.
  EXPECT_GT(a->Share({140, 1000, 800, 240}, [](const Shot::Rgb& c) { return c.r > 180; }), 0.03);

  std::optional<Shot> d = ReadShot(daily);
  ASSERT_TRUE(d);
  // Day 1's tile carries the orange rim of the current day; day 2's does not.
  const auto rim = [&](float left) { return d->Share({left, 1250, 20, 200}, Accent); };
  EXPECT_GT(rim(70), 0.15);
  EXPECT_LT(rim(384), 0.02);
  fs::remove_all(dir);
}

// The real screen under the window backend, driven from the test.
class LiveScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = FreshDir("live");
    engine::EngineOptions eo;
    eo.dataDir = dir_;
    eo.seed = 11;
    eo.now = engine::LocalDateTime{2026, 12, 23, 12, 0, 0, 0};
    eng_ = std::make_unique<engine::Engine>(eo);
    engine::WindowOptions w;
    w.width = kWidth;
    w.height = kHeight;
    w.offscreen = true;
    backend_ = engine::MakeWindowBackend(w);
    ASSERT_TRUE(backend_);
    std::string error;
    ASSERT_TRUE(backend_->Start(*eng_, &error)) << error;
    // A returning player: straight to the inventory.
    eng_->prefs().setInt(PanelController::AGREE, 1);
    eng_->prefs().setString(PrefKeys::NICKNAME, "");
    app::RunInitialisers();
    app::RunLayoutWave(*eng_, screen::BuildScreen);
    Frames(2, true);
  }
  void TearDown() override {
    if (backend_) backend_->Stop();
    backend_.reset();
    eng_.reset();
    fs::remove_all(dir_);
  }
  // Runs frames; only the last is drawn when `draw` (drawing every frame of a long spin with the
  // software renderer would take minutes).
  void Frames(int n, bool draw = false) {
    for (int i = 0; i < n; ++i) {
      backend_->Pump(eng_->input());
      eng_->Frame(backend_->NextFrameSeconds());
      if (draw && i == n - 1) backend_->Present(eng_->scene());
    }
  }
  std::optional<Shot> Take(const char* name) {
    const fs::path file = ShotDir() / name;
    std::string error;
    if (!backend_->Screenshot(file, &error)) {
      ADD_FAILURE() << error;
      return std::nullopt;
    }
    return ReadShot(file);
  }
  bool Shown(const char* path) const {
    engine::Object* o = eng_->scene().Find(path);
    return o && o->activeInHierarchy();
  }

  fs::path dir_;
  std::unique_ptr<engine::Engine> eng_;
  std::unique_ptr<engine::Backend> backend_;
};

TEST_F(LiveScreen, TheStripSpinsAndThePrizeIsPresented) {
  Storage::AddItem(ItemType::Case, "ember_case");
  const int entry = Storage::GetStorage().storageItems.back().storageId;
  PanelController::instance->OpenCasePanel(SimulatorType::Case, "ember_case", {entry});
  Frames(3, true);
  auto* opening = eng_->scene().Find("Canvas/OpenCasePanel");
  ASSERT_NE(opening, nullptr);
  auto* controller = opening->GetComponentInChildren<CaseOpenController>();
  ASSERT_NE(controller, nullptr);
  ASSERT_TRUE(controller->_openCaseButton);
  controller->_openCaseButton->Press();

  Frames(60);
  const float x1 = controller->_casePanel->transform().position().x;
  Frames(6, true);
  const float x2 = controller->_casePanel->transform().position().x;
  EXPECT_LT(x2, x1 - 10.0f) << "the strip slides to the left";
  std::optional<Shot> spin = Take("spinning_strip.png");
  ASSERT_TRUE(spin);
  // Cells across the middle of the screen: pictures and rarity colours, not an empty backdrop.
  const engine::Object* marker = controller->_center.get();
  ASSERT_NE(marker, nullptr);
  const engine::Rect band = eng_->ui().CanvasRect(*marker);
  EXPECT_GT(spin->Share({40, band.center().y - 120, 1000, 240},
                        [](const Shot::Rgb& c) { return c.r + c.g + c.b > 240; }),
            0.1);

  // The spin lasts at most ten seconds.
  for (int i = 0; i < 12 * 60 && !Shown("Canvas/WinPanel"); ++i) Frames(1);
  ASSERT_TRUE(Shown("Canvas/WinPanel"));
  Frames(30, true);
  EXPECT_FALSE(Shown("Canvas/OpenCasePanel"));
  EXPECT_EQ(PanelController::instance->_currentPanel.get(), eng_->scene().Find("Canvas/WinPanel"));
  std::optional<Shot> win = Take("win_panel.png");
  ASSERT_TRUE(win);
  // The prize stands out from the dark background in the middle of the screen.
  EXPECT_GT(win->Share({140, 700, 800, 600}, [](const Shot::Rgb& c) { return !Dark(c); }), 0.2);

  // The model's viewport adds the model and nothing else: beside it the rarity card shows just as
  // it does with the viewport switched off (its camera clears depth, not colour).
  engine::Object* container = eng_->scene().Find("Canvas/WinPanel/ModelScene/Container");
  ASSERT_NE(container, nullptr);
  ASSERT_GT(container->childCount(), 0) << "the prize is shown as a model";
  engine::Object* card = eng_->scene().Find("Canvas/WinPanel/Card");
  engine::Object* view = eng_->scene().Find("Canvas/WinPanel/Card/ModelView");
  ASSERT_NE(card, nullptr);
  ASSERT_NE(view, nullptr);
  const engine::Rect r = eng_->ui().CanvasRect(*card);
  // Three corners of the card; the fourth carries the rotate hint.
  const engine::Rect corners[] = {{r.x + 16, r.y + 16, 100, 100},
                                  {r.xMax() - 116, r.yMax() - 116, 100, 100},
                                  {r.x + 16, r.yMax() - 116, 100, 100}};
  view->SetActive(false);
  Frames(2, true);
  std::optional<Shot> bare = Take("win_panel_without_model.png");
  ASSERT_TRUE(bare);
  for (const engine::Rect& corner : corners) {
    EXPECT_GT(SameShare(*win, *bare, corner), 0.99) << "corner at " << corner.x << "," << corner.y;
  }
  view->SetActive(true);
}

}  // namespace
