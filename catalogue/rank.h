// Rank: one player rank, listed in rising order of points, with the reward it grants once.
#pragma once

#include <string>

#include "platform/assets/asset_ref.h"
#include "platform/prefs/record_json.h"

enum class RewardRankType {
  RandomCase = 0,
  Gold = 1,
  Gift = 2,
  Weapon = 3,
};

struct Rank {
  std::string rankId;    // read by nothing
  std::string rankName;  // display name; also the preferences key of the taken reward
  int points = 0;        // points needed to reach the rank
  int reward = 0;        // number of gifts or random cases, gold, or a Weapon.id, by type
  RewardRankType type = RewardRankType::RandomCase;
  engine::PictureRef sprite;      // emblem
  engine::PictureRef gradSprite;  // gradient behind the current rank's emblem
};

RECORD_JSON(Rank, rankId, rankName, points, reward, type, sprite, gradSprite)
