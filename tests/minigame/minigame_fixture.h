// Shared by the minigame tests: a fresh engine whose random source is a seeded one that records
// every draw, the player's storage, the real game panel built from the build's layout data beside
// a second tab panel, both switched by a panel controller, and a sound controller whose shot can
// be counted; the fire button is tapped where a finger would tap it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "finger.h"
#include "game_fixture.h"
#include "minigame/clicker_minigame_controller.h"
#include "minigame/minigame_layout.h"
#include "minigame/pose_animator.h"
#include "platform/assets/audio_clip.h"
#include "platform/core/context.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/prefs/prefs_store.h"
#include "shell/language_contoller.h"
#include "shell/layout_kit.h"
#include "shell/panel_controller.h"
#include "shell/sound_contoller.h"
#include "sound_probe.h"
#include "state/storage.h"
#include "test_engine.h"

namespace minigame_test {

inline constexpr float FRAME = 1.0f / 60.0f;

// A seeded source that keeps every draw it hands out.
class RecordingRandom final : public engine::Random {
 public:
  struct IntDraw {
    int min = 0;
    int max = 0;
    int value = 0;
  };
  struct FloatDraw {
    float min = 0.0f;
    float max = 0.0f;
    float value = 0.0f;
  };

  explicit RecordingRandom(std::uint64_t seed) : inner_(seed) {}
  int Range(int minInclusive, int maxExclusive) override {
    const int v = inner_.Range(minInclusive, maxExclusive);
    ints.push_back({minInclusive, maxExclusive, v});
    return v;
  }
  float Range(float minInclusive, float maxInclusive) override {
    const float v = inner_.Range(minInclusive, maxInclusive);
    floats.push_back({minInclusive, maxInclusive, v});
    return v;
  }

  std::vector<IntDraw> ints;
  std::vector<FloatDraw> floats;

 private:
  engine::SeededRandom inner_;
};

class MinigameFixture : public testing_support::GameFixture {
 protected:
  // No catalogue is installed: the minigame needs none.
  MinigameFixture() {
    previousRandom_ = engine::Ctx().random;
    engine::Ctx().random = &random;
    Storage::Init();
    eng.prefs().setInt("Agreement", 1);
    BuildLayout();
    Frames(1);  // first frame: the panel controller publishes itself
  }
  ~MinigameFixture() override {
    eng.scene().Clear();
    engine::Ctx().random = previousRandom_;
  }

  void BuildLayout() {
    engine::BuildScope scope(eng.scene());
    AddCanvas();
    engine::Object* inventory = Placeholder("InventoryPanel", true);
    gamePanel = LayoutKit::ScreenPanel("GamePanel", canvas, {"Game", "Игра", "Гра"}, true);
    MinigameLayout::BuildGamePanel(gamePanel);
    gamePanel->SetActive(false);
    engine::Object* settings = LayoutKit::ScreenPanel(
        "SettingsPanel", canvas, {"Settings", "Настройки", "Налаштування"}, true);
    settings->SetActive(false);
    game = gamePanel->GetComponent<ClickerMinigameController>();

    AddPanelController();
    panels->_inventoryPanel = inventory;
    panels->_gamePanel = gamePanel;
    panels->_settingsPanel = settings;

    AddSound(4)->_awm = shotClip;
  }

  double Now() { return eng.scene().time.time; }
  // Runs frames until `condition` holds and returns the game seconds that took; a negative
  // number when it did not hold within `limit` seconds.
  double SecondsUntil(const std::function<bool()>& condition, double limit = 5.0) {
    const double start = Now();
    while (!condition()) {
      if (Now() - start > limit) return -1.0;
      Frames(1);
    }
    return Now() - start;
  }

  // ---- the panel
  void OpenGame() {
    panels->OpenGamePanel();
    Frames(1);
  }
  void Leave() { panels->OpenSettingsPanel(); }

  // ---- what the player sees
  std::vector<int> ShownEnemies() const {
    std::vector<int> out;
    for (std::size_t i = 0; i < game->_enemies.size(); ++i) {
      if (game->_enemies[i]->activeInHierarchy()) out.push_back(static_cast<int>(i));
    }
    return out;
  }
  int EnemyIndex(const engine::Object* enemy) const {
    for (std::size_t i = 0; i < game->_enemies.size(); ++i) {
      if (game->_enemies[i].get() == enemy) return static_cast<int>(i);
    }
    return -1;
  }
  bool FireOn() const { return game->_fire->interactable(); }
  bool FlashShown() const { return game->_effect->activeInHierarchy(); }
  std::string Counter() const { return game->_enemyDefeated->text; }
  engine::Object& Weapon() const { return game->_weaponAnimator->gameObject(); }

  // ---- fingers: the shot lands on the frame the finger comes up
  void TapFire() { testing_support::TapCentre(eng, game->_fire->gameObject()); }

  // ---- sounds
  int Shots() const { return testing_support::Plays(*sound, shotClip); }

  // The panel switches run the battle-pass check, which logs the empty mission pool of a run
  // without a catalogue; the minigame's own lines are read from here too.
  engine::LogCapture log;
  RecordingRandom random{7};
  std::shared_ptr<engine::AudioClip> shotClip = std::make_shared<engine::AudioClip>();
  engine::Object* gamePanel = nullptr;
  ClickerMinigameController* game = nullptr;

 private:
  engine::Random* previousRandom_ = nullptr;
};

}  // namespace minigame_test
