// Battle-pass keys, counters, the day's missions and the mission check.
#include "battlepass/battle_pass_core.h"

#include "catalogue/data_base_handler.h"
#include "platform/core/clock.h"
#include "platform/core/context.h"
#include "platform/core/log.h"
#include "platform/core/static_state.h"
#include "platform/prefs/prefs_store.h"
#include "shop/rewarded_ads.h"
#include "state/pref_keys.h"

namespace {

// Keeps the battle-pass numbers in the preferences store and the loaded catalogues in static
// members. Init has to run before the catalogues are read, since until then every list is empty.
// Actions reach CountAction, which raises a day counter and a season counter; MissionProgress
// reads those counters back, and CheckStarsDailyMissions compares them with each mission's target
// and turns finished missions into stars. Day counter keys follow the clock at each call, while
// the daily completion marks use one stored prefix. Without a preferences store, reads give zero
// or false and writes are dropped.
constexpr std::string_view STARS_KEY = PrefKeys::STARS;
constexpr std::string_view GOLD_PASS_KEY = PrefKeys::GOLD_PASS;
constexpr std::string_view RANK_CURRENT_KEY = PrefKeys::RANK_CURRENT;
constexpr std::string_view SEASON_PROGRESS_TAG = PrefKeys::SEASON_CHECK;
constexpr int DAILY_MISSIONS_PER_DAY = 5;

engine::PrefsStore* Prefs() {
  engine::PrefsStore* prefs = engine::Ctx().prefs;
  if (!prefs) engine::LogError("battle pass: no preferences store installed");
  return prefs;
}

// Without a clock the default date still yields a usable day number and weekday, so key building
// and the daily choice go on.
engine::LocalDateTime Today() {
  const engine::Clock* clock = engine::Ctx().clock;
  if (!clock) {
    engine::LogError("battle pass: no clock installed; using 1 January");
    return engine::LocalDateTime{};
  }
  return clock->Now();
}

std::string Tag() {
  return std::string(BattlePassCore::BATTLE_PASS_TAG);
}

}  // namespace

const std::string BattlePassCore::RewardGiveTag(PrefKeys::FREE_PASS_CHECK);
const std::string BattlePassCore::RewardGoldGiveTag(PrefKeys::GOLD_PASS_CHECK);

MissionDatabase BattlePassCore::_missionDatabase;
MissionDatabase BattlePassCore::_dailyMissionsDatabase;
RewardDatabase BattlePassCore::_rewardDatabase;
CaseDatabase BattlePassCore::_caseDatabase;
BoxDatabase BattlePassCore::_boxDatabase;
std::string BattlePassCore::_dailyProgressTag;
std::uint64_t BattlePassCore::_advertSubscription = 0;

namespace {
// Runs during static initialisation, so Reset is registered before Init is called.
const bool kRegistered = engine::StaticState::Register("BattlePassCore", &BattlePassCore::Reset);
}  // namespace

void BattlePassCore::Reset() {
  _missionDatabase = {};
  _dailyMissionsDatabase = {};
  _rewardDatabase = {};
  _caseDatabase = {};
  _boxDatabase = {};
  // An empty prefix counts as not yet fixed, so the next DailyProgressTag call takes the day from
  // the clock again.
  _dailyProgressTag.clear();
  RewardedAds::onPaidOut.Unsubscribe(_advertSubscription);
  _advertSubscription = 0;
}

void BattlePassCore::Init() {
  // The daily completion prefix is fixed at start-up: a game left open past midnight still tests
  // completions against the start day's marks.
  _dailyProgressTag = DayKey("_check_");
  // Assigning a new list ends the life of the old missions, so pointers obtained from
  // DailyMissions must not be kept across Init or Reset.
  _missionDatabase = LoadCatalogueAsset<MissionDatabase>(MISSIONS_DATA);
  _dailyMissionsDatabase = LoadCatalogueAsset<MissionDatabase>(DAILY_MISSIONS_DATA);
  // The leading :: is required here and below: inside the class these names mean the accessor
  // functions, which hide the types.
  _rewardDatabase = LoadCatalogueAsset<::RewardDatabase>(REWARD_DATA);
  _caseDatabase = LoadCatalogueAsset<::CaseDatabase>(BATTLE_CASE_DATA);
  _boxDatabase = LoadCatalogueAsset<::BoxDatabase>(BATTLE_BOX_DATA);
  // Dropping the previous subscription first keeps a repeated Init from counting one advert twice.
  RewardedAds::onPaidOut.Unsubscribe(_advertSubscription);
  _advertSubscription =
      RewardedAds::onPaidOut.Subscribe([] { CountAction(MissionType::Ad); }, &_advertSubscription);
}

// Falls back to the current day when called before Init or after Reset, then keeps that value.
const std::string& BattlePassCore::DailyProgressTag() {
  if (_dailyProgressTag.empty()) _dailyProgressTag = DayKey("_check_");
  return _dailyProgressTag;
}

// On day 32 the suffix "_check_" gives "VIZEREDEZ_/32_check_".
std::string BattlePassCore::DayKey(std::string_view suffix) {
  return Tag() + "/" + std::to_string(Today().DayOfYear()) + std::string(suffix);
}

int BattlePassCore::CountOfStars() {
  const engine::PrefsStore* prefs = Prefs();
  return prefs ? prefs->getInt(STARS_KEY, 0) : 0;
}

void BattlePassCore::SetCountOfStars(int stars) {
  if (engine::PrefsStore* prefs = Prefs()) prefs->setInt(STARS_KEY, stars);
}

// Only a stored 1 counts as bought; an absent key or any other number reads as not bought.
bool BattlePassCore::IsGoldPassBought() {
  const engine::PrefsStore* prefs = Prefs();
  return prefs && prefs->getInt(GOLD_PASS_KEY, 0) == 1;
}

std::string BattlePassCore::DailyCasesTag() {
  return PrefKeys::DailyCounter(MissionType::Case);
}
std::string BattlePassCore::DailyBoxesTag() {
  return PrefKeys::DailyCounter(MissionType::Box);
}
std::string BattlePassCore::DailyGiftTag() {
  return PrefKeys::DailyCounter(MissionType::Gift);
}
// The knife counters belong to the Open action, here and in KnifeTag.
std::string BattlePassCore::DailyKnifeTag() {
  return PrefKeys::DailyCounter(MissionType::Open);
}
std::string BattlePassCore::DailyCraftTag() {
  return PrefKeys::DailyCounter(MissionType::Craft);
}
std::string BattlePassCore::DailySellTag() {
  return PrefKeys::DailyCounter(MissionType::Sell);
}
std::string BattlePassCore::DailyBuyTag() {
  return PrefKeys::DailyCounter(MissionType::Buy);
}
// The reward counters belong to the Ad action, the one Init's advert subscription counts.
std::string BattlePassCore::DailyRewardTag() {
  return PrefKeys::DailyCounter(MissionType::Ad);
}
std::string BattlePassCore::CasesTag() {
  return PrefKeys::SeasonCounter(MissionType::Case);
}
std::string BattlePassCore::BoxesTag() {
  return PrefKeys::SeasonCounter(MissionType::Box);
}
std::string BattlePassCore::GiftTag() {
  return PrefKeys::SeasonCounter(MissionType::Gift);
}
std::string BattlePassCore::KnifeTag() {
  return PrefKeys::SeasonCounter(MissionType::Open);
}
std::string BattlePassCore::CraftTag() {
  return PrefKeys::SeasonCounter(MissionType::Craft);
}
std::string BattlePassCore::SellTag() {
  return PrefKeys::SeasonCounter(MissionType::Sell);
}
std::string BattlePassCore::BuyTag() {
  return PrefKeys::SeasonCounter(MissionType::Buy);
}
std::string BattlePassCore::RewardTag() {
  return PrefKeys::SeasonCounter(MissionType::Ad);
}

std::string BattlePassCore::DailyCounterTag(MissionType type) {
  return PrefKeys::DailyCounter(type);
}

std::string BattlePassCore::SeasonCounterTag(MissionType type) {
  return PrefKeys::SeasonCounter(type);
}

void BattlePassCore::CountAction(MissionType type) {
  const std::string daily = DailyCounterTag(type);
  const std::string season = SeasonCounterTag(type);
  // Both keys are tested before anything is written, so an uncounted type such as Rank changes
  // neither counter.
  if (daily.empty() || season.empty()) {
    engine::LogWarning("battle pass: " + MissionTypeName(type) + " is not a counted action");
    return;
  }
  engine::PrefsStore* prefs = Prefs();
  if (!prefs) return;
  // An absent counter reads as 0, so the first action of a new day stores 1 while the season
  // counter goes on, say from 41 to 42.
  prefs->setInt(daily, prefs->getInt(daily, 0) + 1);
  prefs->setInt(season, prefs->getInt(season, 0) + 1);
}

std::vector<const Mission*> BattlePassCore::DailyMissions() {
  const std::vector<Mission>& pool = _dailyMissionsDatabase.missions;
  std::vector<const Mission*> day;
  if (pool.empty()) {
    engine::LogError("battle pass: the daily mission pool is empty");
    return day;
  }
  std::size_t i = static_cast<std::size_t>(Today().DayOfWeek());
  for (int n = 0; n < DAILY_MISSIONS_PER_DAY; ++n) {
    // Tested before each use, so a weekday beyond the pool also starts at 0. With seven entries,
    // weekday 5 gives 5, 6, 0, 1, 2; with three entries it gives 0, 1, 2, 0, 1, so missions
    // repeat.
    if (i >= pool.size()) i = 0;
    day.push_back(&pool[i]);
    ++i;
  }
  return day;
}

int BattlePassCore::MissionProgress(const Mission& mission, bool isDaily) {
  const engine::PrefsStore* prefs = Prefs();
  if (!prefs) return 0;
  // Rank has no counter key, so it must be handled before the lookup, which would report 0. Daily
  // and season rank missions read the same value.
  if (mission.missionType == MissionType::Rank) return prefs->getInt(RANK_CURRENT_KEY, 0);
  const std::string key =
      isDaily ? DailyCounterTag(mission.missionType) : SeasonCounterTag(mission.missionType);
  return key.empty() ? 0 : prefs->getInt(key, 0);
}

void BattlePassCore::CheckStarsDailyMissions() {
  engine::PrefsStore* prefs = Prefs();
  if (!prefs) return;
  // Completion marks are keyed by mission type, so one paid mission of a type closes that type
  // for the rest of the list (for the day, or for the season).
  const auto pay = [&](const Mission& mission, bool isDaily, const std::string& prefix) {
    // Reaching the target is enough: with a quantity of 5, progress 4 leaves here and 5 goes on to
    // the mark.
    if (MissionProgress(mission, isDaily) < mission.quantity) return;
    const std::string mark = prefix + MissionTypeName(mission.missionType);
    if (prefs->has(mark)) return;
    // The mark goes in before the stars, so a later check finds it and does not pay again. A
    // reward of 3 on 12 stars then stores 15.
    prefs->setInt(mark, 1);
    SetCountOfStars(CountOfStars() + mission.reward);
  };
  // Daily and season marks have different prefixes, so a type paid for the day can still pay for
  // the season.
  for (const Mission* mission : DailyMissions()) pay(*mission, true, DailyProgressTag());
  const std::string season(SEASON_PROGRESS_TAG);
  for (const Mission& mission : _missionDatabase.missions) pay(mission, false, season);
}
