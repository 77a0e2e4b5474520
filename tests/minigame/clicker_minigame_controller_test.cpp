// The clicker minigame on the real game panel: what opening the panel shows, the timing of a shot
// (payment, counter, flash, weapon), the fire button's pause, the counter's language, and leaving
// the panel with a shot in flight.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <string>

#include "minigame_fixture.h"

namespace minigame_test {
namespace {

using Game = ClickerMinigameController;

TEST_F(MinigameFixture, OpeningShowsOneEnemyTheCounterAtZeroAndFireOn) {
  OpenGame();

  const std::vector<int> shown = ShownEnemies();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(EnemyIndex(game->_currentEnemy.get()), shown[0]);
  ASSERT_EQ(random.ints.size(), 1u);
  EXPECT_EQ(random.ints[0].min, 0);
  EXPECT_EQ(random.ints[0].max, static_cast<int>(game->_enemies.size()));
  EXPECT_EQ(shown[0], random.ints[0].value);
  EXPECT_GE(game->_enemies.size(), 2u);
  EXPECT_EQ(Counter(), "Enemies defeated: 0");
  EXPECT_TRUE(FireOn());
  EXPECT_FALSE(FlashShown());
  EXPECT_FALSE(log.Contains("minigame"));
}

TEST_F(MinigameFixture, AShotPaysTwentyCoinsHalfASecondLaterWithTheNewCount) {
  OpenGame();
  const float coins = Storage::Coins();
  engine::Object* target = game->_currentEnemy.get();
  const engine::Vec2 rest = Weapon().rectTransform()->anchoredPosition;
  eng.scene().time.timeScale = 0.25f;  // left slowed by somebody else: the shot runs at speed
  ForgetSounds();

  TapFire();
  const double shot = Now();
  EXPECT_EQ(eng.scene().time.timeScale, 1.0f);
  EXPECT_EQ(Shots(), 1);
  EXPECT_FALSE(FireOn());
  EXPECT_EQ(game->_weaponAnimator->playing(), Game::FIRE_TRIGGER);

  // Until the enemy falls: no coins, the old count, the target standing, the weapon kicking.
  bool weaponMoved = false;
  double flashOn = -1.0;
  double flashOff = -1.0;
  while (Now() - shot < Game::KILL_SECONDS - 0.5 * FRAME) {
    EXPECT_EQ(Storage::Coins(), coins);
    EXPECT_EQ(Counter(), "Enemies defeated: 0");
    EXPECT_TRUE(target->activeInHierarchy());
    weaponMoved = weaponMoved || Weapon().rectTransform()->anchoredPosition != rest;
    if (FlashShown() && flashOn < 0) flashOn = Now() - shot;
    if (!FlashShown() && flashOn >= 0 && flashOff < 0) flashOff = Now() - shot;
    Frames(1);
  }
  EXPECT_EQ(Storage::Coins(), coins + Game::COINS_PER_ENEMY);
  EXPECT_EQ(Counter(), "Enemies defeated: 1");
  EXPECT_FALSE(target->activeInHierarchy());
  EXPECT_TRUE(ShownEnemies().empty());
  EXPECT_TRUE(weaponMoved);
  EXPECT_NEAR(flashOn, Game::EFFECT_DELAY_SECONDS, FRAME);
  EXPECT_NEAR(flashOff, Game::EFFECT_DELAY_SECONDS + Game::EFFECT_SECONDS, FRAME);

  // One payment per enemy, and the weapon back where it rests once its shot has played.
  Frames(150);
  EXPECT_EQ(Storage::Coins(), coins + Game::COINS_PER_ENEMY);
  EXPECT_EQ(Weapon().rectTransform()->anchoredPosition, rest);
  EXPECT_TRUE(game->_weaponAnimator->playing().empty());
}

// Thirty shots under the seeded source: after each the button stays off, and a tap on it does
// nothing, until the next enemy stands, after exactly the pause drawn from 0.8 to 2 seconds.
TEST_F(MinigameFixture, FireStaysOffFromTheShotUntilTheNextEnemyAfterTheDrawnPause) {
  OpenGame();
  const float coins = Storage::Coins();
  constexpr int SHOTS = 30;
  std::set<int> picked{EnemyIndex(game->_currentEnemy.get())};
  double shortest = 10.0;
  double longest = 0.0;

  for (int shot = 1; shot <= SHOTS; ++shot) {
    TapFire();
    const double firedAt = Now();
    ASSERT_EQ(random.floats.size(), static_cast<std::size_t>(shot));
    const RecordingRandom::FloatDraw pause = random.floats.back();
    EXPECT_EQ(pause.min, Game::MIN_PAUSE_SECONDS);
    EXPECT_EQ(pause.max, Game::MAX_PAUSE_SECONDS);

    // A tap while the button is off is no shot.
    Frames(10);
    ASSERT_FALSE(FireOn());
    ForgetSounds();
    TapFire();
    EXPECT_EQ(Shots(), 0);

    const std::size_t draws = random.ints.size();
    ASSERT_GE(SecondsUntil([&] { return FireOn(); }), 0.0) << "shot " << shot;
    const double elapsed = Now() - firedAt;
    EXPECT_GE(elapsed + 1e-6, pause.value) << "shot " << shot;
    EXPECT_LT(elapsed, pause.value + FRAME + 1e-6) << "shot " << shot;
    shortest = std::min(shortest, elapsed);
    longest = std::max(longest, elapsed);

    // The button comes back with the next enemy, and with nothing else.
    ASSERT_EQ(random.ints.size(), draws + 1);
    const std::vector<int> shown = ShownEnemies();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], random.ints.back().value);
    picked.insert(shown[0]);
  }

  EXPECT_EQ(Storage::Coins(), coins + SHOTS * Game::COINS_PER_ENEMY);
  EXPECT_EQ(Counter(), "Enemies defeated: " + std::to_string(SHOTS));
  EXPECT_EQ(picked.size(), game->_enemies.size());  // every target comes up
  EXPECT_GE(shortest, Game::MIN_PAUSE_SECONDS - 1e-6);
  EXPECT_LE(longest, Game::MAX_PAUSE_SECONDS + FRAME + 1e-6);
  EXPECT_LT(shortest, 1.0);  // the pauses spread over the range
  EXPECT_GT(longest, 1.8);
}

struct LanguageCase {
  SystemLanguage language;
  const char* zero;
  const char* one;
};
void PrintTo(const LanguageCase& c, std::ostream* os) {
  *os << SystemLanguageName(c.language);
}

class CounterLanguage : public MinigameFixture,
                        public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(CounterLanguage, CounterReadsInTheGameLanguage) {
  LanguageContoller::ChangeLanguage(GetParam().language);
  OpenGame();
  EXPECT_EQ(Counter(), GetParam().zero);
  TapFire();
  Frames(31);
  EXPECT_EQ(Counter(), GetParam().one);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, CounterLanguage,
    ::testing::Values(
        LanguageCase{SystemLanguage::English, "Enemies defeated: 0", "Enemies defeated: 1"},
        LanguageCase{SystemLanguage::Russian, "Врагов убито: 0", "Врагов убито: 1"},
        LanguageCase{SystemLanguage::Ukrainian, "Ворогів знищено: 0", "Ворогів знищено: 1"}));

TEST_F(MinigameFixture, ReopeningStartsTheCountAgainAndKeepsTheCoins) {
  OpenGame();
  const float coins = Storage::Coins();
  for (int i = 0; i < 2; ++i) {
    TapFire();
    ASSERT_GE(SecondsUntil([&] { return FireOn(); }), 0.0);
  }
  EXPECT_EQ(Counter(), "Enemies defeated: 2");

  Leave();
  Frames(5);
  OpenGame();
  EXPECT_EQ(Counter(), "Enemies defeated: 0");
  EXPECT_EQ(game->_countOfEnemies, 0);
  EXPECT_EQ(Storage::Coins(), coins + 2 * Game::COINS_PER_ENEMY);
  EXPECT_EQ(ShownEnemies().size(), 1u);
  EXPECT_TRUE(FireOn());
}

// Leaving before the enemy falls stops the shot's routines; the coins it earned are paid on the
// way out, once, and the panel comes back clean: no flash left on, the weapon at rest.
class LeaveAfterShot : public MinigameFixture, public ::testing::WithParamInterface<int> {};

TEST_P(LeaveAfterShot, TheShotIsPaidOnceAndThePanelComesBackClean) {
  OpenGame();
  const float coins = Storage::Coins();
  const engine::Vec2 rest = Weapon().rectTransform()->anchoredPosition;
  TapFire();
  Frames(GetParam());
  const float since = static_cast<float>(GetParam()) * FRAME;
  ASSERT_EQ(FlashShown(), since > Game::EFFECT_DELAY_SECONDS &&
                              since < Game::EFFECT_DELAY_SECONDS + Game::EFFECT_SECONDS);

  Leave();
  EXPECT_EQ(Storage::Coins(), coins + Game::COINS_PER_ENEMY);
  const std::size_t draws = random.ints.size();
  Frames(180);  // long past the kill and the pause
  EXPECT_EQ(Storage::Coins(), coins + Game::COINS_PER_ENEMY);
  EXPECT_EQ(random.ints.size(), draws) << "no routine of the hidden panel picked an enemy";

  OpenGame();
  EXPECT_EQ(Counter(), "Enemies defeated: 0");
  EXPECT_FALSE(FlashShown());
  EXPECT_EQ(Weapon().rectTransform()->anchoredPosition, rest);
  EXPECT_EQ(ShownEnemies().size(), 1u);
  EXPECT_TRUE(FireOn());

  // The next shot is paid as usual, on time.
  TapFire();
  Frames(30);
  EXPECT_EQ(Storage::Coins(), coins + 2 * Game::COINS_PER_ENEMY);
  EXPECT_EQ(Counter(), "Enemies defeated: 1");
}

// Frames after the shot: before the flash (6), while it shows (18), just before the kill (29).
INSTANTIATE_TEST_SUITE_P(Moments, LeaveAfterShot, ::testing::Values(6, 18, 29));

}  // namespace
}  // namespace minigame_test
