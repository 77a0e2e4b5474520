// Reward: one level of the battle-pass reward track, with a free and a gold-pass reward whose
// values are read by their RewardBattleType.
#pragma once

#include <string>

#include "platform/assets/asset_ref.h"
#include "platform/prefs/record_json.h"

enum class RewardBattleType {
  RandomCase = 0,  // value not read; a case from the main case list
  RandomBox = 1,   // value not read; a box from the main box list
  BattleCase = 2,  // a case id: one of the weapons whose caseId equals it
  BattleBox = 3,   // a box id: one of the weapons whose boxId equals it
  Gold = 4,        // a whole number of gold in decimal
  Case = 5,        // a case id: one Case entry
};

struct Reward {
  int id = 0;              // track level (list position + 1)
  std::string reward;      // free-track value, "" when the level has none
  std::string rewardGold;  // gold-pass value, "" when none
  RewardBattleType rewardType = RewardBattleType::RandomCase;
  RewardBattleType rewardGoldType = RewardBattleType::RandomCase;
  engine::PictureRef rewardSprite;      // optional
  engine::PictureRef rewardGoldSprite;  // optional
};

RECORD_JSON(Reward, id, reward, rewardGold, rewardType, rewardGoldType, rewardSprite,
            rewardGoldSprite)
