// The rewarded button's press and its reward.
#include "shop/rewarded_button.h"

#include "catalogue/item_type.h"
#include "shell/panel_controller.h"
#include "shop/rewarded_ads.h"
#include "state/drop_history.h"
#include "state/storage.h"

void RewardedButton::Awake() {
  if (engine::Button* button = _button.get()) {
    button->onClick.AddListener([self = engine::Ref<RewardedButton>(this)] {
      if (self) self->Press();
    });
  }
}

void RewardedButton::Press() {
  if (!RewardedAds::IsLoaded()) return;
  // The action keeps what it pays by value: a watched advert still pays if the button is gone.
  RewardedAds::onReward = [type = _rewardType, panel = _adsPanel] { Reward(type, panel); };
  RewardedAds::ShowRewarded();
}

void RewardedButton::RewardMethod() {
  Reward(_rewardType, _adsPanel);
}

void RewardedButton::Reward(RewardType rewardType, const engine::Ref<engine::Object>& adsPanel) {
  switch (rewardType) {
    case RewardType::Coins:
      Storage::AddMoney(REWARD_AMOUNT);
      break;
    case RewardType::Gift:
      Storage::AddItem(ItemType::Gift, "");
      DropHistory::RecordItem(DropSource::Advert, {}, ItemType::Gift, "");
      break;
    case RewardType::Silver:
      Storage::AddCoins(REWARD_AMOUNT);
      break;
  }
  if (PanelController* panels = PanelController::instance.get()) panels->ReOpenPanel();
  if (engine::Object* panel = adsPanel.get()) panel->SetActive(false);
}
