// The local ad network: loads finish after the configured delay and fill at the configured rate;
// an unfilled load is retried by itself when automatic reload is on; a shown advert is an overlay
// on top of the screen; a rewarded advert pays only once its countdown has run out; the banner
// comes and goes. Every callback arrives from the frame loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/random.h"
#include "platform/services/local_ad_network.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "services_fixture.h"

namespace engine {
namespace {

// Every event of a slot, in order, as short words.
struct EventLog {
  std::vector<std::string> events;
  // The handlers capture this log by pointer, so it must stay alive and in place for as long as a
  // slot may still call them. Error codes are logged as bare numbers, which lets a test compare a
  // whole run of events as one list of strings, such as "loadFailed:2".
  AdEvents Handlers() {
    AdEvents e;
    e.loaded = [this] { events.push_back("loaded"); };
    e.loadFailed = [this](const AdError& err) {
      events.push_back("loadFailed:" + std::to_string(static_cast<int>(err.code)));
    };
    e.opened = [this] { events.push_back("opened"); };
    e.openFailed = [this](const AdError& err) {
      events.push_back("openFailed:" + std::to_string(static_cast<int>(err.code)));
    };
    e.closed = [this] { events.push_back("closed"); };
    e.earned = [this] { events.push_back("earned"); };
    return e;
  }
  // Compares whole entries, so a failure is found only together with its code: "loadFailed" alone
  // would count 0.
  int Count(const std::string& what) const {
    int n = 0;
    for (const std::string& e : events) n += e == what;
    return n;
  }
};

class AdsTest : public services_test::EngineFixture {
 protected:
  AdsTest() : loop(eng.scene()) {}

  // Builds and initialises a network with short, known delays, which the waits in the tests are
  // worked out from. The random source is passed on as a bare pointer, so a caller that gives one
  // must keep it alive until the network is gone.
  LocalAdNetwork& Make(float fillRate, Random* random = nullptr) {
    LocalAdNetwork::Options o;
    o.ads.loadDelaySeconds = 1.0f;
    o.ads.fillRate = fillRate;
    o.ads.rewardedCountdownSeconds = 5.0f;
    o.ads.interstitialCountdownSeconds = 3.0f;
    o.ads.reloadDelaySeconds = 4.0f;
    o.ads.housePicture = PictureRef{"UI/Ads/house_advert"};
    o.units.rewarded = "unit-r";
    o.random = random;
    o.assets = &eng.assets();
    network = std::make_unique<LocalAdNetwork>(eng.scene(), loop, o);
    bool ready = false;
    // The callback writes to a local by reference, so it has to run before this method returns.
    // The checks around the single frame prove that it comes from the frame loop and not from
    // inside Initialise.
    network->Initialise([&](const AdInitResult& r) { ready = r.success; });
    EXPECT_FALSE(ready);
    Frames(1);
    EXPECT_TRUE(ready);
    return *network;
  }

  // Declared before the network, which is built on a reference to it, so that the loop is
  // destroyed after the network.
  ServiceLoop loop;
  std::unique_ptr<LocalAdNetwork> network;
  EventLog log;
};

TEST_F(AdsTest, AnUnfilledLoadFailsAfterTheDelayAndReloadsByItself) {
  LocalAdNetwork& ads = Make(0.0f);
  LocalFullScreenAd& ad = ads.Interstitial();
  ad.SetAutomaticReload(true);
  ad.SetEvents(log.Handlers());
  ad.Load();
  // The load is due at 1.0 s, so the waits look at 0.9 s and 1.1 s. The retry begins 4 s after the
  // failure, at about 5.0 s, and fails at about 6.0 s; the later looks, at 4.9 s and 6.2 s, fall
  // on either side of that.
  RunFor(0.9);
  EXPECT_TRUE(log.events.empty());
  RunFor(0.2);
  EXPECT_EQ(log.events, (std::vector<std::string>{"loadFailed:2"}));
  EXPECT_TRUE(ad.reloadPending());
  // The retry waits the reload delay, then loads (and fails) again.
  RunFor(3.8);
  EXPECT_EQ(log.Count("loadFailed:2"), 1);
  RunFor(1.3);
  EXPECT_EQ(log.Count("loadFailed:2"), 2);
  EXPECT_FALSE(ad.IsLoaded());
}

TEST_F(AdsTest, WithoutAutomaticReloadAFailedLoadStaysFailed) {
  LocalAdNetwork& ads = Make(0.0f);
  ads.Rewarded().SetEvents(log.Handlers());
  ads.Rewarded().Load();
  // Long enough for a retry to show itself: 1 s load, 4 s reload delay and 1 s load again make 6
  // s.
  RunFor(10);
  EXPECT_EQ(log.events, (std::vector<std::string>{"loadFailed:2"}));
  EXPECT_FALSE(ads.Rewarded().reloadPending());
}

TEST_F(AdsTest, LoadsBeforeInitialisationFail) {
  LocalAdNetwork::Options o;
  network = std::make_unique<LocalAdNetwork>(eng.scene(), loop, o);
  network->Interstitial().SetEvents(log.Handlers());
  // Initialise was not called, and the failure carries code 1, unlike the code 2 of an unfilled
  // load.
  network->Interstitial().Load();
  Frames(2);
  EXPECT_EQ(log.events, (std::vector<std::string>{"loadFailed:1"}));
}

TEST_F(AdsTest, TheFillRateDrawsReplayWithTheSameSeed) {
  // Each call starts a new generator and a new network, so two calls with one seed share no state
  // and must give the same sequence.
  auto outcomes = [&](std::uint64_t seed) {
    SeededRandom random(seed);
    LocalAdNetwork& ads = Make(0.5f, &random);
    std::vector<bool> filled;
    LocalFullScreenAd& ad = ads.Interstitial();
    AdEvents e;
    e.loaded = [&] { filled.push_back(true); };
    e.loadFailed = [&](const AdError&) { filled.push_back(false); };
    ad.SetEvents(e);
    for (int i = 0; i < 40; ++i) {
      ad.Load();
      RunFor(1.1);
      if (ad.IsLoaded()) {
        ad.Show();
        Frames(1);
        ad.Close();  // an interstitial closes once its countdown is over
        // Together with the frame before it, this passes the 3 s countdown, so the Close that
        // follows comes when an interstitial may be closed.
        RunFor(3.1);
        ad.Close();
        Frames(1);
      }
    }
    // The network goes first, while the generator and the vector that its handlers refer to still
    // exist.
    network.reset();
    return filled;
  };
  const std::vector<bool> a = outcomes(7);
  // One outcome for each of the 40 loads: none was lost or reported twice.
  ASSERT_EQ(a.size(), 40u);
  EXPECT_EQ(a, outcomes(7));
  const auto fills = std::count(a.begin(), a.end(), true);
  // About 20 fills are expected at a rate of 0.5; the bounds accept 9 to 31.
  EXPECT_GT(fills, 8);
  EXPECT_LT(fills, 32);
}

TEST_F(AdsTest, ARewardedAdvertPaysOnceItsCountdownHasRunOut) {
  LocalAdNetwork& ads = Make(1.0f);
  LocalFullScreenAd& ad = ads.Rewarded();
  ad.SetEvents(log.Handlers());
  ad.Load();
  RunFor(1.1);
  ASSERT_TRUE(ad.IsLoaded());
  ad.Show();
  EXPECT_FALSE(ad.IsLoaded()) << "showing uses the advert up";
  ASSERT_NE(ad.overlay(), nullptr);
  EXPECT_EQ(ad.overlay()->parent(), canvas);
  Frames(1);
  EXPECT_EQ(log.events, (std::vector<std::string>{"loaded", "opened"}));

  // The overlay covers the screen: a tap anywhere lands on it.
  const std::vector<Object*> hits = eng.ui().RaycastAll({540, 960});
  ASSERT_FALSE(hits.empty());
  // The topmost hit may be a child of the overlay, such as its picture, rather than the overlay
  // itself.
  EXPECT_TRUE(hits.front() == ad.overlay() || hits.front()->IsChildOf(ad.overlay()));
  EXPECT_EQ(ad.countdownText()->text, "Reward in 5");
  Image* picture = ad.overlay()->Find("Picture")->GetComponent<Image>();
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->sprite.path, "UI/Ads/house_advert") << "the generated house advert is shown";

  // Stops just short of the 5 s countdown; the next 0.4 s carries it past the end.
  RunFor(4.8);
  EXPECT_EQ(log.Count("earned"), 0);
  RunFor(0.4);
  EXPECT_EQ(log.Count("earned"), 1);
  EXPECT_EQ(ad.countdownText()->text, "Reward earned");
  ad.closeButton()->Press();
  Frames(2);
  EXPECT_EQ(log.events, (std::vector<std::string>{"loaded", "opened", "earned", "closed"}));
  EXPECT_EQ(canvas->Find("AdvertOverlay"), nullptr);
  EXPECT_FALSE(ad.IsShowing());
}

TEST_F(AdsTest, ClosingARewardedAdvertEarlyPaysNothing) {
  LocalAdNetwork& ads = Make(1.0f);
  LocalFullScreenAd& ad = ads.Rewarded();
  ad.SetEvents(log.Handlers());
  ad.Load();
  RunFor(1.1);
  ad.Show();
  RunFor(4.0);
  // Unlike an interstitial, a rewarded advert can be closed during its countdown, here after 4 of
  // 5 s, at the price of the reward.
  ASSERT_TRUE(ad.closeButton()->IsInteractable());
  ad.closeButton()->Press();
  // Runs well past the moment the countdown would have ended, so a reward paid after closing would
  // be caught.
  RunFor(5.0);
  EXPECT_EQ(log.events, (std::vector<std::string>{"loaded", "opened", "closed"}));
}

TEST_F(AdsTest, AnInterstitialClosesOnlyAfterItsCountdown) {
  LocalAdNetwork& ads = Make(1.0f);
  LocalFullScreenAd& ad = ads.Interstitial();
  ad.SetEvents(log.Handlers());
  ad.Load();
  RunFor(1.1);
  ad.Show();
  Frames(1);
  EXPECT_FALSE(ad.closeButton()->IsInteractable());
  EXPECT_EQ(ad.countdownText()->text, "Close in 3");
  // A press on a button that is not interactable must be ignored; the advert is still showing a
  // second later.
  ad.closeButton()->Press();
  RunFor(1.0);
  EXPECT_TRUE(ad.IsShowing());
  RunFor(2.1);
  ASSERT_TRUE(ad.closeButton()->IsInteractable());
  ad.closeButton()->Press();
  Frames(1);
  EXPECT_EQ(log.events, (std::vector<std::string>{"loaded", "opened", "closed"}));
}

TEST_F(AdsTest, ShowingWithoutALoadedAdvertOrOverAnotherFails) {
  LocalAdNetwork& ads = Make(1.0f);
  EventLog other;
  ads.Interstitial().SetEvents(log.Handlers());
  ads.Rewarded().SetEvents(other.Handlers());
  // Nothing has been loaded yet, which gives code 3. The later refusal, with the rewarded advert
  // already on screen, gives code 4.
  ads.Interstitial().Show();
  Frames(1);
  EXPECT_EQ(log.events, (std::vector<std::string>{"openFailed:3"}));
  ads.Interstitial().Load();
  ads.Rewarded().Load();
  RunFor(1.1);
  ads.Rewarded().Show();
  ads.Interstitial().Show();
  Frames(1);
  EXPECT_EQ(log.events.back(), "openFailed:4");
  EXPECT_TRUE(ads.Interstitial().IsLoaded()) << "a refused show keeps the advert";
}

TEST_F(AdsTest, TheOverlayStaysAboveObjectsAddedAfterIt) {
  LocalAdNetwork& ads = Make(1.0f);
  ads.Rewarded().Load();
  RunFor(1.1);
  ads.Rewarded().Show();
  // The new panel is added as a later sibling than the overlay; within one frame the overlay must
  // be the last child again.
  Object::CreateUI("LatePanel", canvas);
  Frames(1);
  EXPECT_EQ(canvas->GetChild(canvas->childCount() - 1), ads.Rewarded().overlay());
}

TEST_F(AdsTest, TheBannerAppearsAtTheBottomOnceInitialisedAndHides) {
  LocalAdNetwork::Options o;
  network = std::make_unique<LocalAdNetwork>(eng.scene(), loop, o);
  LocalBannerAd& banner = network->Banner();
  // Asked for before initialisation, the banner stays hidden, but the request is kept: it appears
  // after Initialise without a second Show.
  banner.Show();
  EXPECT_FALSE(banner.IsShown());
  network->Initialise({});
  Frames(2);
  ASSERT_TRUE(banner.IsShown());
  const Rect r = eng.ui().CanvasRect(*banner.strip());
  EXPECT_FLOAT_EQ(r.y, 0.0f);
  EXPECT_FLOAT_EQ(r.width, kCanvasWidth);
  EXPECT_FLOAT_EQ(r.height, LocalBannerAd::kHeight);
  banner.Hide();
  Frames(1);
  EXPECT_FALSE(banner.IsShown());
  EXPECT_EQ(canvas->Find("AdvertBanner"), nullptr);
}

}  // namespace
}  // namespace engine
