// BattlePassCore: the static holder of the battle-pass state. It loads the battle-pass catalogues,
// keeps the star count and the gold-pass flag in the preferences store, names the key of every
// action counter (one per action kind for the day, one for the season), counts actions, and runs
// the mission check that turns completed missions into stars.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/catalogue_paths.h"
#include "catalogue/databases.h"
#include "state/pref_keys.h"

class BattlePassCore {
 public:
  BattlePassCore() = delete;

  static constexpr std::string_view BATTLE_PASS_TAG = PrefKeys::BATTLE_PASS_TAG;

  static constexpr std::string_view MISSIONS_DATA = CataloguePaths::MISSIONS_DATA;
  static constexpr std::string_view DAILY_MISSIONS_DATA = CataloguePaths::DAILY_MISSIONS_DATA;
  static constexpr std::string_view REWARD_DATA = CataloguePaths::REWARD_DATA;
  static constexpr std::string_view BATTLE_CASE_DATA = CataloguePaths::BATTLE_CASE_DATA;
  static constexpr std::string_view BATTLE_BOX_DATA = CataloguePaths::BATTLE_BOX_DATA;

  // Prefixes of the reward-track claim marks, followed by the reward's list position.
  static const std::string RewardGiveTag;      // "VIZEREDEZ_/FreePass_check_"
  static const std::string RewardGoldGiveTag;  // "VIZEREDEZ_/GoldPass_check_"

  // Loads the five assets in the order above from the current context's asset store, fixes the
  // day of the daily completion marks from the current context's clock, and counts every
  // rewarded advert that pays out from now on (once, however often it is called).
  static void Init();
  // Empties the five lists and forgets the start day, as before Init.
  static void Reset();

  static const MissionDatabase& MissionsDatabase() { return _missionDatabase; }
  static const MissionDatabase& DailyMissionsDatabase() { return _dailyMissionsDatabase; }
  static const ::RewardDatabase& RewardDatabase() { return _rewardDatabase; }
  static const ::CaseDatabase& CaseDatabase() { return _caseDatabase; }
  static const ::BoxDatabase& BoxDatabase() { return _boxDatabase; }

  static int CountOfStars();
  static void SetCountOfStars(int stars);
  static bool IsGoldPassBought();

  // Daily counter keys ("VIZEREDEZ_/<day of year>_cases" ...), recomputed from the clock at every
  // call, and the season counter keys.
  static std::string DailyCasesTag();
  static std::string DailyBoxesTag();
  static std::string DailyGiftTag();
  static std::string DailyKnifeTag();
  static std::string DailyCraftTag();
  static std::string DailySellTag();
  static std::string DailyBuyTag();
  static std::string DailyRewardTag();
  static std::string CasesTag();
  static std::string BoxesTag();
  static std::string GiftTag();
  static std::string KnifeTag();
  static std::string CraftTag();
  static std::string SellTag();
  static std::string BuyTag();
  static std::string RewardTag();

  // The counter keys of one mission type; empty for Rank (read from "RankCurrent") and for a value
  // outside the enumeration.
  static std::string DailyCounterTag(MissionType type);
  static std::string SeasonCounterTag(MissionType type);

  // Counts one action of this kind: the day's counter and the season's counter each rise by one.
  // Every Part that counts an action calls this.
  static void CountAction(MissionType type);

  // The day's five daily missions: consecutive entries of the daily pool from the weekday's
  // position (Sunday 0), wrapping to the start. Empty when the pool is empty.
  static std::vector<const Mission*> DailyMissions();

  // Progress of a mission: its daily or season counter, "RankCurrent" for Rank, 0 for an unknown
  // type.
  static int MissionProgress(const Mission& mission, bool isDaily);

  // Pays the stars of every completed daily and season mission whose type has not paid yet (for the
  // day, or for the season).
  static void CheckStarsDailyMissions();

 private:
  static std::string DayKey(std::string_view suffix);
  static const std::string& DailyProgressTag();

  static MissionDatabase _missionDatabase;
  static MissionDatabase _dailyMissionsDatabase;
  static ::RewardDatabase _rewardDatabase;
  static ::CaseDatabase _caseDatabase;
  static ::BoxDatabase _boxDatabase;
  static std::string _dailyProgressTag;      // "VIZEREDEZ_/<start day>_check_", fixed at start-up
  static std::uint64_t _advertSubscription;  // on RewardedAds::onPaidOut; 0 before Init
};
