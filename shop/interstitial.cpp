// The interstitial slot: set-up, its event handlers and the pacing of win-panel exits.
#include "shop/interstitial.h"

#include "platform/core/context.h"
#include "platform/core/static_state.h"
#include "platform/prefs/prefs_store.h"
#include "platform/services/ad_network.h"
#include "shell/rate_controller.h"
#include "shop/ads_controller.h"
#include "state/pref_keys.h"

engine::Ref<Interstitial> Interstitial::_instance;
std::string Interstitial::adUnitId;
int Interstitial::count = 0;

namespace {
void Leftovers(std::vector<std::string>& out) {
  engine::StaticState::CheckInstance(out, "Interstitial::_instance", Interstitial::_instance);
}
// Nothing reads the value: initialising it is what hands Reset and the leftover check to
// StaticState.
const bool kRegistered =
    engine::StaticState::Register("Interstitial", &Interstitial::Reset, &Leftovers);
}  // namespace

void Interstitial::Reset() {
  _instance.reset();
  adUnitId.clear();
  count = 0;
}

// The latest component created takes the slot over, even while an earlier one is still registered.
void Interstitial::Awake() {
  _instance = this;
}

void Interstitial::OnDestroy() {
  // An older component destroyed after a newer one took over must not clear the newer one's
  // registration.
  if (_instance.get() == this) _instance.reset();
}

void Interstitial::InitializeInterstitial() {
  engine::AdNetwork* network = AdsController::Network();
  if (!network) return;
  engine::FullScreenAd& ad = network->Interstitial();
  adUnitId = ad.adUnitId();
  ad.SetAutomaticReload(true);
  // The handlers go in before the first load, so that load's events already have a receiver.
  InitializeInterstitialCallbacks();
  LoadInterstitial();
}

void Interstitial::InitializeInterstitialCallbacks() {
  engine::AdNetwork* network = AdsController::Network();
  if (!network) return;
  network->Interstitial().SetEvents(AdsController::SlotEvents("interstitial", LoadInterstitial));
}

void Interstitial::LoadInterstitial() {
  if (engine::AdNetwork* network = AdsController::Network()) network->Interstitial().Load();
}

int Interstitial::GetTotalOpenCases() {
  engine::PrefsStore* prefs = engine::Ctx().prefs;
  return prefs ? prefs->getInt(PrefKeys::COUNT, 0) : 0;
}

// At 7 or 14 openings the exit goes to the rating prompt and returns before the count moves. At 8
// openings, say, three exits take the count from 0 to 3 and show nothing; the fourth makes it 4
// and tries an advert.
void Interstitial::TryShowInter() {
  if (GetTotalOpenCases() % REVIEW_EVERY == 0) {
    if (RateСontroller* rate = RateСontroller::instance.get()) rate->ShowReview();
    return;
  }
  ++count;
  if (count < EXITS_PER_ADVERT) return;
  // With no network the count also stays at 4 or more, so the next eligible exit reaches this
  // point again.
  engine::AdNetwork* network = AdsController::Network();
  if (!network) return;
  engine::FullScreenAd& ad = network->Interstitial();
  if (ad.IsLoaded()) {
    ad.Show();
    count = 0;
  } else {
    // The count stays, so the next eligible exit tries again.
    LoadInterstitial();
  }
}
