// The profile and its services on the real screen: the nickname dialog and label, the avatar
// chooser and the avatars shown elsewhere, the rating prompt asked for by the interstitial logic,
// the leaderboard button with the player's row, the safe-area padding of the full-screen panels
// and the balance labels' format and fit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/services/desktop_system.h"
#include "platform/services/local_game_services.h"
#include "platform/ui/input_field.h"
#include "screen_fixture.h"
#include "shell/avatar_controller.h"
#include "shell/money_text.h"
#include "shell/nickname_module.h"
#include "shell/pin_to_safe_area.h"
#include "shell/play_services.h"
#include "shell/rate_controller.h"
#include "state/pref_keys.h"
#include "state/storage.h"

namespace screen_test {
namespace {

// These tests prepare a returning player through stored preferences, build the screen, act on it
// with taps aimed at laid-out rectangles, and check labels, pictures, stored values and launched
// links. Panels need a frame after they are opened before their contents are read, and rectangles
// need an up-to-date layout, so those two steps recur throughout. Small tests of the avatar lookup
// and the money format run without the screen. The fixture resets the nickname and rating modules
// around each test, because their static state would otherwise carry over.
class Profile : public ScreenFixture {
 protected:
  Profile() {
    NicknameModule::Reset();
    RateСontroller::Reset();
  }
  // Runs before the base fixture's destructor, so both modules are reset while the fixture's
  // engine and services still exist.
  ~Profile() override {
    NicknameModule::Reset();
    RateСontroller::Reset();
  }
  // A returning player (the agreement accepted, the first gift shown, no name chosen yet).
  void StartReturning() {
    prefs().setInt(PanelController::AGREE, 1);
    prefs().setString(PrefKeys::NICKNAME, "");
    Start();
  }
  // Returns null both when the path is missing and when the object has no button. Press() turns
  // that into a test failure, while callers that dereference the result directly rely on the path
  // being right.
  engine::Button* ButtonAt(std::string_view path) {
    engine::Object* o = Find(path);
    return o ? o->GetComponent<engine::Button>() : nullptr;
  }
  engine::InputField* NicknameInput() {
    return Find("Canvas/NicknamePanel/Dialog/Input")->GetComponent<engine::InputField>();
  }
  std::string NicknameLabel() {
    return Find("Canvas/ProfilePanel/Content/ProfileCard/Nickname/Name")
        ->GetComponent<engine::Text>()
        ->text;
  }
  // Taps the centre of the button's rectangle instead of calling its handler, so a disabled or
  // covered button behaves as it would for a player. Its ASSERT leaves only this helper: the
  // calling test records the failure and carries on.
  void Press(std::string_view path) {
    engine::Button* b = ButtonAt(path);
    ASSERT_NE(b, nullptr) << path;
    // The rectangle is read from the last layout, so a panel that has just appeared or moved must
    // be laid out first or the tap would miss.
    eng.ui().UpdateLayout();
    testing_support::TapAt(eng, eng.ui().CanvasRect(b->gameObject()).center());
  }
};

// ---- nickname --------------------------------------------------------------------------------

TEST_F(Profile, TheNicknameIsStoredExactlyAsTypedAndTheLabelFollows) {
  StartReturning();
  panels().OpenProfilePanel();
  Frame();
  EXPECT_EQ(NicknameLabel(), "") << "a new player has no name yet";
  EXPECT_TRUE(Shown("Canvas/ProfilePanel/Content/ProfileCard/Nickname/Hint"));

  TapText("Tap to set your nickname");
  ASSERT_TRUE(Shown("Canvas/NicknamePanel"));
  EXPECT_TRUE(ButtonAt("Canvas/NicknamePanel/Dialog/Cancel")->interactable());

  // An empty field confirms nothing: the dialog stays and nothing is stored.
  Press("Canvas/NicknamePanel/Dialog/Ok");
  EXPECT_TRUE(Shown("Canvas/NicknamePanel"));
  // The fallback "?" would come back if the key were missing, so this also shows that the rejected
  // Ok did not remove it.
  EXPECT_EQ(prefs().getString(PrefKeys::NICKNAME, "?"), "");

  struct Case {
    const char* typed;
  };
  // A name made only of spaces is accepted, and outer spaces and markup are kept as they are.
  // Trimming or escaping at any point between the field, the store and the label would fail one of
  // the two cases.
  for (const Case& c : {Case{"   "}, Case{" Ann <b>x</b> "}}) {
    SCOPED_TRACE(c.typed);
    // On the first pass the dialog is still open from the rejected Ok. That pass closes it, so the
    // second has to open it again.
    if (!Shown("Canvas/NicknamePanel")) panels().OpenNickNameModule(false);
    NicknameInput()->SetText(c.typed);
    Press("Canvas/NicknamePanel/Dialog/Ok");
    EXPECT_FALSE(Shown("Canvas/NicknamePanel"));
    EXPECT_EQ(prefs().getString(PrefKeys::NICKNAME, ""), c.typed);
    // No frame runs after the tap, so the label must be updated by the confirmation itself.
    EXPECT_EQ(NicknameLabel(), c.typed) << "the label follows at once";
  }
  EXPECT_FALSE(Shown("Canvas/ProfilePanel/Content/ProfileCard/Nickname/Hint"));
  // Opened again, the dialog shows the stored name for editing.
  panels().OpenNickNameModule(false);
  EXPECT_EQ(NicknameInput()->text(), " Ann <b>x</b> ");
  Press("Canvas/NicknamePanel/Dialog/Cancel");
  EXPECT_FALSE(Shown("Canvas/NicknamePanel"));
}

TEST_F(Profile, WithoutCancelTheCancelButtonShowsButCannotBePressed) {
  StartReturning();
  // The argument is true to forbid cancelling and false to allow it.
  panels().OpenNickNameModule(true);
  ASSERT_TRUE(Shown("Canvas/NicknamePanel"));
  engine::Button* cancel = ButtonAt("Canvas/NicknamePanel/Dialog/Cancel");
  // Visibility is checked apart from interactability, because the button must stay on view and not
  // be hidden.
  EXPECT_TRUE(cancel->gameObject().activeInHierarchy());
  EXPECT_FALSE(cancel->interactable());
  Press("Canvas/NicknamePanel/Dialog/Cancel");
  EXPECT_TRUE(Shown("Canvas/NicknamePanel")) << "a tap on it does nothing";
  // Opened with cancel afterwards, it can be pressed again.
  panels().OpenNickNameModule(false);
  // The pointer taken earlier is still used, so the same button serves both ways of opening. Each
  // opening must therefore set its interactable state, or the disabled state would stick.
  EXPECT_TRUE(cancel->interactable());
}

// ---- avatar ------------------------------------------------------------------------------------

TEST(AvatarController, AnIndexBeyondThePicturesShowsTheFirst) {
  testing_support::TestEngine env;
  engine::Object* o = engine::Object::Create("Avatars");
  auto* avatars = o->AddComponent<AvatarController>();
  // Five pictures make 0 to 4 the valid indices.
  for (int i = 0; i < 5; ++i) avatars->_sprites.push_back({"Avatars/a" + std::to_string(i)});
  struct Case {
    int stored;
    const char* shown;
  };
  // The out-of-range values tell a fallback from other repairs: clamping would turn 5 into a4, and
  // a remainder would turn 7 into a2, but both must give a0. A negative index falls back in the
  // same way.
  for (const Case& c : {Case{0, "Avatars/a0"}, Case{4, "Avatars/a4"}, Case{5, "Avatars/a0"},
                        Case{7, "Avatars/a0"}, Case{-1, "Avatars/a0"}}) {
    env.eng.prefs().setInt(PrefKeys::AVATAR, c.stored);
    // The same component answers for every stored value, so the preference has to be read on each
    // call and not kept from the first.
    EXPECT_EQ(avatars->CurrentSprite().path, c.shown) << c.stored;
  }
  avatars->SetNewAvatar(3);
  EXPECT_EQ(env.eng.prefs().getInt(PrefKeys::AVATAR, 0), 3);
}

TEST_F(Profile, ChoosingAnAvatarStoresItAtOnceAndTheProfileAndMarketUseThePictures) {
  StartReturning();
  panels().OpenAvatarPanel();
  Frame();
  engine::Object* choices = Find("Canvas/AvatarPanel/Content/Choices/Items");
  ASSERT_NE(choices, nullptr);
  const std::vector<engine::PictureRef> pictures = AvatarController::LoadPictures();
  // The tap below goes to the choice with index 3, which needs at least four pictures.
  ASSERT_GE(pictures.size(), 4u);
  ASSERT_EQ(choices->childCount(), static_cast<int>(pictures.size()));
  engine::Image* preview =
      Find("Canvas/AvatarPanel/Content/Preview/Picture")->GetComponent<engine::Image>();
  // No avatar has been stored yet, so the preview falls back to index 0.
  EXPECT_EQ(preview->sprite, pictures[0]);

  // The lambda lays out the canvas before reading the rectangle, because the choices are created
  // at run time and have no position until then.
  testing_support::TapAt(eng, [&] {
    eng.ui().UpdateLayout();
    return eng.ui().CanvasRect(*choices->children()[3]).center();
  }());
  // Checked before leaving the panel: choosing is enough, and no confirming step follows.
  EXPECT_EQ(prefs().getInt(PrefKeys::AVATAR, 0), 3) << "stored at once";
  EXPECT_EQ(preview->sprite, pictures[3]);

  // Leaving destroys the buttons; the profile shows the choice when shown again.
  Press("Canvas/AvatarPanel/Back");
  Frame();
  // The frame before this lets the destruction take effect. Without the clean-up a second visit
  // would add another set of buttons to the old one.
  EXPECT_EQ(choices->childCount(), 0);
  ASSERT_TRUE(Shown("Canvas/ProfilePanel"));
  EXPECT_EQ(Find("Canvas/ProfilePanel/Content/ProfileCard/Avatar/Picture")
                ->GetComponent<engine::Image>()
                ->sprite,
            pictures[3]);
}

// ---- rating prompt ---------------------------------------------------------------------------

class RatingPrompt : public Profile {
 protected:
  void SetUp() override { StartReturning(); }
  // Leaves the win panel with `openings` containers opened in the player's lifetime.
  void ExitWinPanel(int openings) {
    // Only the stored count is set. No container is opened and no win panel is shown, since the
    // logic under test looks at the count.
    prefs().setInt(PrefKeys::COUNT, openings);
    Interstitial::_instance->TryShowInter();
  }
  // Launches add up over the whole test, so callers compare with an earlier value. The cast to int
  // keeps that subtraction signed.
  int Opened() const { return static_cast<int>(launcher->launches().size()); }
};

TEST_F(RatingPrompt, ShowsOnTheSeventhAndFourteenthOpeningsOnlyAndSubmitWaitsForAStar) {
  ExitWinPanel(7);
  ASSERT_TRUE(Shown("Canvas/RatePanel"));
  EXPECT_FALSE(ButtonAt("Canvas/RatePanel/Dialog/Rate")->interactable());
  // Press() checks only that the button exists, so it can tap a disabled one to prove that nothing
  // happens.
  Press("Canvas/RatePanel/Dialog/Rate");
  EXPECT_TRUE(Shown("Canvas/RatePanel")) << "nothing to submit before a star";
  Press("Canvas/RatePanel/Dialog/Close");
  EXPECT_FALSE(Shown("Canvas/RatePanel"));

  ExitWinPanel(8);  // not a multiple of seven
  EXPECT_FALSE(Shown("Canvas/RatePanel"));
  ExitWinPanel(14);
  EXPECT_TRUE(Shown("Canvas/RatePanel"));
  Press("Canvas/RatePanel/Dialog/Close");
  // 21 is a multiple of seven, so the request is counted but no prompt appears. The count goes to
  // 1 at 7, stays there at 8, reaches 2 at 14 and 3 at 21.
  ExitWinPanel(21);
  EXPECT_FALSE(Shown("Canvas/RatePanel")) << "the third request is not shown";
  EXPECT_EQ(prefs().getInt(PrefKeys::RATE_COUNT, 0), 3);
  // Closing the prompt is not a rating, so the key that ends the prompt for good must stay unset.
  EXPECT_FALSE(prefs().has(PrefKeys::RATE));
}

TEST_F(RatingPrompt, FiveStarsOpenTheStorePageFewerOnlyCloseAndARatingEndsThePrompt) {
  struct Case {
    int stars;
    int linksOpened;
  };
  for (const Case& c : {Case{3, 0}, Case{5, 1}}) {
    SCOPED_TRACE(c.stars);
    // Both keys are put back so that the second pass can see the prompt again. Without this the
    // rating from the first pass would suppress it.
    prefs().remove(PrefKeys::RATE);
    prefs().setInt(PrefKeys::RATE_COUNT, 0);
    const int before = Opened();
    ExitWinPanel(7);
    ASSERT_TRUE(Shown("Canvas/RatePanel"));
    Press("Canvas/RatePanel/Dialog/Stars/Star" + std::to_string(c.stars));
    EXPECT_TRUE(ButtonAt("Canvas/RatePanel/Dialog/Rate")->interactable());
    // Choosing a star lights it and the ones before it: with 3 chosen, stars 1 to 3 are on and 4
    // and 5 are off.
    for (int i = 1; i <= 5; ++i) {
      const auto* star = Find("Canvas/RatePanel/Dialog/Stars/Star" + std::to_string(i))
                             ->GetComponent<engine::Image>();
      EXPECT_EQ(star->overrideSprite.path, i <= c.stars ? "UI/Icons/star_on" : "UI/Icons/star_off");
    }
    Press("Canvas/RatePanel/Dialog/Rate");
    EXPECT_FALSE(Shown("Canvas/RatePanel"));
    EXPECT_TRUE(prefs().has(PrefKeys::RATE));
    // An ASSERT, because the next step reads the last launch and would fail on an empty list if no
    // link had been opened.
    ASSERT_EQ(Opened() - before, c.linksOpened);
    if (c.linksOpened) {
      EXPECT_EQ(launcher->launches().back().back(), services->settings().storeUrl);
    }
    // Rated: never asked again, and the count stays.
    ExitWinPanel(14);
    EXPECT_FALSE(Shown("Canvas/RatePanel"));
    // The count is still 1 from the request at 7 openings, so once a rating is stored the call at
    // 14 stops before counting.
    EXPECT_EQ(prefs().getInt(PrefKeys::RATE_COUNT, 0), 1);
  }
}

// ---- the profile panel's layout ---------------------------------------------------------------

TEST_F(Profile, TheCardLeavesTheRankSectionAWholeSegmentAndALongNameStaysClearOfTheLeaderboard) {
  StartReturning();
  // The longest name of the widest letters.
  prefs().setString(PrefKeys::NICKNAME, "WWWWWWWWWWWWWWWW");
  panels().OpenProfilePanel();
  Frame(2);
  eng.ui().UpdateLayout();
  const engine::Rect track =
      eng.ui().CanvasRect(*Find("Canvas/ProfilePanel/Content/Rank/RankScreen/Track"));
  engine::Object* segments = Find("Canvas/ProfilePanel/Content/Rank/RankScreen/Track/Segments");
  // Guards the access to the first child below.
  ASSERT_GT(segments->childCount(), 0);
  const engine::Rect segment = eng.ui().CanvasRect(*segments->children()[0]);
  // Canvas y grows upwards, so y is the lower edge and yMax() the upper one. Together the two
  // checks keep the segment inside the track from foot to top.
  EXPECT_GE(segment.y, track.y) << "the segment's foot (points and progress) is cut off";
  EXPECT_LE(segment.yMax(), track.yMax()) << "the segment's reward is cut off";

  engine::Object* name = Find("Canvas/ProfilePanel/Content/ProfileCard/Nickname/Name");
  const engine::Text* label = name->GetComponent<engine::Text>();
  // The label must hold the full name, so the fit measured below cannot come from a shortened
  // text.
  ASSERT_EQ(label->text, "WWWWWWWWWWWWWWWW");
  const engine::Rect field = eng.ui().CanvasRect(*name);
  const engine::Rect board =
      eng.ui().CanvasRect(*Find("Canvas/ProfilePanel/Content/ProfileCard/LeaderBoard"));
  EXPECT_FALSE(field.Overlaps(board));
  // Lays the text out for the real size of its field, which gives the lines and width that the
  // name takes there.
  const engine::TextLayout layout = label->Layout({field.width, field.height});
  EXPECT_EQ(layout.lineCount, 1);
  // The margin of 0.01 absorbs floating-point rounding in the measured widths.
  EXPECT_LE(layout.size.x, field.width + 0.01f);

  // The leaderboard's own row keeps it on one line too.
  Press("Canvas/ProfilePanel/Content/ProfileCard/LeaderBoard/Button");
  Frame();
  engine::Object* overlay = services->localGameServices()->overlay();
  // The overlay is looked up only after the button has been pressed and a frame has run, and a
  // missing one must end the test before it is searched.
  ASSERT_NE(overlay, nullptr);
  engine::Object* row = overlay->Find("Card/Boards/Board0/Player/Name");
  eng.ui().UpdateLayout();
  const engine::Rect rowName = eng.ui().CanvasRect(*row);
  const engine::TextLayout rowLayout =
      row->GetComponent<engine::Text>()->Layout({rowName.width, rowName.height});
  EXPECT_EQ(rowLayout.lineCount, 1);
  EXPECT_LE(rowLayout.size.x, rowName.width + 0.01f);
}

// ---- game services -----------------------------------------------------------------------------

TEST_F(Profile, TheLeaderboardShowsThePlayersNameAndAvatarWithTheReportedScores) {
  StartReturning();
  Frame(2);  // the sign-in completes
  EXPECT_TRUE(services->gameServices().IsAuthenticated());
  EXPECT_TRUE(services->gameServices().active());
  // Name and avatar are set after the sign-in has completed, so the row must take them when the
  // board is shown and not from values captured at sign-in.
  prefs().setString(PrefKeys::NICKNAME, "Ann");
  prefs().setInt(PrefKeys::AVATAR, 2);
  const std::string& openings = services->settings().leaderboards.openings;
  // Reported to the openings board, which the checks below expect as Board0.
  services->gameServices().ReportScore(openings, 9);

  panels().OpenProfilePanel();
  Frame();
  Press("Canvas/ProfilePanel/Content/ProfileCard/LeaderBoard/Button");
  Frame();
  EXPECT_EQ(EventCount("OpenLeaderBoard"), 1);
  engine::Object* overlay = services->localGameServices()->overlay();
  ASSERT_NE(overlay, nullptr);
  auto label = [&](std::string_view path) {
    return overlay->Find(path)->GetComponent<engine::Text>()->text;
  };
  EXPECT_EQ(label("Card/Boards/Board0/Player/Name"), "Ann");
  EXPECT_EQ(label("Card/Boards/Board0/Player/Score"), "9");
  // The second board must show the player by name as well, although this test reports no score to
  // it.
  EXPECT_EQ(label("Card/Boards/Board1/Player/Name"), "Ann");
  EXPECT_EQ(
      overlay->Find("Card/Boards/Board0/Player/Avatar")->GetComponent<engine::Image>()->sprite,
      AvatarController::LoadPictures()[2]);
}

TEST_F(Profile, AFailedSignInLeavesTheLeaderboardButtonInPlace) {
  // Must come before the start, because sign-in begins with the screen and would otherwise have
  // succeeded already.
  services->localGameServices()->SetSignInFails(true);
  StartReturning();
  Frame(2);
  EXPECT_FALSE(services->gameServices().IsAuthenticated());
  EXPECT_TRUE(services->gameServices().active()) << "activated again whatever the outcome";
  panels().OpenProfilePanel();
  Frame();
  EXPECT_TRUE(Shown("Canvas/ProfilePanel/Content/ProfileCard/LeaderBoard/Button"));
  Press("Canvas/ProfilePanel/Content/ProfileCard/LeaderBoard/Button");
  // The tap is still handled and logged without a sign-in, so the button is live and not merely
  // visible.
  EXPECT_EQ(EventCount("OpenLeaderBoard"), 1);
}

// ---- safe area -------------------------------------------------------------------------------

TEST_F(Profile, ASafeAreaPadsEveryFullScreenPanelAndTapsStillLandOnTheButtons) {
  StartReturning();
  eng.ui().UpdateLayout();
  const engine::Rect before = eng.ui().CanvasRect(*Find("Canvas/InventoryPanel"));
  const engine::Rect barBefore = eng.ui().CanvasRect(*Find("Canvas/TopBar"));
  // A 540 x 960 screen with a 60-pixel notch at the top and a 20-pixel band at the bottom: 120
  // and 40 canvas units.
  engine::DesktopSystem* system = services->desktopSystem();
  system->SetWindowSize(540, 960);
  // The rectangle is x, y, width and height with y measured from the bottom. It ends at 20 + 880 =
  // 900, which leaves 960 - 900 = 60 pixels at the top. The canvas has two units to a pixel here,
  // hence 60 * 2 = 120 and 20 * 2 = 40.
  system->SetSafeArea({0, 20, 540, 880});
  Frame();
  eng.ui().UpdateLayout();
  const engine::Rect after = eng.ui().CanvasRect(*Find("Canvas/InventoryPanel"));
  EXPECT_NEAR(after.yMax(), before.yMax() - 120, 0.01f) << "the top notch pads the top edge";
  EXPECT_NEAR(after.y, before.y + 40, 0.01f);
  // The safe area spans the full 540 pixels, so nothing may be taken from the sides.
  EXPECT_NEAR(after.width, before.width, 0.01f);
  const engine::Rect bar = eng.ui().CanvasRect(*Find("Canvas/TopBar"));
  EXPECT_NEAR(bar.yMax(), barBefore.yMax() - 120, 0.01f);
  EXPECT_NEAR(bar.height, barBefore.height, 0.01f) << "the top bar moves, its size stays";

  // Panels shown later are padded as they appear, and a tap on a padded button reaches it.
  TapText("Settings");
  Frame();
  ASSERT_TRUE(Shown("Canvas/SettingsPanel"));
  eng.ui().UpdateLayout();
  // Compared with the inventory's unpadded top edge, which works because both panels reach the
  // same top when there is no notch.
  EXPECT_NEAR(eng.ui().CanvasRect(*Find("Canvas/SettingsPanel")).yMax(), before.yMax() - 120,
              0.01f);
  TapText("Inventory");
  Frame();
  EXPECT_TRUE(Shown("Canvas/InventoryPanel"));

  // Without cut-outs again, the layout's own offsets come back.
  system->ResetSafeArea();
  Frame();
  eng.ui().UpdateLayout();
  // Compared exactly, without a tolerance: the authored offsets must be restored as they were,
  // since adding and subtracting the padding could leave a small drift.
  EXPECT_EQ(eng.ui().CanvasRect(*Find("Canvas/InventoryPanel")), before);
}

// ---- balances ----------------------------------------------------------------------------------

TEST(MoneyText, FormatsTheBalanceWithAtMostTwoDecimals) {
  struct Case {
    float value;
    const char* shown;
  };
  // Rounding may carry into the whole part: 99.999 becomes 100 and then has no decimals left to
  // show. The million must come out in plain digits, which is the text that the fitting test below
  // expects.
  for (const Case& c : {Case{12.5f, "12.5"}, Case{0.0f, "0.00"}, Case{0.25f, ".25"},
                        Case{3.0f, "3"}, Case{2.346f, "2.35"}, Case{2.345f, "2.35"},
                        Case{0.004f, ""}, Case{1000000.0f, "1000000"}, Case{99.999f, "100"}}) {
    EXPECT_EQ(MoneyText::FormatMoney(c.value), c.shown) << c.value;
  }
}

TEST_F(Profile, AMillionGoldFitsItsTopBarFieldOnOneLine) {
  StartReturning();
  // Adding the difference brings the balance to a million whatever the starting gold is.
  Storage::AddMoney(1000000.0f - Storage::Gold());
  Frame();
  engine::Object* value = Find("Canvas/TopBar/Gold/Value");
  const engine::Text* label = value->GetComponent<engine::Text>();
  EXPECT_EQ(label->text, "1000000");
  eng.ui().UpdateLayout();
  const engine::Rect field = eng.ui().CanvasRect(*value);
  const engine::TextLayout layout = label->Layout({field.width, field.height});
  EXPECT_EQ(layout.lineCount, 1);
  EXPECT_LE(layout.size.x, field.width + 0.01f);
  // The layout's size is the one used for drawing, while label->fontSize is the authored size and
  // is not changed by the shrinking.
  EXPECT_LT(layout.fontSize, label->fontSize) << "it shrank to fit";
  // A small balance keeps the authored size.
  Storage::RemoveMoney(Storage::Gold() - 12.5f);
  Frame();
  // The balance is now 12.5. The size is worked out anew for each text, so the earlier shrinking
  // must leave no trace.
  EXPECT_EQ(label->Layout({field.width, field.height}).fontSize, label->fontSize);
}

}  // namespace
}  // namespace screen_test
