// LocalAdNetwork: loading with delay and fill rate, the full-screen advert overlay with its
// countdown, and the banner strip.
//
// [SECTION] Network   [SECTION] Full-screen adverts   [SECTION] Overlay   [SECTION] Banner
#include "platform/services/local_ad_network.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/services/overlay_builder.h"
#include "platform/services/service_loop.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace engine {
namespace {

// Simulates an advert network on the device, with two full-screen adverts and a bottom banner
// drawn as scene objects. The network owns all three and lends them its scene, its settings and
// the service loop, on which loads, reloads and event callbacks are queued. A full-screen advert
// goes from loading to loaded, is used up by being shown, and is then driven by a tick that runs
// its countdown and notices when its overlay has gone. Only one of the two can be on the screen at
// a time. Loads succeed only once initialisation has completed, and a banner asked for earlier
// appears at that moment.
const char* KindName(AdKind kind) {
  return kind == AdKind::Rewarded ? "rewarded" : "interstitial";
}

}  // namespace

// [SECTION] Network ------------------------------------------------------------------------------

LocalAdNetwork::LocalAdNetwork(Scene& scene, ServiceLoop& loop, Options options)
    : scene_(scene), loop_(loop), options_(std::move(options)) {
  childDirected_ = options_.ads.childDirected;
  interstitial_ =
      std::make_unique<LocalFullScreenAd>(*this, AdKind::Interstitial, options_.units.interstitial);
  rewarded_ = std::make_unique<LocalFullScreenAd>(*this, AdKind::Rewarded, options_.units.rewarded);
  banner_ = std::make_unique<LocalBannerAd>(*this, options_.units.banner);
  // Added after the adverts are created, because each tick dereferences both of them. The banner
  // has no countdown and needs no tick.
  ticker_ = loop_.AddTicker([this] {
    interstitial_->Tick();
    rewarded_->Tick();
  });
}

// The queued callbacks hold raw pointers to the adverts but are posted with the network as their
// owner, so cancelling by owner here drops them all before the members are destroyed.
LocalAdNetwork::~LocalAdNetwork() {
  loop_.RemoveTicker(ticker_);
  loop_.CancelOwner(this);
}

void LocalAdNetwork::Initialise(std::function<void(const AdInitResult&)> done) {
  initialising_ = true;
  loop_.Post(
      [this, done = std::move(done)] {
        initialising_ = false;
        initialised_ = true;
        // Serves a banner whose Show came before initialisation, when only the wish was recorded.
        // A Hide in between clears the wish and nothing is built.
        if (banner_->wanted_ && !banner_->IsShown()) banner_->Build();
        AdInitResult r;
        r.success = true;
        if (done) done(r);
      },
      this);
}

LocalFullScreenAd* LocalAdNetwork::showing() const {
  if (interstitial_->IsShowing()) return interstitial_.get();
  if (rewarded_->IsShowing()) return rewarded_.get();
  return nullptr;
}

// Decides whether one load is filled. A rate of zero or below, or one that is not a number, never
// fills; a rate of 1 or more, or a missing random source, always does. None of these cases takes a
// draw, so the random sequence does not advance. A rate of 0.25 becomes 2500, and draws below 2500
// are filled.
bool LocalAdNetwork::DrawFill() {
  const float rate = options_.ads.fillRate;
  if (!(rate > 0.0f)) return false;
  if (rate >= 1.0f || !options_.random) return true;
  // In hundredths of a per cent, so that the draw is a whole number and replays exactly.
  return options_.random->Range(0, 10000) < static_cast<int>(std::lround(rate * 10000.0f));
}

// [SECTION] Full-screen adverts ------------------------------------------------------------------

LocalFullScreenAd::LocalFullScreenAd(LocalAdNetwork& network, AdKind kind, std::string adUnitId)
    : network_(network), kind_(kind), adUnitId_(std::move(adUnitId)) {}

LocalFullScreenAd::~LocalFullScreenAd() {
  if (Object* o = overlay_.get()) Object::Destroy(o);
}

bool LocalFullScreenAd::IsLoading() const {
  return loadTimer_ != 0 && network_.loop_.IsQueued(loadTimer_);
}

bool LocalFullScreenAd::reloadPending() const {
  return reloadTimer_ != 0 && network_.loop_.IsQueued(reloadTimer_);
}

// Does nothing while an advert is loaded or a load is queued, so repeated calls cannot stack up. A
// waiting reload is cancelled because this load takes its place.
void LocalFullScreenAd::Load() {
  if (loaded_ || IsLoading()) return;
  network_.loop_.Cancel(reloadTimer_);
  reloadTimer_ = 0;
  // Before initialisation the configured delay is skipped. FinishLoad checks the state again when
  // it runs, and that check decides the outcome.
  const double delay =
      network_.initialised_ ? std::max(0.0f, network_.settings().loadDelaySeconds) : 0.0;
  loadTimer_ = network_.loop_.PostAfter(
      delay, [this] { FinishLoad(); }, &network_);
}

void LocalFullScreenAd::FinishLoad() {
  loadTimer_ = 0;
  AdError error;
  if (!network_.initialised_) {
    error = AdError{AdErrorCode::NotInitialised, "the ad network is not initialised"};
  } else if (network_.DrawFill()) {
    // Stays set until Show uses the advert up.
    loaded_ = true;
    if (events_.loaded) events_.loaded();
    return;
  } else {
    error = AdError{AdErrorCode::NoFill, std::string("no ") + KindName(kind_) + " advert to show"};
  }
  // Queued before the failure event goes out, so a handler that calls Load itself cancels this
  // reload instead of ending up with two loads. Only failed loads are retried; closing an advert
  // does not start a new load.
  if (autoReload_) {
    reloadTimer_ = network_.loop_.PostAfter(
        std::max(0.0f, network_.settings().reloadDelaySeconds),
        [this] {
          reloadTimer_ = 0;
          Load();
        },
        &network_);
  }
  if (events_.loadFailed) events_.loadFailed(error);
}

// Failures are posted, so openFailed arrives after Show has returned. The check for a shown advert
// covers both kinds and comes first, so a refused call leaves a loaded advert loaded.
void LocalFullScreenAd::Show() {
  auto fail = [this](AdError error) {
    network_.loop_.Post(
        [this, error] {
          if (events_.openFailed) events_.openFailed(error);
        },
        &network_);
  };
  if (network_.showing()) {
    fail(AdError{AdErrorCode::AlreadyShowing, "another advert is on the screen"});
    return;
  }
  if (!loaded_) {
    fail(AdError{AdErrorCode::NotLoaded,
                 std::string("no ") + KindName(kind_) + " advert is loaded"});
    return;
  }
  // One load pays for one showing. The state and start time must be set before BuildOverlay, whose
  // closing Tick reads them.
  loaded_ = false;
  showing_ = true;
  countdownDone_ = false;
  shownAt_ = network_.loop_.now();
  // Posted before the overlay is built: a countdown of zero posts its reward while building.
  network_.loop_.Post(
      [this] {
        if (events_.opened) events_.opened();
      },
      &network_);
  BuildOverlay();
}

float LocalFullScreenAd::countdownSeconds() const {
  const AdSettings& s = network_.settings();
  return std::max(0.0f, kind_ == AdKind::Rewarded ? s.rewardedCountdownSeconds
                                                  : s.interstitialCountdownSeconds);
}

// Worked out from the start time on each call, so nothing drifts with the frame rate. With a
// countdown of 5, an advert shown at 10.0 has 2.5 left at 12.5.
float LocalFullScreenAd::remainingSeconds() const {
  if (!showing_) return 0.0f;
  const double left = countdownSeconds() - (network_.loop_.now() - shownAt_);
  return static_cast<float>(std::max(0.0, left));
}

void LocalFullScreenAd::Tick() {
  if (!showing_) return;
  if (!overlay_) {
    // The screen was torn down under the advert: it ends as if closed, without a reward.
    showing_ = false;
    network_.loop_.Post(
        [this] {
          if (events_.closed) events_.closed();
        },
        &network_);
    return;
  }
  OverlayBuilder::KeepOnTop(overlay_.get());
  const float left = remainingSeconds();
  // The flag makes this block run once per showing, so the reward is posted once.
  if (!countdownDone_ && left <= 0.0f) {
    countdownDone_ = true;
    if (kind_ == AdKind::Rewarded) {
      network_.loop_.Post(
          [this] {
            if (events_.earned) events_.earned();
          },
          &network_);
    }
    if (Button* b = close_.get()) b->SetInteractable(true);
  }
  if (Text* t = countdown_.get()) {
    // Rounded up, so 2.5 seconds left reads 3 and the text does not reach 0 while time remains.
    const int seconds = static_cast<int>(std::ceil(left));
    if (kind_ == AdKind::Rewarded) {
      t->text = countdownDone_ ? "Reward earned" : "Reward in " + std::to_string(seconds);
    } else {
      t->text = countdownDone_ ? "Advert" : "Close in " + std::to_string(seconds);
    }
  }
}

void LocalFullScreenAd::Close() {
  if (!showing_) return;
  // The countdown may have run out since the last tick (a tap is handled before it).
  Tick();
  // An interstitial refuses to close early even when called from code rather than the button. A
  // rewarded advert closes at any time, but without its reward if the countdown is unfinished.
  if (kind_ == AdKind::Interstitial && !countdownDone_) return;
  showing_ = false;
  if (Object* o = overlay_.get()) Object::Destroy(o);
  overlay_.reset();
  close_.reset();
  countdown_.reset();
  network_.loop_.Post(
      [this] {
        if (events_.closed) events_.closed();
      },
      &network_);
}

// [SECTION] Overlay ------------------------------------------------------------------------------

void LocalFullScreenAd::BuildOverlay() {
  Scene& scene = network_.scene_;
  BuildScope build(scene);
  Object* root = OverlayBuilder::FullScreen(scene, "AdvertOverlay", Color{0, 0, 0, 0.96f});
  overlay_ = root;

  // Anchored to the whole screen, then made 440 units shorter and moved down 60, which leaves 280
  // free above for the countdown and close control and 160 below.
  Object* picture =
      OverlayBuilder::Box(root, "Picture", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -60}, {-80, -440});
  const PictureRef house =
      OverlayBuilder::PictureIfPresent(network_.options_.assets, network_.settings().housePicture);
  Image* image =
      OverlayBuilder::AddImage(picture, house ? Color::White() : OverlayBuilder::kCard, house);
  image->preserveAspect = true;
  image->raycastTarget = false;
  if (!house) {
    OverlayBuilder::Label(picture, "Title", "Advert", 64.0f,
                          static_cast<int>(TextAnchor::MiddleCenter), {0, 0}, {1, 1}, {0, 0},
                          {0, 0});
  }

  countdown_ =
      OverlayBuilder::Label(root, "Countdown", "", 44.0f, static_cast<int>(TextAnchor::MiddleLeft),
                            {0, 1}, {0, 1}, {360, -140}, {600, 120});
  Button* close = OverlayBuilder::AddButton(network_.options_.assets, root, "Close", "Close",
                                            {1, 1}, {-200, -140}, {300, 140});
  // An interstitial's control starts disabled, and Tick enables it when the countdown ends.
  close->SetInteractable(kind_ == AdKind::Rewarded);
  close->onClick.AddListener([this] { Close(); });
  close_ = close;
  // Fills in the countdown text at once. It must come last, since it uses the overlay, label and
  // button references set above.
  Tick();
}

// [SECTION] Banner -------------------------------------------------------------------------------

LocalBannerAd::LocalBannerAd(LocalAdNetwork& network, std::string adUnitId)
    : network_(network), adUnitId_(std::move(adUnitId)) {}

LocalBannerAd::~LocalBannerAd() {
  if (Object* o = strip_.get()) Object::Destroy(o);
}

void LocalBannerAd::Show() {
  wanted_ = true;
  if (network_.initialised_ && !IsShown()) Build();
}

void LocalBannerAd::Hide() {
  wanted_ = false;
  if (Object* o = strip_.get()) Object::Destroy(o);
  strip_.reset();
}

// Callers check IsShown first; a second call would replace the reference and leave the earlier
// strip in the scene.
void LocalBannerAd::Build() {
  Scene& scene = network_.scene_;
  BuildScope build(scene);
  Object* root = OverlayBuilder::ScreenRoot(scene);
  Object* strip = root ? OverlayBuilder::Box(root, "AdvertBanner", {0, 0}, {1, 0}, {0.5f, 0},
                                             {0, 0}, {0, kHeight})
                       : scene.CreateObject("AdvertBanner", nullptr, true);
  // Without a screen root the strip is a parentless object, so the same placement, full width
  // along the bottom edge, is set by hand.
  if (!root) {
    RectTransform& rt = *strip->rectTransform();
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 0};
    rt.pivot = {0.5f, 0};
    rt.sizeDelta = {0, kHeight};
  }
  OverlayBuilder::AddImage(strip, OverlayBuilder::kCard);
  const PictureRef picture =
      OverlayBuilder::PictureIfPresent(network_.options_.assets, network_.settings().bannerPicture);
  Object* art = OverlayBuilder::Box(strip, "Picture", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  if (picture) {
    Image* image = OverlayBuilder::AddImage(art, Color::White(), picture);
    image->preserveAspect = true;
    image->raycastTarget = false;
  } else {
    OverlayBuilder::AddLabel(art, "Advert", 34.0f, static_cast<int>(TextAnchor::MiddleCenter));
  }
  strip->SetAsLastSibling();
  // A full-screen advert stays above the banner.
  if (LocalFullScreenAd* ad = network_.showing()) OverlayBuilder::KeepOnTop(ad->overlay());
  strip_ = strip;
}

}  // namespace engine
