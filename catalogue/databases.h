// The catalogue list assets: each authored data object holds exactly one ordered list of records.
// List order is meaningful: lookups take the first match, and the rarity list runs from the most
// common grade to the rarest.
#pragma once

#include <vector>

#include "catalogue/box.h"
#include "catalogue/case.h"
#include "catalogue/collection.h"
#include "catalogue/gift.h"
#include "catalogue/mission.h"
#include "catalogue/rank.h"
#include "catalogue/rarity.h"
#include "catalogue/reward.h"
#include "catalogue/weapon.h"
#include "platform/prefs/record_json.h"

struct WeaponDatabase {
  std::vector<Weapon> weapons;
};
RECORD_JSON(WeaponDatabase, weapons)

struct CaseDatabase {
  std::vector<Case> cases;
};
RECORD_JSON(CaseDatabase, cases)

struct BoxDatabase {
  std::vector<Box> boxes;
};
RECORD_JSON(BoxDatabase, boxes)

struct GiftDatabase {
  std::vector<Gift> gifts;
};
RECORD_JSON(GiftDatabase, gifts)

struct RarityDatabase {
  std::vector<Rarity> rarities;
};
RECORD_JSON(RarityDatabase, rarities)

struct CollectionDatabase {
  std::vector<Collection> collections;
};
RECORD_JSON(CollectionDatabase, collections)

struct MissionDatabase {
  std::vector<Mission> missions;
};
RECORD_JSON(MissionDatabase, missions)

struct RewardDatabase {
  std::vector<Reward> rewards;
};
RECORD_JSON(RewardDatabase, rewards)

struct RankDatabase {
  std::vector<Rank> ranks;
};
RECORD_JSON(RankDatabase, ranks)
