// The gold-pass unlock button and the unlock that a paid-out rewarded advert runs.
#include "battlepass/but_gold_pass.h"

#include "battlepass/battle_pass_core.h"
#include "platform/core/context.h"
#include "platform/prefs/prefs_store.h"
#include "shell/panel_controller.h"
#include "shell/sound_contoller.h"
#include "shop/rewarded_ads.h"

namespace {
// Runs the unlock from click to payout: the button's listener calls Buy, which hands
// UnlockGoldPass to the advert code as its reward callback.
constexpr const char* GOLD_PASS_KEY = "VIZEREDEZ_GoldPass";
}

void ButGoldPass::OnEnable() {
  if (BattlePassCore::IsGoldPassBought()) {
    gameObject().SetActive(false);
    return;
  }
  if (_buyButton) {
    // The reference tests empty once the component is gone, so a late click does nothing.
    _buyButton->onClick.AddListener([self = engine::Ref<ButGoldPass>(this)] {
      if (self) self->Buy();
    });
  }
}

void ButGoldPass::OnDisable() {
  if (_buyButton) _buyButton->onClick.RemoveAllListeners();
}

void ButGoldPass::Buy() {
  // Set before the advert is requested, so the payout finds it.
  RewardedAds::onReward = &ButGoldPass::UnlockGoldPass;
  RewardedAds::ShowRewarded();
}

void ButGoldPass::UnlockGoldPass() {
  if (engine::PrefsStore* prefs = engine::Ctx().prefs) prefs->setInt(GOLD_PASS_KEY, 1);
  if (SoundContoller* sound = SoundContoller::instance.get()) sound->Coins();
  // Comes after the store write, so the rebuilt panel reads the new state.
  if (PanelController* panels = PanelController::instance.get()) panels->ReOpenPanel();
}
