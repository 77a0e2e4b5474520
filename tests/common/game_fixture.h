// The game as the subsystem tests share it: a fresh engine with a small catalogue ready to
// install, the player's storage started as a test asks (the starting gift taken away, money set,
// the agreement accepted), the services with recording analytics and game services, and a mini
// screen: the canvas with its panel controller, hidden placeholder panels and a sound controller
// whose effects can be counted. A subsystem fixture derives from it, builds its real panels on the
// canvas and wires them to `panels`.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "catalogue_fixture.h"
#include "finger.h"
#include "platform/assets/audio_clip.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/engine.h"
#include "platform/services/services.h"
#include "shell/panel_controller.h"
#include "shell/sound_contoller.h"
#include "sound_probe.h"
#include "storage_entries.h"
#include "test_engine.h"

namespace testing_support {

// Analytics that keep every event and screen view, in order.
class RecordingAnalytics final : public engine::Analytics {
 public:
  void LogEvent(std::string_view name) override { events.emplace_back(name); }
  void LogScreenView(std::string_view screenName, std::string_view) override {
    screens.emplace_back(screenName);
  }
  std::vector<std::string> events;
  std::vector<std::string> screens;
};

// Game services that are signed in and keep every reported score.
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

// How a test's player starts.
struct PlayerStart {
  bool emptyInventory = true;  // the starting gift taken away
  std::optional<float> gold;   // the starting gold unless set
  std::optional<float> coins;  // the starting coins unless set
  bool agreed = true;          // the agreement accepted on an earlier run
};

class GameFixture : public ::testing::Test {
 protected:
  explicit GameFixture(CatalogueData data = SmallCatalogue()) : catalogueData_(std::move(data)) {}
  ~GameFixture() override;

  // The catalogue's asset files, written from the fixture's data when first asked for.
  CatalogueFixture& catalogue();
  // Replaces the fixture's catalogue data; before the catalogue is first asked for.
  void UseCatalogue(CatalogueData data);

  // Installs the catalogue, then starts the player's storage as `start` says.
  void StartPlayer(const PlayerStart& start = {});

  // Builds the services over this engine and catalogue with recording analytics and game
  // services, and makes them the current context's until the fixture goes. `network`, when
  // given, stands in for the local ad network.
  void InstallServices(const engine::ServiceSettings& settings = {},
                       std::unique_ptr<engine::AdNetwork> network = nullptr);

  // ---- the mini screen (call inside a build scope)
  // The full-screen "Canvas".
  engine::Object* AddCanvas();
  // The panel controller on the canvas; the fixture wires its panels.
  PanelController* AddPanelController();
  // A full-screen panel of the canvas that stands in for a panel the test does not build.
  engine::Object* Placeholder(const char* name, bool active = false);
  // The sound controller with `effectSources` countable pool sources and no clips.
  SoundContoller* AddSound(int effectSources);

  // ---- frames
  void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) eng.Frame(FINGER_FRAME);
  }
  void RunFor(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }

  // ---- storage
  static void SetGold(float gold) { Storage::AddMoney(gold - Storage::Gold()); }
  static void SetCoins(float coins) { Storage::AddCoins(coins - Storage::Coins()); }
  static int CountEntries(ItemType type, const std::string& id) {
    return testing_support::CountEntries(type, id);
  }
  static bool HasEntry(int storageId) { return testing_support::HasEntry(storageId); }
  // The day's or the season's counter of advert actions.
  int AdCounters(bool season) const;

  // ---- fingers
  void TapAt(engine::Vec2 p) { testing_support::TapAt(eng, p); }
  void Tap(const engine::Object& o) { testing_support::TapCentre(eng, o); }
  void Tap(const engine::Component& c) { Tap(c.gameObject()); }

  // ---- sounds
  void ForgetSounds() { testing_support::ForgetSounds(*sound); }
  int Plays(const std::shared_ptr<engine::AudioClip>& clip) const {
    return testing_support::Plays(*sound, clip);
  }

  TestEngine env;
  engine::Engine& eng = env.eng;
  std::unique_ptr<engine::Services> services;
  RecordingAnalytics* analytics = nullptr;  // once the services are installed
  RecordingGameServices* games = nullptr;   // once the services are installed
  std::shared_ptr<engine::AudioClip> clickClip = std::make_shared<engine::AudioClip>();
  std::shared_ptr<engine::AudioClip> coinsClip = std::make_shared<engine::AudioClip>();
  engine::Object* canvas = nullptr;
  PanelController* panels = nullptr;
  SoundContoller* sound = nullptr;

 private:
  CatalogueData catalogueData_;
  std::unique_ptr<CatalogueFixture> catalogue_;
  bool servicesInstalled_ = false;
  engine::Services* previousServices_ = nullptr;
};

}  // namespace testing_support
