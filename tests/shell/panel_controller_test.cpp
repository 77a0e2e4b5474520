// The panel hub on the real screen: the first-run sequence for fresh and returning players, what
// each Open operation runs (mission check, click, screen view, which panel is current), overlays
// staying above panel switches, the tab bar, the privacy-policy link and the money labels.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "battlepass/battle_pass_core.h"
#include "catalogue/data_base_handler.h"
#include "platform/audio/audio_source.h"
#include "scoped_subscription.h"
#include "screen_fixture.h"
#include "shell/left_panel_profile.h"
#include "shell/money_text.h"
#include "shell/sound_contoller.h"
#include "state/pref_keys.h"
#include "state/storage.h"

namespace screen_test {
namespace {

using Views = std::vector<std::string>;

// The fixture tests build the whole screen, drive the hub by tapping captions or calling its
// methods, and then read back object visibility, stored preferences and the analytics log.
// Preferences steer the start-up, so they are written before the screen starts: without a stored
// agreement the shop opens under the agreement panel, and with one the inventory opens. A table of
// Open operations feeds one parameterised test, which compares snapshots taken before a call with
// the state after it. Panel switches replace _currentPanel while overlays leave it alone, and the
// checks on both depend on that split.
class PanelControllerTest : public ScreenFixture {};

TEST_F(PanelControllerTest, FreshPlayerSeesShopUnderAgreement) {
  int raised = 0;
  Start();
  testing_support::ScopedSubscription agreed(PanelController::onAgreeAccepted, [&] { ++raised; });

  ASSERT_NE(PanelController::instance.get(), nullptr);
  EXPECT_TRUE(Shown("Canvas/ShopPanel"));
  EXPECT_TRUE(Shown("Canvas/AgreementPanel"));
  EXPECT_FALSE(Shown("Canvas/InventoryPanel"));
  EXPECT_FALSE(Shown("Canvas/GiftPanel"));
  // The agreement lies on top, yet the shop is the current panel: the agreement is layered like an
  // overlay and does not take part in panel switching.
  EXPECT_EQ(panels()._currentPanel.get(), Find("Canvas/ShopPanel"));
  EXPECT_EQ(ScreenViews(), (Views{"ShopPanel", "AgreementPanel"}));
  EXPECT_FALSE(prefs().has(PanelController::AGREE));
  // The nickname key doubles as the mark that the gift panel has been shown, so it must still be
  // missing before the agreement is accepted.
  EXPECT_FALSE(prefs().has(PrefKeys::NICKNAME));
  EXPECT_EQ(raised, 0);
}

TEST_F(PanelControllerTest, AcceptingShowsTheGiftPanelOnce) {
  Start();
  int raised = 0;
  testing_support::ScopedSubscription agreed(PanelController::onAgreeAccepted, [&] { ++raised; });

  TapText("Accept");

  EXPECT_EQ(raised, 1);
  EXPECT_EQ(prefs().getInt(PanelController::AGREE, 0), 1);
  // The presence of the key is checked separately from its value, because a later start looks at
  // whether the key exists to decide on the gift panel.
  ASSERT_TRUE(prefs().has(PrefKeys::NICKNAME));
  EXPECT_EQ(prefs().getString(PrefKeys::NICKNAME, "unset"), "");
  EXPECT_FALSE(Shown("Canvas/AgreementPanel"));
  EXPECT_TRUE(Shown("Canvas/GiftPanel"));
  // The gift panel opens above the shop; the shop stays current.
  EXPECT_TRUE(Shown("Canvas/ShopPanel"));
  // A failed ASSERT leaves the test here, which keeps back() from being called on an empty log.
  ASSERT_FALSE(events().empty());
  // The agree event must be the last one logged, so showing the gift panel may not log anything
  // after it.
  EXPECT_EQ(events().back().event, "agree");
  EXPECT_EQ(EventCount("agree"), 1);
}

// A returning player starts on the inventory; the event is raised on the first frame, and the
// gift panel comes only for a player who has never been shown it.
struct ReturningCase {
  // Becomes the suffix of the test name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  bool hasNickname;
  // The expected result, not an input: whether the gift panel is visible after the first frame.
  bool giftShown;
};

class ReturningPlayer : public ScreenFixture,
                        public ::testing::WithParamInterface<ReturningCase> {};

TEST_P(ReturningPlayer, StartsOnTheInventory) {
  const ReturningCase& c = GetParam();
  prefs().setInt(PanelController::AGREE, 1);
  if (c.hasNickname) prefs().setString(PrefKeys::NICKNAME, "");
  int raised = 0;
  // Start-up is spelled out in steps here so that the handler can be attached after the screen is
  // built and before the first frame raises the event.
  app::RunInitialisers();
  app::RunLayoutWave(eng, screen::BuildScreen);
  // Subscribed during the layout wave, as the advertising glue is.
  testing_support::ScopedSubscription agreed(PanelController::onAgreeAccepted, [&] { ++raised; });
  Frame();

  EXPECT_EQ(raised, 1);
  EXPECT_TRUE(Shown("Canvas/InventoryPanel"));
  EXPECT_FALSE(Shown("Canvas/ShopPanel"));
  EXPECT_FALSE(Shown("Canvas/AgreementPanel"));
  EXPECT_EQ(Shown("Canvas/GiftPanel"), c.giftShown);
  // This holds in both cases. For NeverGivenTheGift the key was missing at the start, so showing
  // the gift must have written it, which stops the gift from coming again on the next run.
  EXPECT_TRUE(prefs().has(PrefKeys::NICKNAME));
  EXPECT_EQ(panels()._currentPanel.get(), Find("Canvas/InventoryPanel"));
  // Starting on the inventory logs no screen view, although OpenInventoryPanel does log one when
  // it is called later.
  EXPECT_TRUE(ScreenViews().empty());
  // onAgreeAccepted is raised for returning players too, but the analytics event belongs to the
  // act of accepting and must not be logged again.
  EXPECT_EQ(EventCount("agree"), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReturningPlayer,
                         ::testing::Values(ReturningCase{"NicknameStored", true, false},
                                           ReturningCase{"NeverGivenTheGift", false, true}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// ---- the Open operations ------------------------------------------------------------------------

struct OpenCase {
  const char* name;
  // Takes the hub as an argument because the table is built while tests are being registered,
  // before any screen exists.
  std::function<void(PanelController&)> open;
  const char* screenView;  // "" for none
  bool click;
  // Whether the operation runs the mission check, which the test sees as a rise in the star count.
  bool missionCheck;
  const char* current;  // the panel current afterwards; "" when unchanged
  const char* overlay;  // the overlay shown above it; "" for none
};

// Called only from inside the table's lambdas, so the database is read when an operation runs and
// not when the table is built. The database must hold at least one weapon, since front() on an
// empty vector is undefined.
const Weapon& SomeWeapon() {
  return DataBaseHandler::WeaponDatabase().weapons.front();
}

// The table is a function-local static, built on the first call. Test registration reads its size
// and names, so a namespace-level object could be used before it was initialised. A new row
// becomes a new test without further changes.
const std::vector<OpenCase>& OpenCases() {
  // The reported screen name does not always match the panel. OpenInspectPanel shows and reports
  // WinPanel, OpenWinGiftPanel shows WinPanel but reports GiftPanel, and OpenBattlePasswTasksPanel
  // shows its own panel but reports BattlePassPanel.
  static const std::vector<OpenCase> cases = {
      {"OpenCasePanel",
       [](PanelController& p) { p.OpenCasePanel(SimulatorType::Case, "ember_case", {0}); },
       "OpenCasePanel", true, true, "Canvas/OpenCasePanel", ""},
      {"OpenWinPanel", [](PanelController& p) { p.OpenWinPanel(SomeWeapon()); }, "WinPanel", false,
       true, "Canvas/WinPanel", ""},
      {"OpenInspectPanel", [](PanelController& p) { p.OpenInspectPanel(SomeWeapon()); }, "WinPanel",
       false, true, "Canvas/WinPanel", ""},
      {"OpenWinGiftPanel",
       [](PanelController& p) {
         p.OpenWinGiftPanel(DataBaseHandler::GiftDatabase().gifts.front());
       },
       "GiftPanel", false, true, "Canvas/WinPanel", ""},
      {"OpenInventoryPanel", [](PanelController& p) { p.OpenInventoryPanel(); }, "InventoryPanel",
       true, true, "Canvas/InventoryPanel", ""},
      {"OpenSettingsPanel", [](PanelController& p) { p.OpenSettingsPanel(); }, "Settings", true,
       true, "Canvas/SettingsPanel", ""},
      {"OpenPresentADSPanel", [](PanelController& p) { p.OpenPresentADSPanel(); }, "PresentADS",
       true, true, "Canvas/PresentADSPanel", ""},
      {"OpenShop", [](PanelController& p) { p.OpenShop(); }, "ShopPanel", true, true,
       "Canvas/ShopPanel", ""},
      {"OpenPromocode", [](PanelController& p) { p.OpenPromocode(); }, "PromoPanel", true, true,
       "Canvas/PromoPanel", ""},
      {"OpenProfilePanel", [](PanelController& p) { p.OpenProfilePanel(); }, "ProfilePanel", true,
       true, "Canvas/ProfilePanel", ""},
      {"OpenGamePanel", [](PanelController& p) { p.OpenGamePanel(); }, "GamePanel", true, true,
       "Canvas/GamePanel", ""},
      {"OpenAvatarPanel", [](PanelController& p) { p.OpenAvatarPanel(); }, "AvatarPanel", true,
       true, "Canvas/AvatarPanel", ""},
      {"OpenBattlePassPanel", [](PanelController& p) { p.OpenBattlePassPanel(); },
       "BattlePassPanel", true, true, "Canvas/BattlePassPanel", ""},
      {"OpenBattlePasswTasksPanel", [](PanelController& p) { p.OpenBattlePasswTasksPanel(); },
       "BattlePassPanel", true, true, "Canvas/BattlePassTasksPanel", ""},
      {"OpenCraftingPanel", [](PanelController& p) { p.OpenCraftingPanel(0); }, "CraftingPanel",
       true, true, "Canvas/CraftingPanel", ""},
      {"OpenMarket", [](PanelController& p) { p.OpenMarket(); }, "MarketPanel", true, false,
       "Canvas/MarketPanel", ""},
      {"OpenMarketItemFromMarket", [](PanelController& p) { p.OpenMarketItemFromMarket(); },
       "MarketItemPanel", true, false, "Canvas/MarketItemPanel", ""},
      {"OpenMarketItemFromInventory", [](PanelController& p) { p.OpenMarketItemFromInventory(); },
       "MarketItemPanel", true, false, "Canvas/MarketItemPanel", ""},
      {"OpenFilter", [](PanelController& p) { p.OpenFilter(); }, "FilterPanel", true, false,
       "Canvas/FilterPanel", ""},
      {"OpenBuyPanel", [](PanelController& p) { p.OpenBuyPanel("ember_case", ItemType::Case); },
       "BuyPanel", true, true, "", "Canvas/BuyPanel"},
      {"OpenBuyCoinsPanel", [](PanelController& p) { p.OpenBuyCoinsPanel("1B", ItemType::Box); },
       "BuySilverPanel", true, true, "", "Canvas/BuySilverPanel"},
      {"OpenNickNameModule", [](PanelController& p) { p.OpenNickNameModule(false); },
       "NicknamePanel", false, false, "", "Canvas/NicknamePanel"},
      {"OpenInspectWeapon", [](PanelController& p) { p.OpenInspectWeapon(SomeWeapon(), 0); }, "",
       false, false, "", "Canvas/InspectPanel"},
      {"OpenCustomWeapon", [](PanelController& p) { p.OpenCustomWeapon(0); }, "", false, false, "",
       "Canvas/CustomizationPanel"},
  };
  return cases;
}

// The parameter is an index into OpenCases().
class OpenOperation : public ScreenFixture, public ::testing::WithParamInterface<std::size_t> {
 protected:
  // The order matters. The preferences come before Start() so that the inventory is current with
  // no agreement or gift in the way. The season counter is set after it, so a mission check during
  // start-up cannot pay the stars before the operation under test runs.
  void SetUp() override {
    prefs().setInt(PanelController::AGREE, 1);
    prefs().setString(PrefKeys::NICKNAME, "");
    Start();
    Storage::AddItem(ItemType::Case, "ember_case");
    // A completed season mission: the next mission check pays its stars.
    prefs().setInt(BattlePassCore::SeasonCounterTag(MissionType::Case), 1000);
    // Comes last so that a sound started by the set-up is not counted as a click of the operation.
    ClearEffects();
  }
  // Empties the effect pool, so that afterwards every source with a clip played it just now.
  void ClearEffects() {
    for (auto& source : SoundContoller::instance->_sources) {
      source->Stop();
      source->clip = nullptr;
    }
  }
  // Counts the effect sources that hold the click clip, which is meaningful only after
  // ClearEffects(). Testing the clip first keeps an emptied source from matching a click clip that
  // is itself null.
  int Clicks() const {
    int n = 0;
    for (const auto& source : SoundContoller::instance->_sources) {
      n += source->clip && source->clip == SoundContoller::instance->_click ? 1 : 0;
    }
    return n;
  }
};

TEST_P(OpenOperation, RunsItsStepsAndReportsItsScreen) {
  const OpenCase& c = OpenCases()[GetParam()];
  // Without a click clip Clicks() would return 0 whatever happened, and the rows that expect no
  // click would prove nothing.
  ASSERT_NE(SoundContoller::instance->_click, nullptr);
  engine::Object* before = panels()._currentPanel.get();
  const int starsBefore = BattlePassCore::CountOfStars();
  // Start-up has already logged events, so only entries from this index on belong to the
  // operation.
  const std::size_t eventsBefore = events().size();

  c.open(panels());

  EXPECT_EQ(Clicks(), c.click ? 1 : 0);
  // Compares two booleans: the stars must rise when a mission check is expected and must not rise
  // when it is not. The size of the reward is left open.
  EXPECT_EQ(BattlePassCore::CountOfStars() > starsBefore, c.missionCheck);
  Views views;
  for (std::size_t i = eventsBefore; i < events().size(); ++i) {
    if (events()[i].event == engine::JsonlAnalytics::kScreenViewEvent) {
      views.push_back(events()[i].screenName);
      EXPECT_EQ(events()[i].screenClass, events()[i].screenName);
    }
  }
  EXPECT_EQ(views, std::string(c.screenView).empty() ? Views{} : Views{c.screenView});

  // An overlay row names no current panel, so the panel from before the call must still be current
  // and visible.
  engine::Object* expected = std::string(c.current).empty() ? before : Find(c.current);
  ASSERT_NE(expected, nullptr);
  EXPECT_EQ(panels()._currentPanel.get(), expected);
  EXPECT_TRUE(expected->activeInHierarchy());
  // Skipped for overlays and also for OpenInventoryPanel, where the inventory was current already
  // and must stay active.
  if (expected != before) {
    EXPECT_FALSE(before->activeSelf());
  }
  if (!std::string(c.overlay).empty()) {
    EXPECT_TRUE(Shown(c.overlay));
  }
}

// Range excludes its end, so the indices run from 0 to size() - 1 and each table row gives one
// test.
INSTANTIATE_TEST_SUITE_P(All, OpenOperation, ::testing::Range<std::size_t>(0, OpenCases().size()),
                         [](const auto& testInfo) {
                           return std::string(OpenCases()[testInfo.param].name);
                         });

TEST_F(PanelControllerTest, OverlaysStayAcrossPanelSwitches) {
  prefs().setInt(PanelController::AGREE, 1);
  prefs().setString(PrefKeys::NICKNAME, "");
  Start();
  // The buy panel is opened over the inventory and not closed again, so it has to survive both
  // switches that follow.
  panels().OpenBuyPanel("ember_case", ItemType::Case);
  panels().OpenSettingsPanel();
  panels().OpenInventoryPanel();
  EXPECT_TRUE(Shown("Canvas/BuyPanel"));
  EXPECT_TRUE(Shown("Canvas/InventoryPanel"));

  panels().OpenInspectWeapon(SomeWeapon(), 0);
  panels().CloseInspectWeapon();
  panels().OpenCustomWeapon(0);
  panels().CloseCustomWeapon();
  EXPECT_FALSE(Shown("Canvas/InspectPanel"));
  EXPECT_FALSE(Shown("Canvas/CustomizationPanel"));
  EXPECT_EQ(panels()._currentPanel.get(), Find("Canvas/InventoryPanel"));
}

// A when-shown handler that counts how often its panel was shown.
class ShowCounter : public engine::Component {
 public:
  int shown = 0;
  void OnEnable() override { ++shown; }
};

TEST_F(PanelControllerTest, ReopeningRunsTheWhenShownHandlersAgain) {
  prefs().setInt(PanelController::AGREE, 1);
  prefs().setString(PrefKeys::NICKNAME, "");
  Start();
  auto* counter = Find("Canvas/InventoryPanel")->AddComponent<ShowCounter>();
  // Adding a component to a visible panel may already run OnEnable, so the baseline is read
  // afterwards instead of being taken as zero.
  const int start = counter->shown;

  panels().ReOpenPanel();
  // A panel that merely stayed visible would leave the count alone, so reopening has to run the
  // handlers again exactly once.
  EXPECT_EQ(counter->shown, start + 1);
  // Opening the panel that is already current also shows it afresh.
  panels().OpenInventoryPanel();
  EXPECT_EQ(counter->shown, start + 2);
  EXPECT_TRUE(Shown("Canvas/InventoryPanel"));
}

TEST_F(PanelControllerTest, TabBarDisablesItsOwnTabAndOpensTheOthers) {
  prefs().setInt(PanelController::AGREE, 1);
  prefs().setString(PrefKeys::NICKNAME, "");
  Start();
  auto* bar = Find("Canvas/InventoryPanel/TabBar")->GetComponent<LeftPanelProfile>();
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(bar->leftButtonPanels.size(), 5u);
  for (const LeftButtonPanel& tab : bar->leftButtonPanels) {
    const bool own = tab.LeftButtonType == LeftButtonType::Inventory;
    EXPECT_EQ(tab.Button->enabled(), !own);
    EXPECT_EQ(tab.Image->enabled(), !own);
  }

  // A tap on the Inventory tab's caption reaches nothing.
  const std::size_t before = events().size();
  TapText("Inventory", 2);
  // Opening the inventory would log a screen view, so an unchanged event count shows that the tap
  // did not get through.
  EXPECT_EQ(events().size(), before);

  struct Hop {
    const char* tab;
    const char* panel;
  };
  // Each hop taps the bar of the panel reached by the hop before, so the bars of five panels are
  // exercised. The route starts on the inventory and returns to it last, because a panel's own tab
  // does not react.
  for (const Hop& hop :
       {Hop{"Settings", "Canvas/SettingsPanel"}, Hop{"Game", "Canvas/GamePanel"},
        Hop{"Present", "Canvas/PresentADSPanel"}, Hop{"Profile", "Canvas/ProfilePanel"},
        Hop{"Inventory", "Canvas/InventoryPanel"}}) {
    // The tab bar of a newly shown panel is wired on its first frame.
    Frame();
    TapText(hop.tab);
    EXPECT_EQ(panels()._currentPanel.get(), Find(hop.panel)) << hop.tab;
  }
}

TEST_F(PanelControllerTest, PrivacyPolicyOpensTheConfiguredLink) {
  Start();
  TapText("Privacy policy");
  ASSERT_EQ(launcher->launches().size(), 1u);
  const std::vector<std::string>& argv = launcher->launches().front();
  ASSERT_EQ(argv.size(), 2u);
  EXPECT_EQ(argv[1], services->settings().privacyPolicyUrl);
  // Guards the comparison above, which two empty strings would also satisfy.
  EXPECT_FALSE(argv[1].empty());
  // The agreement stays until it is accepted.
  EXPECT_TRUE(Shown("Canvas/AgreementPanel"));
}

TEST_F(PanelControllerTest, TopBarFollowsTheBalances) {
  Start();
  auto* gold = Find("Canvas/TopBar/Gold/Value")->GetComponent<engine::Text>();
  auto* coins = Find("Canvas/TopBar/Coins/Value")->GetComponent<engine::Text>();
  EXPECT_EQ(gold->text, MoneyText::FormatMoney(Storage::Gold()));
  Storage::AddMoney(0.5f);
  Storage::RemoveCoins(Storage::Coins());
  // No frame runs between the change and this check, so the label has to follow the balance as
  // part of the Storage call.
  EXPECT_EQ(gold->text, MoneyText::FormatMoney(Storage::Gold()));
  EXPECT_EQ(coins->text, "0.00");
}

TEST(MoneyTextFormat, ShowsAtMostTwoDecimals) {
  struct Case {
    float value;
    const char* text;
  };
  // The float nearest to 2.345 lies slightly above it, so "2.35" does not depend on how exact
  // halves are rounded. 12345678 is below 2^24 and so is held exactly; it must appear in plain
  // digits, not with an exponent.
  for (const Case& c :
       {Case{12.5f, "12.5"}, Case{0.0f, "0.00"}, Case{0.25f, ".25"}, Case{3.0f, "3"},
        Case{2.346f, "2.35"}, Case{2.345f, "2.35"}, Case{0.5f, ".5"}, Case{1999.999f, "2000"},
        Case{12345678.0f, "12345678"}, Case{0.004f, ""}, Case{-1.5f, "-1.5"}}) {
    EXPECT_EQ(MoneyText::FormatMoney(c.value), c.text) << c.value;
  }
}

}  // namespace
}  // namespace screen_test
