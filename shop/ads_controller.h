// AdsController: starts the advertising network once the player has accepted the agreement, and
// on success sets up the interstitial and rewarded slots. Nothing reaches the network before that.
#pragma once

#include "platform/core/event.h"
#include "platform/core/object.h"

namespace engine {
class AdNetwork;
struct AdEvents;
}  // namespace engine

class AdsController : public engine::Component {
 public:
  void Awake() override;
  void OnDestroy() override;

  // Runs once, when PanelController::onAgreeAccepted is raised.
  void Init();

  // The network of the running services; null when there are none.
  static engine::AdNetwork* Network();
  // The handlers both advert slots share: every event logged, and a new load requested with
  // `load` after a failed show or a close. A failed load is left to the network's own reload.
  static engine::AdEvents SlotEvents(const char* kind, void (*load)());

  TC_COMPONENT(AdsController)

 private:
  engine::Event<>::Id _agreeSubscription = 0;
};
