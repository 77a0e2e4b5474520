// Mission: one battle-pass mission, and MissionType, the kind of action it counts. The member
// names of MissionType are part of the stored completion-mark keys.
#pragma once

#include <string>

#include "platform/prefs/record_json.h"

enum class MissionType {
  Case = 0,
  Box = 1,
  Rank = 2,
  Buy = 3,
  Sell = 4,
  Craft = 5,
  Open = 6,
  Ad = 7,
  Gift = 8,
};

// The member name ("Case" ... "Gift"); a value outside the enumeration reads as its decimal
// number, as the enumeration's text form has always done.
std::string MissionTypeName(MissionType type);
bool IsKnownMissionType(MissionType type);

struct Mission {
  int id = 0;
  std::string missionEng;  // shown in English and any language without a text of its own
  std::string missionRus;  // shown when the language is Russian
  std::string missionUkr;  // shown when the language is Ukrainian; absent in older files
  int reward = 0;          // stars paid on completion
  MissionType missionType = MissionType::Case;
  std::string typeId;  // read by nothing
  int quantity = 0;    // target count
};

RECORD_JSON(Mission, id, missionEng, missionRus, reward, missionType, typeId, quantity, missionUkr)

// The Ukrainian text, or the English one when the record has none.
inline const std::string& UkrainianText(const Mission& m) {
  return m.missionUkr.empty() ? m.missionEng : m.missionUkr;
}
