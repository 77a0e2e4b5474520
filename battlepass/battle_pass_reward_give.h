// BattlePassRewardGive: the grant step of the reward track. Every reached reward that has not been
// given yet goes straight into the player's storage, the free one of each level and, once the gold
// pass is unlocked, the gold one too (so unlocking it later pays every level already reached).
#pragma once

#include <string>

#include "catalogue/reward.h"
#include "platform/core/object.h"

class BattlePassRewardGive : public engine::Component {
 public:
  // Gives every reward of the levels reached so far whose claim mark is absent, in track order,
  // free before gold within a level. The mark is stored before the grant, so nothing is given
  // twice.
  void CheckAvailableReward();

  // The battle-pass level of a star count: a level per ten stars, starting at 1.
  static int LevelOfStars(int stars);

  // Adds one reward of this kind and value to the storage. A value the catalogue should not hold
  // (no weapon for a battle case or box, gold that is not a number, nothing to draw from) gives
  // nothing and is logged.
  static void GiveReward(RewardBattleType type, const std::string& value, bool goldTrack);

  TC_COMPONENT(BattlePassRewardGive)
};
