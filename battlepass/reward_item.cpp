// One row of the reward track.
#include "battlepass/reward_item.h"

#include <string>

#include "battlepass/battle_pass_core.h"
#include "battlepass/battle_pass_reward_give.h"
#include "battlepass/reward_generator.h"
#include "shell/layout_kit.h"

namespace {

void Show(const engine::Ref<engine::Object>& o, bool shown) {
  if (o) o->SetActive(shown);
}

// The button's action: the click effect, then the reward in the preview area.
void AttachPreview(const engine::Ref<engine::Button>& button, RewardGenerator* generator,
                   RewardBattleType type, const std::string& value,
                   const engine::PictureRef& picture) {
  if (!button) return;
  button->onClick.AddListener(
      [target = engine::Ref<RewardGenerator>(generator), type, value, picture] {
        LayoutKit::ClickSound();
        if (target) target->SetPreview(type, value, picture);
      });
}

}  // namespace

void RewardItem::Init(const Reward& reward, RewardGenerator* generator) {
  if (_levelText) _levelText->text = std::to_string(reward.id);
  // Ticks mark the levels reached; whether a reward has been given is not what they show.
  const int level = BattlePassRewardGive::LevelOfStars(BattlePassCore::CountOfStars());
  const bool gold = BattlePassCore::IsGoldPassBought();
  Show(_freePassCheck, level >= reward.id);
  Show(_goldPassCheck, level >= reward.id && gold);

  if (reward.rewardSprite.empty()) {
    if (_freePass) _freePass->gameObject().SetActive(false);
  } else {
    if (_freePass) _freePass->sprite = reward.rewardSprite;
    AttachPreview(_freeButton, generator, reward.rewardType, reward.reward, reward.rewardSprite);
  }
  if (_goldPass) _goldPass->sprite = reward.rewardGoldSprite;
  Show(_goldPassLock, !gold);
  AttachPreview(_goldButton, generator, reward.rewardGoldType, reward.rewardGold,
                reward.rewardGoldSprite);
}
