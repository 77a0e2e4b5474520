// The clicker minigame: the reset when shown, the shot and its three timed routines.
#include "minigame/clicker_minigame_controller.h"

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/core/context.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "shell/language_contoller.h"
#include "shell/sound_contoller.h"
#include "state/storage.h"

namespace {

// Runs a loop of target, shot and pause. ShowNextEnemy turns the fire button on, Fire turns it off
// and starts three routines side by side, and the last of them, Next, leads back to ShowNextEnemy.
// The routines share _currentEnemy and rely on their delays: the enemy falls after 0.5 seconds and
// the flash is out after 0.4, both before the shortest pause of 0.8 ends.
void SetShown(const engine::Ref<engine::Object>& o, bool shown) {
  if (engine::Object* object = o.get()) object->SetActive(shown);
}

void SetFireOn(const engine::Ref<engine::Button>& fire, bool on) {
  if (engine::Button* button = fire.get()) button->SetInteractable(on);
}

// `format` with its "{0}" replaced by `count`.
std::string WithCount(std::string_view format, int count) {
  std::string text(format);
  const std::size_t at = text.find("{0}");
  // A format without the mark is returned unchanged, and only the first mark is replaced.
  if (at != std::string::npos) text.replace(at, 3, std::to_string(count));
  return text;
}

}  // namespace

void ClickerMinigameController::OnEnable() {
  _countOfEnemies = 0;
  for (const engine::Ref<engine::Object>& enemy : _enemies) SetShown(enemy, false);
  _currentEnemy.reset();
  // Off until ShowNextEnemy has a target to show, so with no enemies it stays off.
  SetFireOn(_fire, false);
  // A flash left on by a shot whose routines stopped with the panel is put out.
  SetShown(_effect, false);
  UpdateText();
  ShowNextEnemy();
}

// Runs PayKill until no shot is owed, since a stopped Kill can no longer reach its own payment.
void ClickerMinigameController::OnDisable() {
  while (_unpaidKills > 0) PayKill();
}

void ClickerMinigameController::Fire() {
  gameObject().scene().time.timeScale = 1.0f;
  if (SoundContoller* sound = SoundContoller::instance.get()) sound->Awm();
  SetFireOn(_fire, false);
  // The count rises at the shot, but the label follows only when Kill calls UpdateText as the
  // enemy falls.
  ++_countOfEnemies;
  ++_unpaidKills;
  StartCoroutine(Kill());
  StartCoroutine(Effect());
  StartCoroutine(Next());
}

void ClickerMinigameController::ShowNextEnemy() {
  engine::Random* random = engine::Ctx().random;
  if (_enemies.empty() || !random) {
    engine::LogError("minigame: no enemies or no random source; the fire button stays off");
    return;
  }
  // The upper bound is exclusive, so with 3 enemies the pick is 0, 1 or 2. The same enemy may be
  // picked twice in a row.
  const int pick = random->Range(0, static_cast<int>(_enemies.size()));
  _currentEnemy = _enemies[static_cast<std::size_t>(pick)];
  SetShown(_currentEnemy, true);
  SetFireOn(_fire, true);
}

void ClickerMinigameController::UpdateText() {
  engine::Text* label = _enemyDefeated.get();
  if (!label) return;
  // English and Ukrainian read their own texts; any other language reads the Russian one.
  const char* format = COUNTER_RU;
  if (LanguageContoller::CurrentLanguage() == SystemLanguage::English) format = COUNTER_EN;
  if (LanguageContoller::CurrentLanguage() == SystemLanguage::Ukrainian) format = COUNTER_UK;
  label->text = WithCount(format, _countOfEnemies);
}

void ClickerMinigameController::PayKill() {
  --_unpaidKills;
  Storage::AddCoins(COINS_PER_ENEMY);
}

engine::Routine ClickerMinigameController::Kill() {
  if (PoseAnimator* animator = _weaponAnimator.get()) animator->SetTrigger(FIRE_TRIGGER);
  co_await engine::WaitForSeconds{KILL_SECONDS};
  // _currentEnemy still names the enemy that was shot, because Next waits longer than this routine
  // before it picks another.
  SetShown(_currentEnemy, false);
  UpdateText();
  PayKill();
}

engine::Routine ClickerMinigameController::Effect() {
  co_await engine::WaitForSeconds{EFFECT_DELAY_SECONDS};
  SetShown(_effect, true);
  co_await engine::WaitForSeconds{EFFECT_SECONDS};
  SetShown(_effect, false);
}

engine::Routine ClickerMinigameController::Next() {
  engine::Random* random = engine::Ctx().random;
  const float pause =
      random ? random->Range(MIN_PAUSE_SECONDS, MAX_PAUSE_SECONDS) : MIN_PAUSE_SECONDS;
  co_await engine::WaitForSeconds{pause};
  ShowNextEnemy();
}
