// The start of the advertising network and the set-up of the two advert slots after it.
#include "shop/ads_controller.h"

#include <string>

#include "platform/core/context.h"
#include "platform/core/log.h"
#include "platform/services/ad_network.h"
#include "platform/services/services.h"
#include "shell/panel_controller.h"
#include "shop/interstitial.h"
#include "shop/rewarded_ads.h"

// Acceptance of the agreement leads to Init, which asks the network to initialise; its success
// callback then sets up the interstitial slot and, if present, the rewarded one. SlotEvents
// supplies handlers that log each event and request the next advert. They hold no reference to
// this component.
engine::AdNetwork* AdsController::Network() {
  engine::Services* services = engine::Ctx().services;
  return services ? &services->ads() : nullptr;
}

engine::AdEvents AdsController::SlotEvents(const char* kind, void (*load)()) {
  // The handlers capture this name by value, since they run after this call has returned.
  const std::string name = std::string("ads: ") + kind;
  engine::AdEvents events;
  events.loaded = [name] { engine::LogInfo(name + " loaded"); };
  events.loadFailed = [name](const engine::AdError& e) {
    engine::LogInfo(name + " load failed: " + e.message);
  };
  events.opened = [name] { engine::LogInfo(name + " opened"); };
  events.openFailed = [name, load](const engine::AdError& e) {
    engine::LogInfo(name + " open failed: " + e.message);
    load();
  };
  events.closed = [name, load] {
    engine::LogInfo(name + " closed");
    load();
  };
  return events;
}

void AdsController::Awake() {
  _agreeSubscription = PanelController::onAgreeAccepted.Subscribe([this] { Init(); }, this);
}

void AdsController::OnDestroy() {
  PanelController::onAgreeAccepted.Unsubscribe(_agreeSubscription);
  _agreeSubscription = 0;
}

void AdsController::Init() {
  // Dropping the subscription first makes the start happen once: a second acceptance finds no
  // listener here. With no network the attempt is not repeated either.
  PanelController::onAgreeAccepted.Unsubscribe(_agreeSubscription);
  _agreeSubscription = 0;
  engine::AdNetwork* network = Network();
  if (!network) return;
  network->SetChildDirected(false);
  // The callback touches only the static state of the slots: it may arrive after this component
  // is gone.
  network->Initialise([](const engine::AdInitResult& result) {
    if (!result.success) {
      engine::LogWarning("ads: initialisation failed: " + result.error);
      return;
    }
    Interstitial::InitializeInterstitial();
    // Looked up when the result arrives, not when Init runs, so a component destroyed meanwhile is
    // not used.
    if (RewardedAds* rewarded = RewardedAds::instance.get()) {
      rewarded->InitializeRewardedAds();
    } else {
      engine::LogWarning("ads: no rewarded advert component in the layout");
    }
  });
  // Logged once the request is made; it does not mean that initialisation succeeded.
  engine::LogInfo("INIT");
}
