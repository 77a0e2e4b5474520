// Text form of MissionType, part of the battle-pass completion-mark keys.
#include "catalogue/mission.h"

// Compares the number against the first and last members, which works because the values run from
// 0 to 8 without a gap: 8 is known, 9 and -1 are not.
bool IsKnownMissionType(MissionType type) {
  const int v = static_cast<int>(type);
  return v >= static_cast<int>(MissionType::Case) && v <= static_cast<int>(MissionType::Gift);
}

std::string MissionTypeName(MissionType type) {
  switch (type) {
    case MissionType::Case:
      return "Case";
    case MissionType::Box:
      return "Box";
    case MissionType::Rank:
      return "Rank";
    case MissionType::Buy:
      return "Buy";
    case MissionType::Sell:
      return "Sell";
    case MissionType::Craft:
      return "Craft";
    case MissionType::Open:
      return "Open";
    case MissionType::Ad:
      return "Ad";
    case MissionType::Gift:
      return "Gift";
  }
  // Reached only by a value that matches no case, so 12 gives "12".
  return std::to_string(static_cast<int>(type));
}
