// Shared by the opening tests: a fresh engine with the fixture catalogue installed, the player's
// storage started empty, recording analytics and game services, a sound controller whose strip
// tick can be counted, and the real opening screen and win panel wired to a panel controller on
// the screen root, as the shell wires them.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "catalogue_fixture.h"
#include "opening/case_item.h"
#include "opening/case_open_controller.h"
#include "opening/opening_layout.h"
#include "opening/win_panel_controller.h"
#include "platform/assets/audio_clip.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/prefs/prefs_store.h"
#include "platform/services/services.h"
#include "shell/language_contoller.h"
#include "shell/panel_controller.h"
#include "shell/sound_contoller.h"
#include "sound_probe.h"
#include "state/storage.h"
#include "storage_entries.h"
#include "test_engine.h"

namespace opening_test {

class RecordingAnalytics final : public engine::Analytics {
 public:
  void LogEvent(std::string_view name) override { events.emplace_back(name); }
  void LogScreenView(std::string_view screenName, std::string_view) override {
    screens.emplace_back(screenName);
  }
  std::vector<std::string> events;
  std::vector<std::string> screens;
};

class RecordingGameServices final : public engine::GameServices {
 public:
  struct Report {
    std::string board;
    long long score = 0;
    bool operator==(const Report&) const = default;
  };
  void Activate() override {}
  bool active() const override { return true; }
  void Authenticate(std::function<void(engine::SignInStatus)> done) override {
    if (done) done(engine::SignInStatus::Success);
  }
  bool IsAuthenticated() const override { return true; }
  void ReportScore(std::string_view board, long long score,
                   std::function<void(bool)> done) override {
    reports.push_back({std::string(board), score});
    if (done) done(true);
  }
  void ShowLeaderboardUI() override {}
  std::vector<Report> reports;
};

inline constexpr const char* OPENINGS_BOARD = "board_openings";
inline constexpr const char* WINNINGS_BOARD = "board_winnings";

class OpeningFixture : public ::testing::Test {
 protected:
  explicit OpeningFixture(
      const testing_support::CatalogueData& data = testing_support::SmallCatalogue())
      : catalogue(data) {
    catalogue.Install();
    LanguageContoller::Reset();
    PanelController::Reset();
    Storage::Init();
    eng.prefs().setInt("Agreement", 1);
    InstallServices();
    BuildLayout();
    Frames(1);  // first frame: the panel controller publishes itself
  }
  ~OpeningFixture() override {
    eng.scene().Clear();
    engine::Ctx().services = previousServices_;
    PanelController::Reset();
  }

  void InstallServices() {
    engine::ServicesEnvironment env;
    env.scene = &eng.scene();
    env.clock = &eng.clock();
    env.random = &eng.random();
    env.assets = &catalogue.assets();
    engine::ServicesOptions options;
    engine::ServiceSettings settings;
    settings.leaderboards = {OPENINGS_BOARD, WINNINGS_BOARD};
    options.settings = settings;
    services = std::make_unique<engine::Services>(env, std::move(options));
    auto a = std::make_unique<RecordingAnalytics>();
    analytics = a.get();
    services->SetAnalytics(std::move(a));
    auto g = std::make_unique<RecordingGameServices>();
    games = g.get();
    services->SetGameServices(std::move(g));
    previousServices_ = engine::Ctx().services;
    engine::Ctx().services = services.get();
  }

  void BuildLayout() {
    engine::BuildScope scope(eng.scene());
    canvas = engine::Object::CreateUI("Canvas");
    canvas->rectTransform()->Stretch();
    inventoryPanel = engine::Object::CreateUI("InventoryPanel", canvas);
    inventoryPanel->rectTransform()->Stretch();
    casePanel = OpeningLayout::BuildCaseOpenPanel(canvas);
    winPanel = OpeningLayout::BuildWinPanel(canvas);
    opener = casePanel->GetComponent<CaseOpenController>();
    win = winPanel->GetComponent<WinPanelController>();
    panels = canvas->AddComponent<PanelController>();
    panels->_inventoryPanel = inventoryPanel;
    panels->_openCasePanel = casePanel;
    panels->_caseController = opener;
    panels->_winPanel = winPanel;
    panels->_winController = win;

    // A sound controller with a pool large enough that no tick of one spin reuses a source, and
    // a clip of its own for the strip tick, so ticks can be counted.
    sound = testing_support::BuildSoundProbe(256);
    sound->_scroll = tickClip;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) eng.Frame(1.0f / 60.0f);
  }

  // Adds `count` entries of one kind and returns their storage ids.
  std::vector<int> AddEntries(ItemType type, const std::string& id, int count = 1) {
    std::vector<int> ids;
    for (int i = 0; i < count; ++i) ids.push_back(testing_support::AddEntry(type, id));
    return ids;
  }

  bool HasEntry(int storageId) const { return testing_support::HasEntry(storageId); }
  int CountEntries(ItemType type, const std::string& id) const {
    return testing_support::CountEntries(type, id);
  }

  // Forgets which sources played what, so the next ticks can be counted.
  void ResetTicks() { testing_support::ForgetSounds(*sound); }
  int Ticks() const { return testing_support::Plays(*sound, tickClip); }

  // Presses the open button and runs frames until the prize is presented (at most 11 s of spin
  // and the highlight after it).
  void SpinToEnd() {
    opener->_openCaseButton->Press();
    for (int i = 0; i < 11 * 60 && opener->_isOpening; ++i) Frames(1);
    AwaitPresentation();
  }
  // Runs frames while the prize cell is highlighted (at most 2 s).
  void AwaitPresentation() {
    for (int i = 0; i < 2 * 60 && opener->isHighlighting(); ++i) Frames(1);
  }

  float StripX() const { return opener->_casePanel->transform().position().x; }
  float MarkerX() const { return opener->_center->transform().position().x; }
  // The cell whose slot (its rect plus half the gap on each side) holds the marker's centre.
  int CellUnderMarker() const {
    const float m = MarkerX();
    for (const auto& cell : opener->_caseItems) {
      const float c = cell->transform().position().x;
      if (std::abs(c - m) <= OpeningLayout::CELL_PITCH * 0.5f) return cell->id;
    }
    return -1;
  }

  testing_support::TestEngine env;
  engine::Engine& eng = env.eng;
  testing_support::CatalogueFixture catalogue;
  std::unique_ptr<engine::Services> services;
  RecordingAnalytics* analytics = nullptr;
  RecordingGameServices* games = nullptr;
  std::shared_ptr<engine::AudioClip> tickClip = std::make_shared<engine::AudioClip>();
  engine::Object* canvas = nullptr;
  engine::Object* inventoryPanel = nullptr;
  engine::Object* casePanel = nullptr;
  engine::Object* winPanel = nullptr;
  CaseOpenController* opener = nullptr;
  WinPanelController* win = nullptr;
  PanelController* panels = nullptr;
  SoundContoller* sound = nullptr;

 private:
  engine::Services* previousServices_ = nullptr;
};

}  // namespace opening_test
