// The rewarded slot: set-up, event handlers, showing, and the pay-out.
#include "shop/rewarded_ads.h"

#include "platform/core/log.h"
#include "platform/core/static_state.h"
#include "platform/services/ad_network.h"
#include "shop/ads_controller.h"

engine::Ref<RewardedAds> RewardedAds::instance;
std::string RewardedAds::adUnitId;
std::function<void()> RewardedAds::onReward;
engine::Event<> RewardedAds::onPaidOut;

namespace {
void Leftovers(std::vector<std::string>& out) {
  // The pending reward is state, not a subscriber: it stays until the next one replaces it.
  engine::StaticState::CheckInstance(out, "RewardedAds::instance", RewardedAds::instance);
}
const bool kRegistered =
    engine::StaticState::Register("RewardedAds", &RewardedAds::Reset, &Leftovers);
}  // namespace

void RewardedAds::Reset() {
  instance.reset();
  adUnitId.clear();
  onReward = nullptr;
  onPaidOut.Clear();
}

void RewardedAds::Awake() {
  if (!instance) instance = this;
}

void RewardedAds::OnDestroy() {
  if (instance.get() == this) instance.reset();
}

void RewardedAds::InitializeRewardedAds() {
  engine::AdNetwork* network = AdsController::Network();
  if (!network) return;
  engine::FullScreenAd& ad = network->Rewarded();
  adUnitId = ad.adUnitId();
  ad.SetAutomaticReload(true);
  engine::AdEvents events = AdsController::SlotEvents("rewarded", LoadRewardedAd);
  events.earned = [] { Earned(); };
  ad.SetEvents(std::move(events));
  LoadRewardedAd();
}

void RewardedAds::LoadRewardedAd() {
  if (engine::AdNetwork* network = AdsController::Network()) network->Rewarded().Load();
}

bool RewardedAds::IsLoaded() {
  engine::AdNetwork* network = AdsController::Network();
  return network && network->Rewarded().IsLoaded();
}

void RewardedAds::ShowRewarded() {
  engine::AdNetwork* network = AdsController::Network();
  if (!network) return;
  engine::FullScreenAd& ad = network->Rewarded();
  if (ad.IsLoaded()) {
    ad.Show();
  } else {
    LoadRewardedAd();
  }
}

void RewardedAds::Earned() {
  engine::LogInfo("ads: rewarded advert paid out");
  if (onPaidOut.HasSubscribers()) onPaidOut.Raise();
  // The action pays once: it is taken out before it runs, so a later advert that set no action
  // of its own pays nothing instead of replaying this one, and an action the reward itself sets
  // stays pending.
  std::function<void()> reward = std::move(onReward);
  onReward = nullptr;
  if (reward) reward();
}
