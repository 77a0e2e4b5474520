// The back key on the real screen: on every panel and overlay, Escape leaves the screen as a tap on
// that screen's own way back does (same current panel, same overlays and dialogs shown); on the
// home panel, under the agreement, a nickname dialog without cancel, a running spin or an advert
// it changes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "catalogue/data_base_handler.h"
#include "opening/case_open_controller.h"
#include "platform/services/ad_network.h"
#include "platform/ui/input.h"
#include "platform/ui/ui_walk.h"
#include "screen_fixture.h"
#include "shell/back_navigation.h"
#include "state/pref_keys.h"
#include "state/storage.h"

namespace screen_test {
namespace {

// What the player sees, as far as going back is concerned: the current panel, the screen's shown
// parts, and every shown way back (which tells the open dialogs inside panels apart).
struct Screen {
  // The name of the current panel, or "-" when there is none.
  std::string current;
  std::vector<std::string> shown;
  // The lists are compared element by element, so two equal screens must list their parts in the
  // same order; Now() sorts for that reason.
  bool operator==(const Screen&) const = default;
};

// Found by the test framework when a comparison fails, so the report shows both screens as text
// instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Screen& s) {
  os << "current " << s.current << ", shown:";
  for (const std::string& p : s.shown) os << " " << p;
  return os;
}

const Weapon& SomeWeapon() {
  return DataBaseHandler::WeaponDatabase().weapons.front();
}

class BackKey : public ScreenFixture {
 public:
  void SetUp() override {
    // Both preferences are written before Start(), so the screen finds them in place when it comes
    // up.
    prefs().setInt(PanelController::AGREE, 1);
    prefs().setString(PrefKeys::NICKNAME, "");
    Start();
    Frame(5);
  }

  // Takes the snapshot that the tests compare. It joins two sources: the active direct children of
  // the canvas, and the objects with a BackControl that the walk visits. The second is what
  // reveals a dialog nested inside a panel, whose opening changes no direct child of the canvas.
  Screen Now() {
    eng.ui().UpdateLayout();
    Screen s;
    s.current = panels()._currentPanel ? panels()._currentPanel->name : "-";
    engine::Object* canvas = Find("Canvas");
    for (int i = 0; canvas && i < canvas->childCount(); ++i) {
      engine::Object* part = canvas->GetChild(i);
      if (part->activeInHierarchy()) s.shown.push_back(part->Path());
    }
    engine::WalkUI(
        eng.scene(), false, [](const engine::Component& c) { return engine::UISystem::FlagsOf(c); },
        [&](const engine::UINode& n) {
          if (n.object->GetComponent<engine::BackControl>()) s.shown.push_back(n.object->Path());
          return true;
        });
    // Makes the result independent of sibling order and of which of the two passes found a path.
    std::sort(s.shown.begin(), s.shown.end());
    return s;
  }

  // The frames after the key let the screen act on it before the caller takes its snapshot.
  void PressBack() {
    eng.input().PressKey(BackNavigation::KEY);
    Frame(3);
  }

  void TapControl(const std::string& path) {
    eng.ui().UpdateLayout();
    engine::Object* control = Find(path);
    ASSERT_NE(control, nullptr) << path;
    // A control that exists but can't be seen would be no way back for a player, so it fails here.
    // A fatal assertion leaves only this function; the calling test carries on with the screen as
    // it is.
    ASSERT_TRUE(eng.ui().IsVisible(*control)) << path;
    testing_support::TapCentre(eng, *control);
    Frame(3);
  }

  // The storage number of the one weapon a case gives the player (added on the first call).
  int OneWeapon() {
    // The weapon is added once and its number kept, because every case is opened twice in one
    // test. A second weapon would have another number, and so another tile path.
    if (weapon_ < 0) {
      Storage::AddItem(ItemType::Weapon, std::to_string(SomeWeapon().id));
      // The new item is at the end of the storage list, so the last entry is the one just added.
      weapon_ = Storage::GetStorage().storageItems.back().storageId;
      // The list shows what was stored when it was shown.
      panels().ReOpenPanel();
      Frame(3);
    }
    return weapon_;
  }

  // Switches an object on directly, for overlays and dialogs that are shown without going through
  // the panel controller. The current panel therefore stays whatever it was.
  void Show(const std::string& path) {
    engine::Object* o = Find(path);
    ASSERT_NE(o, nullptr) << path;
    o->SetActive(true);
    Frame();
  }

 private:
  int weapon_ = -1;
};

struct Case {
  // Also becomes part of the test's name, so it must be unique and made of letters, digits or
  // underscores.
  const char* name;
  // Runs twice per test, each time from the home panel, and has to lead to the same screen both
  // times.
  std::function<void(BackKey&, PanelController&)> open;
  const char* control;  // the on-screen way back a player taps
  const char* after;    // the panel current once back
};

// The list is needed while the tests are being registered, before any fixture exists. Whatever
// needs a running engine or the weapon database therefore belongs inside the lambdas, which run
// only within a test.
const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      // Full-screen panels with a back arrow.
      {"Shop", [](BackKey&, PanelController& p) { p.OpenShop(); }, "Canvas/ShopPanel/Back",
       "InventoryPanel"},
      {"Market", [](BackKey&, PanelController& p) { p.OpenMarket(); }, "Canvas/MarketPanel/Back",
       "InventoryPanel"},
      {"Filter",
       [](BackKey&, PanelController& p) {
         // The market is opened first because the filter has to return to it and not to the home
         // panel.
         p.OpenMarket();
         p.OpenFilter();
       },
       "Canvas/FilterPanel/Back", "MarketPanel"},
      {"MarketItemFromMarket",
       [](BackKey&, PanelController& p) {
         // This case and the next end on the same panel with the same back arrow but were entered
         // from different places. Back has to lead to MarketPanel here and to InventoryPanel
         // there, which a fixed target couldn't satisfy.
         p.OpenMarket();
         p.OpenMarketItemFromMarket();
       },
       "Canvas/MarketItemPanel/Back", "MarketPanel"},
      {"MarketItemFromInventory",
       [](BackKey&, PanelController& p) { p.OpenMarketItemFromInventory(); },
       "Canvas/MarketItemPanel/Back", "InventoryPanel"},
      {"BattlePass", [](BackKey&, PanelController& p) { p.OpenBattlePassPanel(); },
       "Canvas/BattlePassPanel/Back", "InventoryPanel"},
      {"Missions",
       [](BackKey&, PanelController& p) {
         p.OpenBattlePassPanel();
         p.OpenBattlePasswTasksPanel();
       },
       "Canvas/BattlePassTasksPanel/Back", "BattlePassPanel"},
      {"Promo",
       [](BackKey&, PanelController& p) {
         p.OpenProfilePanel();
         p.OpenPromocode();
       },
       "Canvas/PromoPanel/Back", "ProfilePanel"},
      {"Avatar",
       [](BackKey&, PanelController& p) {
         p.OpenProfilePanel();
         p.OpenAvatarPanel();
       },
       "Canvas/AvatarPanel/Back", "ProfilePanel"},
      {"Crafting", [](BackKey&, PanelController& p) { p.OpenCraftingPanel(0); },
       "Canvas/CraftingPanel/Back", "InventoryPanel"},
      {"Opening",
       [](BackKey&, PanelController& p) { p.OpenCasePanel(SimulatorType::Case, "ember_case", {}); },
       "Canvas/OpenCasePanel/Back", "InventoryPanel"},
      // (A player with one opening behind them, whose exit asks neither for a rating nor an
      // advert, so that both exits leave the same screen.)
      {"Win",
       [](BackKey&, PanelController& p) {
         // Set on each opening and not once in SetUp, so that the second opening starts from the
         // same counts whatever the first exit did to them.
         engine::Ctx().prefs->setInt(PrefKeys::COUNT, 1);
         Interstitial::count = 0;
         p.OpenWinPanel(SomeWeapon());
       },
       "Canvas/WinPanel/BackButton", "InventoryPanel"},
      // The tab panels go back to the home tab.
      {"Settings", [](BackKey&, PanelController& p) { p.OpenSettingsPanel(); },
       "Canvas/SettingsPanel/TabBar/TabInventory", "InventoryPanel"},
      {"Profile", [](BackKey&, PanelController& p) { p.OpenProfilePanel(); },
       "Canvas/ProfilePanel/TabBar/TabInventory", "InventoryPanel"},
      {"Game", [](BackKey&, PanelController& p) { p.OpenGamePanel(); },
       "Canvas/GamePanel/TabBar/TabInventory", "InventoryPanel"},
      {"Present", [](BackKey&, PanelController& p) { p.OpenPresentADSPanel(); },
       "Canvas/PresentADSPanel/TabBar/TabInventory", "InventoryPanel"},
      // Overlays and dialogs: closed, the panel below stays.
      {"Buy",
       [](BackKey&, PanelController& p) {
         p.OpenShop();
         p.OpenBuyPanel("ember_case", ItemType::Case);
       },
       "Canvas/BuyPanel/Dialog/Close", "ShopPanel"},
      {"BuySilver",
       [](BackKey&, PanelController& p) {
         p.OpenShop();
         p.OpenBuyCoinsPanel("1B", ItemType::Box);
       },
       "Canvas/BuySilverPanel/Dialog/Close", "ShopPanel"},
      {"Nickname",
       [](BackKey&, PanelController& p) {
         // With false the dialog offers Cancel. The variant opened with true has no way back and
         // is tested in DoesNothingWhereThereIsNoWayBack.
         p.OpenProfilePanel();
         p.OpenNickNameModule(false);
       },
       "Canvas/NicknamePanel/Dialog/Cancel", "ProfilePanel"},
      {"DailyReward", [](BackKey& t, PanelController&) { t.Show("Canvas/GiftPanel"); },
       "Canvas/GiftPanel/Dialog/Close", "InventoryPanel"},
      {"Rating", [](BackKey& t, PanelController&) { t.Show("Canvas/RatePanel"); },
       "Canvas/RatePanel/Dialog/Close", "InventoryPanel"},
      {"MusicPlayer",
       [](BackKey& t, PanelController& p) {
         p.OpenSettingsPanel();
         t.Show("Canvas/MusicPlayerPanel");
       },
       "Canvas/MusicPlayerPanel/Dialog/Close", "SettingsPanel"},
      {"LanguageChooser",
       [](BackKey& t, PanelController& p) {
         p.OpenSettingsPanel();
         // This chooser lies inside SettingsPanel, which stays active throughout. Only the list of
         // shown back controls can tell whether it is open.
         t.Show("Canvas/SettingsPanel/LanguageChooser");
       },
       "Canvas/SettingsPanel/LanguageChooser/Dialog/Close", "SettingsPanel"},
      {"Customization", [](BackKey&, PanelController& p) { p.OpenCustomWeapon(0); },
       "Canvas/CustomizationPanel/Dialog/Close", "InventoryPanel"},
      {"Inspection", [](BackKey&, PanelController& p) { p.OpenInspectWeapon(SomeWeapon(), 0); },
       "Canvas/InspectPanel/BackButton", "InventoryPanel"},
      {"Leaderboards",
       [](BackKey&, PanelController& p) {
         p.OpenProfilePanel();
         // The overlay belongs to the game services and not to the panel controller, yet the key
         // has to close it just the same.
         engine::Ctx().services->gameServices().ShowLeaderboardUI();
       },
       "Canvas/LeaderboardOverlay/Card/Close", "ProfilePanel"},
      // Dialogs inside a panel, reached by taps.
      {"SellDialog",
       [](BackKey& t, PanelController&) {
         // OneWeapon() runs before the first tap and may reopen the panel, so the tile named after
         // its number is on the list by then. The first tap brings up the tile's menu, the second
         // picks Sell from it.
         const std::string tile = "Canvas/InventoryPanel/Content/List/Items/inventoryItem" +
                                  std::to_string(t.OneWeapon());
         t.TapControl(tile);
         t.TapControl(tile + "/Menu/Sell");
       },
       "Canvas/InventoryPanel/SellPanel/Dialog/Close", "InventoryPanel"},
      {"MarketBuyDialog",
       [](BackKey& t, PanelController& p) {
         p.OpenMarket();
         // The tap on the list entry moves on to MarketItemPanel, so closing the dialog leaves
         // that panel current and not the market.
         t.TapControl("Canvas/MarketPanel/Content/List/Items/marketScrollItem1");
         t.TapControl("Canvas/MarketItemPanel/Content/Seller0/Buy");
       },
       "Canvas/MarketItemPanel/BuyPanel/Dialog/Close", "MarketItemPanel"},
      {"HelpMenu", [](BackKey& t, PanelController&) { t.Show("Canvas/InventoryPanel/HelpMenu"); },
       "Canvas/InventoryPanel/HelpMenu/Close", "InventoryPanel"},
  };
  return cases;
}

// The parameter is an index into Cases(), used by both the test body and the name generator.
class EveryScreen : public BackKey, public ::testing::WithParamInterface<std::size_t> {};

// Opens the same screen twice, leaves it once by key and once by its own control, and compares
// where the two ways end. The control itself sets the expectation, so a change to what it does is
// demanded of the key as well.
TEST_P(EveryScreen, EscapeDoesWhatItsOwnBackControlDoes) {
  const Case& c = Cases()[GetParam()];
  const Screen home = Now();

  c.open(*this, panels());
  Frame(3);
  const Screen opened = Now();
  // Without this, an opener that did nothing would let both ways back agree trivially.
  ASSERT_NE(opened, home) << "the case opened nothing";
  PressBack();
  const Screen byKey = Now();

  // Goes home explicitly, wherever the key has led, so that the second round starts from the same
  // place. Stored items aren't part of the snapshot, so a weapon added in the first round doesn't
  // upset the comparison with `home`.
  panels().OpenInventoryPanel();
  Frame(3);
  ASSERT_EQ(Now(), home);
  c.open(*this, panels());
  Frame(3);
  ASSERT_EQ(Now(), opened) << "the second opening differs from the first";
  TapControl(c.control);
  const Screen byTap = Now();

  EXPECT_EQ(byKey, byTap);
  // Guards against the key and the control agreeing on the wrong panel.
  EXPECT_EQ(byKey.current, c.after);
  // Needed for dialogs in particular: with LanguageChooser the current panel is SettingsPanel both
  // before and after, so a key and a control that both did nothing would pass the two checks
  // above.
  EXPECT_NE(byKey, opened) << "going back changed nothing";
}

// The range excludes its end and follows the size of the list, so a new entry in Cases() is tested
// without a change here.
INSTANTIATE_TEST_SUITE_P(All, EveryScreen, ::testing::Range<std::size_t>(0, Cases().size()),
                         [](const auto& testInfo) {
                           return std::string(Cases()[testInfo.param].name);
                         });

// Where there is no way back, or going back must wait, the key changes nothing.
TEST_F(BackKey, DoesNothingWhereThereIsNoWayBack) {
  const Screen home = Now();
  PressBack();
  EXPECT_EQ(Now(), home) << "the home panel";

  Show("Canvas/AgreementPanel");
  const Screen agreement = Now();
  PressBack();
  EXPECT_EQ(Now(), agreement) << "the agreement has to be answered";
  // Closed by hand, since the key has just left it open and it must not cover the nickname check
  // that follows.
  Find("Canvas/AgreementPanel")->SetActive(false);

  panels().OpenNickNameModule(true);
  Frame(3);
  const Screen nickname = Now();
  PressBack();
  EXPECT_EQ(Now(), nickname) << "a nickname dialog without cancel has to be answered";
}

TEST_F(BackKey, WaitsForASpinToEnd) {
  Storage::AddItem(ItemType::Case, "ember_case");
  // The number of the case just added. OpenCasePanel gets it in its list, so the spin below has a
  // stored case to open.
  const int id = Storage::GetStorage().storageItems.back().storageId;
  panels().OpenCasePanel(SimulatorType::Case, "ember_case", {id});
  Frame(3);
  auto* opening = Find("Canvas/OpenCasePanel")->GetComponentInChildren<CaseOpenController>(true);
  ASSERT_NE(opening, nullptr);
  opening->OpenCase();
  Frame(3);
  // Shows that the spin is still running when the key arrives; otherwise the checks after it would
  // prove nothing.
  ASSERT_TRUE(opening->_isOpening);
  PressBack();
  EXPECT_TRUE(opening->_isOpening);
  EXPECT_EQ(panels()._currentPanel->name, "OpenCasePanel");
}

TEST_F(BackKey, WaitsForAnAdvertToClose) {
  engine::FullScreenAd& ad = services->ads().Interstitial();
  ad.Load();
  // Loading takes time, so frames run for three seconds before the advert is expected to be ready
  // to show.
  Run(3.0);
  ASSERT_TRUE(ad.IsLoaded());
  // From the shop a back step would lead to InventoryPanel. On the home panel a key that got
  // through behind the advert would go unnoticed.
  panels().OpenShop();
  ad.Show();
  Frame(3);
  ASSERT_TRUE(ad.IsShowing());
  PressBack();
  EXPECT_TRUE(ad.IsShowing());
  EXPECT_EQ(panels()._currentPanel->name, "ShopPanel");
}

}  // namespace
}  // namespace screen_test
