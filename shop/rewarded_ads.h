// RewardedAds: the rewarded advert slot. A screen that pays something for an advert sets the one
// pending action onReward and calls ShowRewarded; when an advert pays out, onPaidOut is raised
// (the battle pass counts it as an Ad action) and the pending action runs once: it is cleared as
// it pays out, so an advert shown without a new action never replays the last one.
#pragma once

#include <functional>
#include <string>

#include "platform/core/event.h"
#include "platform/core/object.h"

class RewardedAds : public engine::Component {
 public:
  static engine::Ref<RewardedAds> instance;  // the first component created
  static std::string adUnitId;               // a build setting, read when the slot is set up
  static std::function<void()> onReward;     // the pending reward action; empty once paid
  // Raised when an advert pays out, before the pending action runs.
  static engine::Event<> onPaidOut;

  void Awake() override;
  void OnDestroy() override;

  void InitializeRewardedAds();
  static void LoadRewardedAd();
  // Shows a loaded advert; with none loaded, only asks for one.
  static void ShowRewarded();
  static bool IsLoaded();

  // Back to a fresh run: no instance, no pending action.
  static void Reset();

  TC_COMPONENT(RewardedAds)

 private:
  // A paid-out advert: announced, then the pending action.
  static void Earned();
};
