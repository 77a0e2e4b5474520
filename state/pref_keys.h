// PrefKeys: every key the game keeps in the preferences store, as constants for the literal keys
// and builders for the keys made of parts (the day of the year, a storage id, a mission type, a
// reward position, a promo code), plus the text form of the "TimeToGift" moment. Each key text is
// written down here once; the battle pass builds its counter and claim keys from this table.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "catalogue/mission.h"
#include "platform/core/clock.h"

struct PrefKeys {
  PrefKeys() = delete;

  // ---- Player storage and opening counters
  static constexpr std::string_view STORAGE = "Storage";  // text: StorageMain
  static constexpr std::string_view ADDITIONAL_STORAGE =
      "AdditionalStorage";                                         // text: CustomStorage
  static constexpr std::string_view POINTS = "Points";             // int, 0
  static constexpr std::string_view COUNT = "Count";               // int, 0
  static constexpr std::string_view TOTAL_EARNED = "TotalEarned";  // float, 0
  // text: the opening whose strip is sliding (its prize and spent entries), while it slides
  static constexpr std::string_view PENDING_OPENING = "PendingOpening";
  // Presence: the inventory entry has been seen ("{storageId}/{itemId}"; a gift's ends in '/').
  static std::string SeenMarker(int storageId, std::string_view itemId);

  // ---- Ranks
  static constexpr std::string_view RANK_CURRENT = "RankCurrent";  // int, 0
  // Presence: the reward of the rank has been given. The key is the rank's name itself.
  static std::string RankRewardGiven(std::string_view rankName) { return std::string(rankName); }

  // ---- Battle pass
  static constexpr std::string_view BATTLE_PASS_TAG = "VIZEREDEZ_";
  static constexpr std::string_view STARS = "VIZEREDEZ_Stars";           // int, 0
  static constexpr std::string_view GOLD_PASS = "VIZEREDEZ_GoldPass";    // int, 0; 1 = owned
  static constexpr std::string_view SEASON_CHECK = "VIZEREDEZ__check_";  // + mission type name
  // Prefixes of the reward-track claim marks, followed by the reward's list position.
  static constexpr std::string_view FREE_PASS_CHECK = "VIZEREDEZ_/FreePass_check_";
  static constexpr std::string_view GOLD_PASS_CHECK = "VIZEREDEZ_/GoldPass_check_";

  // The day of the year of the clock's local date (1..366), as the daily keys use it; 1 January
  // when no clock is installed.
  static int Today();
  // "VIZEREDEZ_/{day}" followed by `suffix`: the stem of every daily key.
  static std::string DayKey(int day, std::string_view suffix);
  // The action counters of a mission type, for today (read from the clock at every call) and for
  // the season; empty for Rank, whose progress is RANK_CURRENT.
  static std::string DailyCounter(MissionType type);
  static std::string SeasonCounter(MissionType type);
  // What follows the stem in both counter keys of a mission type ("_cases" ...); empty for Rank
  // and for a value outside the enumeration.
  static std::string_view CounterSuffix(MissionType type);
  // Presence: a daily mission of the type has paid its stars on `day` ("VIZEREDEZ_/{day}_check_"
  // followed by the type name), and the season mission of the type has.
  static std::string DailyCheck(int day, MissionType type);
  static std::string SeasonCheck(MissionType type);
  // Presence: the free or gold-pass reward at a position of the track has been given.
  static std::string FreePassCheck(int rewardIndex);
  static std::string GoldPassCheck(int rewardIndex);

  // ---- Rewards, gifts and promo codes
  static constexpr std::string_view CURRENT_DAY = "CurrentDay";   // int, 1; next daily slot 1..7
  static constexpr std::string_view TIME_TO_GIFT = "TimeToGift";  // text, see TimeToGiftText
  // Presence (empty text): the code has been redeemed. The key is the code in lower case.
  static std::string PromoCodeUsed(std::string_view code);

  // The text of a "TimeToGift" moment. It keeps the milliseconds, so ParseTimeToGift gives back
  // exactly the moment that was written.
  static std::string TimeToGiftText(const engine::LocalDateTime& moment);
  // Reads what TimeToGiftText writes, and also the general date-and-time form
  // ("12/23/2026 5:19:28 AM"); nothing for any other text.
  static std::optional<engine::LocalDateTime> ParseTimeToGift(std::string_view text);

  // ---- Shell and settings
  static constexpr std::string_view AGREEMENT = "Agreement";   // presence
  static constexpr std::string_view NICKNAME = "Nickname";     // text, ""; presence = gift shown
  static constexpr std::string_view AVATAR = "Avatar";         // int, 0
  static constexpr std::string_view LANGUAGE = "Language";     // text: "English", "Russian", ...
  static constexpr std::string_view SOUND = "Sound";           // int, 1
  static constexpr std::string_view MUSIC = "Music";           // int, 1
  static constexpr std::string_view RATE = "Rate";             // presence
  static constexpr std::string_view RATE_COUNT = "RateCount";  // int, 0
};
