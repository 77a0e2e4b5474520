// The reward track's grant step and what each kind of reward adds to the storage.
#include "battlepass/battle_pass_reward_give.h"

#include <cstddef>
#include <optional>
#include <vector>

#include "battlepass/battle_pass_core.h"
#include "catalogue/data_base_handler.h"
#include "catalogue/lookups.h"
#include "platform/core/context.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/prefs/prefs_store.h"
#include "state/storage.h"

namespace {

// A uniform pick among `count` candidates, or nothing when there are none or no random source.
std::optional<std::size_t> Pick(std::size_t count, const std::string& what) {
  engine::Random* random = engine::Ctx().random;
  if (count == 0 || !random) {
    engine::LogError("battle pass reward: nothing to draw for " + what + "; reward skipped");
    return std::nullopt;
  }
  return static_cast<std::size_t>(random->Range(0, static_cast<int>(count)));
}

void GiveWeapon(const std::vector<const Weapon*>& candidates, const std::string& what) {
  const std::optional<std::size_t> pick = Pick(candidates.size(), what);
  if (!pick) return;
  const Weapon& weapon = *candidates[*pick];
  Storage::AddItem(weapon.isFragment ? ItemType::Fragment : ItemType::Weapon,
                   Catalogue::ItemIdText(weapon.id));
}

// Claims the mark `mark` and gives the reward, unless the mark is already there or the value
// is empty (no reward on that track).
void Claim(engine::PrefsStore& prefs, const std::string& mark, RewardBattleType type,
           const std::string& value, bool goldTrack) {
  if (value.empty() || prefs.has(mark)) return;
  prefs.setInt(mark, 1);
  BattlePassRewardGive::GiveReward(type, value, goldTrack);
}

}  // namespace

int BattlePassRewardGive::LevelOfStars(int stars) {
  return stars / 10 + 1;
}

void BattlePassRewardGive::CheckAvailableReward() {
  engine::PrefsStore* prefs = engine::Ctx().prefs;
  if (!prefs) {
    engine::LogError("battle pass reward: no preferences store installed");
    return;
  }
  const int level = LevelOfStars(BattlePassCore::CountOfStars());
  const bool gold = BattlePassCore::IsGoldPassBought();
  const std::vector<Reward>& rewards = BattlePassCore::RewardDatabase().rewards;
  // The track is ordered by level, so the first record above the level ends the reached part.
  for (std::size_t p = 0; p < rewards.size() && rewards[p].id <= level; ++p) {
    const Reward& r = rewards[p];
    const std::string position = std::to_string(p);
    Claim(*prefs, BattlePassCore::RewardGiveTag + position, r.rewardType, r.reward, false);
    if (gold) {
      Claim(*prefs, BattlePassCore::RewardGoldGiveTag + position, r.rewardGoldType, r.rewardGold,
            true);
    }
  }
}

void BattlePassRewardGive::GiveReward(RewardBattleType type, const std::string& value,
                                      bool goldTrack) {
  switch (type) {
    case RewardBattleType::RandomCase: {
      // The free track never draws a battle-pass case; the gold track draws among all.
      std::vector<const Case*> cases;
      for (const Case& c : DataBaseHandler::CaseDatabase().cases) {
        if (goldTrack || !c.isBpCase) cases.push_back(&c);
      }
      if (const std::optional<std::size_t> pick = Pick(cases.size(), "a random case")) {
        Storage::AddItem(ItemType::Case, cases[*pick]->caseId);
      }
      return;
    }
    case RewardBattleType::RandomBox: {
      const std::vector<Box>& boxes = DataBaseHandler::BoxDatabase().boxes;
      if (const std::optional<std::size_t> pick = Pick(boxes.size(), "a random box")) {
        Storage::AddItem(ItemType::Box, boxes[*pick].boxId);
      }
      return;
    }
    case RewardBattleType::BattleCase:
      GiveWeapon(Catalogue::CaseContents(DataBaseHandler::WeaponDatabase().weapons, value),
                 "battle case " + value);
      return;
    case RewardBattleType::BattleBox:
      GiveWeapon(Catalogue::BoxContents(DataBaseHandler::WeaponDatabase().weapons, value),
                 "battle box " + value);
      return;
    case RewardBattleType::Gold: {
      const std::optional<int> amount = Catalogue::ParseItemIdNumber(value);
      if (!amount) {
        engine::LogError("battle pass reward: gold amount \"" + value +
                         "\" is not a whole number; reward skipped");
        return;
      }
      Storage::AddMoney(static_cast<float>(*amount));
      return;
    }
    case RewardBattleType::Case:
      Storage::AddItem(ItemType::Case, value);
      return;
  }
  engine::LogError("battle pass reward: unknown reward type " +
                   std::to_string(static_cast<int>(type)) + "; reward skipped");
}
