// The asset paths of the catalogue files: the six core lists, the battle-pass lists and the rank
// list (which the rank screens receive from the layout, authored as its own file).
#pragma once

#include <string_view>

namespace CataloguePaths {

inline constexpr std::string_view WEAPON_DATA = "Database/WeaponData";
inline constexpr std::string_view CASE_DATA = "Database/CaseData";
inline constexpr std::string_view BOX_DATA = "Database/BoxData";
inline constexpr std::string_view GIFT_DATA = "Database/GiftData";
inline constexpr std::string_view RARITY_DATA = "Database/RarityData";
inline constexpr std::string_view COLLECTION_DATA = "Database/CollectionData";

inline constexpr std::string_view MISSIONS_DATA = "Database/MissionsData";
inline constexpr std::string_view DAILY_MISSIONS_DATA = "Database/DailyMissionsData";
inline constexpr std::string_view REWARD_DATA = "Database/RewardData";
inline constexpr std::string_view BATTLE_CASE_DATA = "Database/BattleCaseData";
inline constexpr std::string_view BATTLE_BOX_DATA = "Database/BattleBoxData";

inline constexpr std::string_view RANK_DATA = "Database/RankData";

}  // namespace CataloguePaths
