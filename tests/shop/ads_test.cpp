// The advertising glue: the network starts only once the agreement is accepted; the interstitial
// is paced by the openings and the win-panel exits; a paid-out rewarded advert counts as an Ad
// action and runs the pending reward, and the rewarded buttons pay their fixed rewards.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "shell/rate_controller.h"
#include "shop/rewarded_button.h"
#include "shop_fixture.h"
#include "state/pref_keys.h"

namespace shop_test {
namespace {

bool Has(const std::vector<std::string>& calls, const std::string& what) {
  return std::find(calls.begin(), calls.end(), what) != calls.end();
}

// ---- start ----------------------------------------------------------------------------------

class FirstRunAds : public ShopFixture {
 protected:
  FirstRunAds() : ShopFixture(/*agreed=*/false, /*scripted=*/true) {}
};

TEST_F(FirstRunAds, NothingReachesTheNetworkUntilTheAgreementIsAccepted) {
  Frames(10);
  EXPECT_TRUE(network->calls.empty());
  panels->Agree();
  EXPECT_EQ(network->calls, (std::vector<std::string>{"childDirected:0", "initialise"}));
  // Both slots are set up only once the network reports that it is ready.
  network->FinishInit(true);
  EXPECT_TRUE(network->interstitial.autoReload);
  EXPECT_TRUE(network->rewarded.autoReload);
  EXPECT_TRUE(Has(network->calls, "inter.load"));
  EXPECT_TRUE(Has(network->calls, "rewarded.load"));
  // The glue started once; a second raise (a later acceptance) does not start it again.
  network->calls.clear();
  PanelController::onAgreeAccepted.Raise();
  EXPECT_TRUE(network->calls.empty());
}

TEST_F(FirstRunAds, AFailedStartSetsUpNoAdvertAndRewardsNeverPay) {
  panels->Agree();
  network->calls.clear();
  network->FinishInit(false);
  EXPECT_TRUE(network->calls.empty());
  EXPECT_FALSE(network->interstitial.events.closed);
  EXPECT_FALSE(network->rewarded.events.earned);
}

class Ads : public ShopFixture {};

TEST_F(Ads, OnALaterStartTheNetworkStartsOnTheFirstFrameAndBothSlotsLoad) {
  EXPECT_FALSE(Local().childDirected());
  RunFor(LOAD_DELAY + 0.2f);
  EXPECT_TRUE(Local().initialised());
  EXPECT_TRUE(Local().Interstitial().IsLoaded());
  EXPECT_TRUE(Local().Rewarded().IsLoaded());
  EXPECT_TRUE(Local().Interstitial().automaticReload());
  EXPECT_EQ(Interstitial::adUnitId, "unit-i");
  EXPECT_EQ(RewardedAds::adUnitId, "unit-r");
}

// ---- interstitial pacing ---------------------------------------------------------------------

class Pacing : public ShopFixture {
 protected:
  Pacing() : ShopFixture(/*agreed=*/true, /*scripted=*/true) {
    network->FinishInit(true);
    {
      engine::BuildScope scope(eng.scene());
      canvas->AddComponent<RateСontroller>();
    }
    network->calls.clear();
  }
  // How often the rating prompt was asked for.
  int Reviews() { return eng.prefs().getInt(PrefKeys::RATE_COUNT, 0); }
  // One win-panel exit with `openings` containers opened in the player's lifetime.
  void Exit(int openings) {
    SetOpenings(openings);
    inter->TryShowInter();
  }
  int Shows() const {
    return static_cast<int>(
        std::count(network->calls.begin(), network->calls.end(), std::string("inter.show")));
  }
};

TEST_F(Pacing, AMultipleOfSevenAsksForTheRatingPromptInsteadAndLeavesTheCount) {
  struct Case {
    int openings;
    int countBefore;
  };
  for (const Case& c : {Case{0, 0}, Case{14, 3}, Case{21, 2}}) {
    SCOPED_TRACE(c.openings);
    eng.prefs().setInt(PrefKeys::RATE_COUNT, 0);
    Interstitial::count = c.countBefore;
    network->interstitial.loaded = true;
    network->calls.clear();
    Exit(c.openings);
    EXPECT_EQ(Reviews(), 1);
    EXPECT_EQ(Interstitial::count, c.countBefore);
    EXPECT_TRUE(network->calls.empty()) << "no advert is even looked at";
  }
}

TEST_F(Pacing, TheFourthEligibleExitShowsALoadedAdvertAndStartsCountingAgain) {
  network->interstitial.loaded = true;
  for (int openings : {15, 16, 17}) {
    Exit(openings);
    EXPECT_EQ(Shows(), 0) << openings;
  }
  EXPECT_EQ(Interstitial::count, 3);
  Exit(18);
  EXPECT_EQ(Shows(), 1);
  EXPECT_EQ(Interstitial::count, 0);
  EXPECT_EQ(Reviews(), 0);
  // A multiple of seven between them neither counts nor shows.
  Exit(19);
  Exit(20);
  Exit(21);
  Exit(22);
  EXPECT_EQ(Interstitial::count, 3);
  EXPECT_EQ(Reviews(), 1);
}

TEST_F(Pacing, WithNothingLoadedTheFourthExitAsksForALoadAndTheFifthShowsIt) {
  for (int openings : {15, 16, 17, 18}) Exit(openings);
  EXPECT_EQ(Shows(), 0);
  EXPECT_TRUE(Has(network->calls, "inter.load"));
  EXPECT_EQ(Interstitial::count, 4);
  network->interstitial.loaded = true;
  Exit(19);
  EXPECT_EQ(Shows(), 1);
  EXPECT_EQ(Interstitial::count, 0);
}

TEST_F(Pacing, AClosedOrFailedAdvertAsksForTheNextOne) {
  network->calls.clear();
  network->interstitial.events.closed();
  network->interstitial.events.openFailed(engine::AdError{engine::AdErrorCode::NotLoaded, "x"});
  EXPECT_EQ(std::count(network->calls.begin(), network->calls.end(), std::string("inter.load")), 2);
  // A failed load is left to the network's own reload.
  network->calls.clear();
  network->interstitial.events.loadFailed(engine::AdError{});
  EXPECT_TRUE(network->calls.empty());
}

TEST_F(Ads, TheLocalNetworkShowsTheInterstitialOnTheFourthExit) {
  RunFor(LOAD_DELAY + 0.2f);
  for (int openings : {1, 2, 3, 4}) {
    SetOpenings(openings);
    inter->TryShowInter();
  }
  Frames(1);
  EXPECT_TRUE(Local().Interstitial().IsShowing());
  // Closed after its countdown, the slot loads the next advert by itself.
  RunFor(INTERSTITIAL_COUNTDOWN + 0.2f);
  Local().Interstitial().Close();
  RunFor(LOAD_DELAY + 0.2f);
  EXPECT_TRUE(Local().Interstitial().IsLoaded());
}

// ---- rewarded adverts --------------------------------------------------------------------------

TEST_F(Ads, APaidOutAdvertCountsOneAdActionAndRunsThePendingActionOnce) {
  RunFor(LOAD_DELAY + 0.2f);
  int paid = 0;
  RewardedAds::onReward = [&] { ++paid; };
  RewardedAds::ShowRewarded();
  WatchRewarded();
  EXPECT_EQ(paid, 1);
  EXPECT_FALSE(RewardedAds::onReward) << "cleared as it paid out";
  EXPECT_EQ(AdCounters(false), 1);
  EXPECT_EQ(AdCounters(true), 1);
  // A later advert shown without a new action counts, but never replays the last reward.
  RunFor(LOAD_DELAY + 0.2f);
  RewardedAds::ShowRewarded();
  WatchRewarded();
  EXPECT_EQ(paid, 1);
  EXPECT_EQ(AdCounters(false), 2);
  EXPECT_EQ(AdCounters(true), 2);
}

TEST_F(Ads, AnActionSetByTheRewardItselfStaysPending) {
  RunFor(LOAD_DELAY + 0.2f);
  int first = 0;
  int second = 0;
  RewardedAds::onReward = [&] {
    ++first;
    RewardedAds::onReward = [&] { ++second; };
  };
  RewardedAds::ShowRewarded();
  WatchRewarded();
  RunFor(LOAD_DELAY + 0.2f);
  RewardedAds::ShowRewarded();
  WatchRewarded();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
}

TEST_F(Ads, AnAdvertClosedBeforeItPaysRunsNothingAndCountsNothing) {
  RunFor(LOAD_DELAY + 0.2f);
  int paid = 0;
  RewardedAds::onReward = [&] { ++paid; };
  RewardedAds::ShowRewarded();
  RunFor(REWARDED_COUNTDOWN / 2);
  Local().Rewarded().Close();
  Frames(2);
  EXPECT_EQ(paid, 0);
  EXPECT_EQ(AdCounters(false), 0);
  EXPECT_EQ(AdCounters(true), 0);
  // Closing asked for the next advert.
  RunFor(LOAD_DELAY + 0.2f);
  EXPECT_TRUE(Local().Rewarded().IsLoaded());
}

TEST_F(Ads, ShowingWithNothingLoadedOnlyAsksForALoad) {
  // Before the network has loaded anything.
  RewardedAds::ShowRewarded();
  Frames(1);
  EXPECT_EQ(Local().showing(), nullptr);
  RunFor(LOAD_DELAY + 0.2f);
  EXPECT_TRUE(Local().Rewarded().IsLoaded());
}

class RewardedButtons : public ShopFixture {
 protected:
  RewardedButtons() {
    engine::BuildScope scope(eng.scene());
    adsPanel = LayoutKit::Fill("AdsPanel", canvas);
    engine::Object* o = LayoutKit::Place("Rewarded", adsPanel, {0.5f, 0.5f}, {0, 0}, {400, 140});
    engine::Button* button = LayoutKit::MakeButton(o, LayoutKit::ButtonStyle::Primary);
    rewarded = o->AddComponent<RewardedButton>();
    rewarded->_button = button;
    rewarded->_adsPanel = adsPanel;
  }
  engine::Object* adsPanel = nullptr;
  RewardedButton* rewarded = nullptr;
};

TEST_F(RewardedButtons, EachTypePaysItsRewardReopensThePanelAndHidesItsPanel) {
  struct Case {
    RewardType type;
    float gold;
    float coins;
    int gifts;
  };
  RunFor(LOAD_DELAY + 0.2f);
  const Case cases[] = {{RewardType::Coins, 2000, 0, 0},
                        {RewardType::Gift, 2000, 0, 1},
                        {RewardType::Silver, 2000, 2000, 1}};
  int counted = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    adsPanel->SetActive(true);
    rewarded->_rewardType = c.type;
    const int shownBefore = inventoryShows->shown;
    Tap(*rewarded);
    ASSERT_NE(Local().showing(), nullptr);
    WatchRewarded();
    EXPECT_FLOAT_EQ(Storage::Gold(), c.gold);
    EXPECT_FLOAT_EQ(Storage::Coins(), c.coins);
    EXPECT_EQ(CountEntries(ItemType::Gift, ""), c.gifts);
    EXPECT_EQ(inventoryShows->shown, shownBefore + 1) << "the current panel is shown anew";
    EXPECT_FALSE(adsPanel->activeSelf());
    EXPECT_EQ(AdCounters(true), ++counted);
    RunFor(LOAD_DELAY + 0.2f);
  }
}

TEST_F(RewardedButtons, WithNoAdvertLoadedAPressDoesNothing) {
  rewarded->_rewardType = RewardType::Silver;
  int earlier = 0;
  RewardedAds::onReward = [&] { ++earlier; };
  Tap(*rewarded);  // the network has not loaded yet
  EXPECT_EQ(Local().showing(), nullptr);
  // The pending action is still the earlier one.
  RunFor(LOAD_DELAY + 0.2f);
  RewardedAds::ShowRewarded();
  WatchRewarded();
  EXPECT_EQ(earlier, 1);
  EXPECT_FLOAT_EQ(Storage::Coins(), 0.0f);
  EXPECT_TRUE(adsPanel->activeSelf());
}

}  // namespace
}  // namespace shop_test
