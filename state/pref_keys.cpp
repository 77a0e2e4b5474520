// Builders of the composed preference keys and the "TimeToGift" text form.
#include "state/pref_keys.h"

#include <utf8proc.h>

#include "platform/core/context.h"
#include "platform/ui/utf8.h"

// Joins the fixed texts of PrefKeys with a number, a mission type or a code, so that whoever
// writes a preference and whoever reads it arrive at the same key. Daily keys go through DayKey,
// and both counters take their ending from CounterSuffix, so the two differ only in the day part.
// Nothing here touches a stored value; the clock is read by Today, and by DailyCounter through it.
std::string PrefKeys::SeenMarker(int storageId, std::string_view itemId) {
  std::string key = std::to_string(storageId);
  key += '/';
  key += itemId;
  return key;
}

int PrefKeys::Today() {
  const engine::Clock* clock = engine::Ctx().clock;
  return clock ? clock->Now().DayOfYear() : 1;
}

// Day 42 with "_cases" gives "VIZEREDEZ_/42_cases"; the slash and day keep it apart from the
// season's "VIZEREDEZ__cases".
std::string PrefKeys::DayKey(int day, std::string_view suffix) {
  std::string key(BATTLE_PASS_TAG);
  key += '/';
  key += std::to_string(day);
  key += suffix;
  return key;
}

std::string PrefKeys::DailyCheck(int day, MissionType type) {
  return DayKey(day, "_check_") + MissionTypeName(type);
}

std::string PrefKeys::SeasonCheck(MissionType type) {
  return std::string(SEASON_CHECK) + MissionTypeName(type);
}

std::string PrefKeys::FreePassCheck(int rewardIndex) {
  return std::string(FREE_PASS_CHECK) + std::to_string(rewardIndex);
}

std::string PrefKeys::GoldPassCheck(int rewardIndex) {
  return std::string(GOLD_PASS_CHECK) + std::to_string(rewardIndex);
}

// The endings are part of stored keys and do not always follow the type's name (Open gives
// "_knifes", Ad gives "_reward"); after a change to one, counts stored under the old key would no
// longer be found.
std::string_view PrefKeys::CounterSuffix(MissionType type) {
  switch (type) {
    case MissionType::Case:
      return "_cases";
    case MissionType::Box:
      return "_boxes";
    case MissionType::Buy:
      return "_buy";
    case MissionType::Sell:
      return "_sell";
    case MissionType::Craft:
      return "_craft";
    case MissionType::Open:
      return "_knifes";
    case MissionType::Ad:
      return "_reward";
    case MissionType::Gift:
      return "_gifts";
    case MissionType::Rank:
      break;
  }
  return {};
}

std::string PrefKeys::DailyCounter(MissionType type) {
  const std::string_view suffix = CounterSuffix(type);
  // An empty result means that the type has no counter, so callers must check for it before using
  // it as a key.
  return suffix.empty() ? std::string() : DayKey(Today(), suffix);
}

std::string PrefKeys::SeasonCounter(MissionType type) {
  const std::string_view suffix = CounterSuffix(type);
  if (suffix.empty()) return {};
  // The season keys have no day between the tag and the suffix: "VIZEREDEZ_" + "_cases".
  std::string key(BATTLE_PASS_TAG);
  key += suffix;
  return key;
}

std::string PrefKeys::PromoCodeUsed(std::string_view code) {
  // Codes may be typed in any script, so lower case is the Unicode mapping, not ASCII only.
  std::string key;
  key.reserve(code.size());
  for (std::size_t i = 0; i < code.size();) {
    // Next moves i past the character it decodes, which is why the loop has no step of its own.
    const char32_t cp = engine::utf8::Next(code, i);
    engine::utf8::Append(
        key, static_cast<char32_t>(utf8proc_tolower(static_cast<utf8proc_int32_t>(cp))));
  }
  return key;
}

std::string PrefKeys::TimeToGiftText(const engine::LocalDateTime& moment) {
  return moment.ToIso8601();
}

std::optional<engine::LocalDateTime> PrefKeys::ParseTimeToGift(std::string_view text) {
  // The form TimeToGiftText writes is tried first; Parse sees only what that refused.
  if (auto iso = engine::LocalDateTime::ParseIso8601(text)) return iso;
  return engine::LocalDateTime::Parse(text);
}
