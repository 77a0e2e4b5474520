// RewardedButton: a button that pays a fixed reward for watching a rewarded advert — gold, a gift
// or coins — then refreshes the current panel and hides the panel it sits on.
#pragma once

#include "platform/core/object.h"
#include "platform/ui/button.h"

enum class RewardType { Coins = 0, Gift = 1, Silver = 2 };

class RewardedButton : public engine::Component {
 public:
  // Gold for Coins, coins for Silver.
  static constexpr float REWARD_AMOUNT = 2000.0f;

  engine::Ref<engine::Object> _adsPanel;  // hidden after the reward
  RewardType _rewardType = RewardType::Coins;
  engine::Ref<engine::Button> _button;  // the button pressed; its listener is added on creation

  void Awake() override;

  // The press: with a rewarded advert loaded, make this button's reward the pending one and show
  // the advert; with none loaded, nothing.
  void Press();
  // The reward action.
  void RewardMethod();

  TC_COMPONENT(RewardedButton)

 private:
  static void Reward(RewardType rewardType, const engine::Ref<engine::Object>& adsPanel);
};
