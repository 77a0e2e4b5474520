// ClickerMinigameController: the shooting game of the game panel. One enemy target stands at a
// time; a press of the fire button shoots it (sound, weapon kick, muzzle flash), half a second
// later it falls and pays 20 coins, and after a random pause of 0.8 to 2 seconds the next one
// stands. The fire button is off from the shot until then, which bounds the earning rate. The
// defeated counter starts at 0 each time the panel is shown.
#pragma once

#include <vector>

#include "minigame/pose_animator.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

class ClickerMinigameController : public engine::Component {
 public:
  static constexpr float KILL_SECONDS = 0.5f;          // from the shot until the enemy falls
  static constexpr float EFFECT_DELAY_SECONDS = 0.2f;  // from the shot until the flash
  static constexpr float EFFECT_SECONDS = 0.2f;        // how long the flash is shown
  static constexpr float MIN_PAUSE_SECONDS = 0.8f;     // from the shot until the next enemy
  static constexpr float MAX_PAUSE_SECONDS = 2.0f;
  static constexpr float COINS_PER_ENEMY = 20.0f;
  static constexpr const char* FIRE_TRIGGER = "fire";
  static constexpr const char* COUNTER_EN = "Enemies defeated: {0}";
  static constexpr const char* COUNTER_RU = "Врагов убито: {0}";
  static constexpr const char* COUNTER_UK = "Ворогів знищено: {0}";

  // Layout references.
  std::vector<engine::Ref<engine::Object>> _enemies;  // the targets; one is shown at a time
  engine::Ref<engine::Button> _fire;
  engine::Ref<PoseAnimator> _weaponAnimator;  // has a clip for FIRE_TRIGGER
  engine::Ref<engine::Text> _enemyDefeated;   // the defeated counter
  engine::Ref<engine::Object> _effect;        // the muzzle flash, hidden in the layout

  engine::Ref<engine::Object> _currentEnemy;  // the enemy now shown, or none
  int _countOfEnemies = 0;                    // defeated since the panel was shown; not stored

  void OnEnable() override;
  void OnDisable() override;

  // The fire button's action.
  void Fire();

  TC_COMPONENT(ClickerMinigameController)

 private:
  // Shows an enemy picked at random and turns the fire button on.
  void ShowNextEnemy();
  void UpdateText();
  void PayKill();

  engine::Routine Kill();
  engine::Routine Effect();
  engine::Routine Next();

  // Shots whose enemy has not fallen yet. A shot earns its coins when it is fired: leaving the
  // panel before the enemy falls stops the routines, and the coins are paid on the way out.
  int _unpaidKills = 0;
};
