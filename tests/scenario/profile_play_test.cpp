// The profile and its services played through the real program, headless, as a player goes
// through them: a nickname set in its dialog shows on the profile and on the leaderboard; the
// fourth avatar chosen is stored; the rating prompt comes after the 7th and 14th openings and not
// after the 21st, and five stars start the store link; at 23 stars the next-rewards card shows
// levels 4 and 5; a player one gold short of a market offer watches an advert from the short-of-
// gold panel and buys; with a safe area every full-screen panel visited keeps clear of the top
// band while the taps that reach it still land. The dumps and prefs.sqlite are read back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/program.h"
#include "platform/core/log.h"
#include "platform/core/math.h"
#include "platform/core/static_state.h"
#include "platform/prefs/record_json.h"
#include "platform/prefs/sqlite_prefs_store.h"
#include "scripted_run.h"
#include "state/pref_keys.h"
#include "state/storage_main.h"

namespace {

namespace fs = std::filesystem;

class ProfilePlay : public scenario_test::ScriptedRun {
 protected:
  ProfilePlay() : ScriptedRun("profile-play") {}

  // Runs the game headless on the test's data directory with the script's lines.
  int Run(const std::string& scriptText) {
    app::Options o = BaseOptions();
    o.safeArea = safeArea;
    // Each run starts as a new process would, with nothing left from the run before (the
    // interstitial's exit count lives in memory only).
    engine::StaticState::ResetAll();
    return RunScript(scriptText, o);
  }
  // A first start: the agreement accepted and the daily rewards closed (the shop is shown).
  void FirstStart() {
    ASSERT_EQ(Run("wait 0.5\ntap Canvas/AgreementPanel/Dialog/Accept\nwait 0.5\n"
                  "tap Canvas/GiftPanel/Dialog/Close\nwait 0.3\n"),
              app::kExitOk)
        << err_.str();
  }
  void SetGold(float gold) {
    engine::SqlitePrefsStore prefs(data());
    auto storage = engine::FromRecordJson<StorageMain>(prefs.getString(PrefKeys::STORAGE));
    ASSERT_TRUE(storage.has_value());
    storage->gold = gold;
    prefs.setString(PrefKeys::STORAGE, engine::ToRecordJson(*storage));
    prefs.Commit();
  }
  StorageMain Stored() const {
    engine::SqlitePrefsStore prefs(data());
    auto storage = engine::FromRecordJson<StorageMain>(prefs.getString(PrefKeys::STORAGE));
    return storage.value_or(StorageMain{});
  }

  std::string Dump(const std::string& name) const { return DumpLine(name + ".json"); }
  engine::RecordJson ReadDump(const std::string& name) const {
    return ReadDumpFile(name + ".json");
  }
  // The canvas rect of the object at `path`, as {x, y, w, h}.
  static std::vector<float> RectOf(const engine::RecordJson& dump, const std::string& path) {
    const engine::RecordJson* e = Entry(dump, path);
    if (!e || !e->contains("rect")) return {};
    const engine::RecordJson& r = (*e)["rect"];
    return {r.value("x", 0.0f), r.value("y", 0.0f), r.value("w", 0.0f), r.value("h", 0.0f)};
  }

  std::optional<engine::Rect> safeArea;
};

// One opening of a bought Ember Foundry Case from the inventory, ended with Continue.
std::string OneOpening() {
  return "tap Canvas/TopBar/Shop\nwait 0.3\n"
         "tap Canvas/ShopPanel/Content/List/Items/ShopItem_ember_case\nwait 0.3\n"
         "tap Canvas/BuyPanel/Dialog/Buy\nwait 0.3\ntap Canvas/ShopPanel/Back\nwait 0.3\n"
         "tap text:Ember Foundry Case\nwait 0.3\ntap text:OPEN\nwait 0.3\n"
         "tap Canvas/OpenCasePanel/OpenButton\nwait 0.3\n"
         "tap Canvas/OpenCasePanel/SkipButton\nwait 2\n"
         "tap Canvas/WinPanel/BackButton\nwait 0.5\n";
}

TEST_F(ProfilePlay, ANicknameShowsOnTheProfileAndTheLeaderboardAndTheFourthAvatarIsStored) {
  FirstStart();
  const std::string card = "Canvas/ProfilePanel/Content/ProfileCard";
  ASSERT_EQ(Run("wait 0.3\ntap Canvas/InventoryPanel/TabBar/TabProfile\nwait 0.3\n"
                "tap " +
                card +
                "/Nickname\nwait 0.3\n"
                "tap Canvas/NicknamePanel/Dialog/Input\nwait 0.2\ntype Ann Lee\nwait 0.2\n"
                "tap Canvas/NicknamePanel/Dialog/Ok\nwait 0.3\n" +
                Dump("named") + "tap " + card + "/LeaderBoard/Button\nwait 0.3\n" + Dump("board") +
                "tap Canvas/LeaderboardOverlay/Card/Close\nwait 0.3\n"
                "tap Canvas/ProfilePanel/Content/Avatar\nwait 0.3\n" +
                Dump("avatars")),
            app::kExitOk)
      << err_.str();
  const engine::RecordJson named = ReadDump("named");
  EXPECT_FALSE(Visible(named, "Canvas/NicknamePanel"));
  EXPECT_EQ(PlainText(named, card + "/Nickname/Name"), "Ann Lee");
  EXPECT_FALSE(Visible(named, card + "/Nickname/Hint"));
  const engine::RecordJson board = ReadDump("board");
  EXPECT_EQ(PlainText(board, "Canvas/LeaderboardOverlay/Card/Boards/Board0/Player/Name"),
            "Ann Lee");
  EXPECT_EQ(PlainText(board, "Canvas/LeaderboardOverlay/Card/Boards/Board1/Player/Name"),
            "Ann Lee");

  // The choices share one name; the fourth is tapped where the player sees it.
  const engine::RecordJson avatars = ReadDump("avatars");
  std::vector<std::vector<float>> choices;
  for (const auto& e : avatars) {
    if (e.value("path", "") != "Canvas/AvatarPanel/Content/Choices/Items/avatar") continue;
    const engine::RecordJson& r = e["rect"];
    choices.push_back(
        {r.value("x", 0.0f), r.value("y", 0.0f), r.value("w", 0.0f), r.value("h", 0.0f)});
  }
  ASSERT_GE(choices.size(), 4u);
  const std::vector<float>& fourth = choices[3];
  const std::string point =
      std::to_string(fourth[0] + fourth[2] / 2) + "," + std::to_string(fourth[1] + fourth[3] / 2);
  ASSERT_EQ(Run("wait 0.3\ntap Canvas/InventoryPanel/TabBar/TabProfile\nwait 0.3\n"
                "tap Canvas/ProfilePanel/Content/Avatar\nwait 0.3\n"
                "drag " +
                point + " " + point +
                " 0\nwait 0.3\n"
                "tap Canvas/AvatarPanel/Back\nwait 0.3\n" +
                Dump("profile")),
            app::kExitOk)
      << err_.str();
  EXPECT_TRUE(Visible(ReadDump("profile"), card + "/Avatar/Picture"));
  engine::SqlitePrefsStore prefs(data());
  EXPECT_EQ(prefs.getInt(PrefKeys::AVATAR, 0), 3);
  EXPECT_EQ(prefs.getString(PrefKeys::NICKNAME, ""), "Ann Lee");
}

TEST_F(ProfilePlay, TheRatingPromptComesAfterTheSeventhAndFourteenthOpeningsOnly) {
  struct Case {
    const char* what;
    bool fiveStarsOnTheSecond;
  };
  for (const Case& c : {Case{"closed twice", false}, Case{"five stars the second time", true}}) {
    SCOPED_TRACE(c.what);
    fs::remove_all(data());
    FirstStart();
    SetGold(5000.0f);
    std::string script = "wait 0.5\n";
    for (int i = 1; i <= 21; ++i) {
      script += OneOpening() + Dump("opening" + std::to_string(i));
      // The interstitial's every fourth eligible exit (the prompt's exits are not counted).
      if (i == 4 || i == 9 || i == 13 || i == 18) {
        script += "wait 3.5\ntap Canvas/AdvertOverlay/Close\nwait 0.3\n";
      }
      if (i == 7 || (i == 14 && !c.fiveStarsOnTheSecond)) {
        script += "tap Canvas/RatePanel/Dialog/Close\nwait 0.3\n";
      } else if (i == 14) {
        script +=
            "tap Canvas/RatePanel/Dialog/Stars/Star5\nwait 0.2\n"
            "tap Canvas/RatePanel/Dialog/Rate\nwait 0.3\n";
      }
    }
    engine::LogCapture log;
    ASSERT_EQ(Run(script), app::kExitOk) << err_.str();
    for (int i = 1; i <= 21; ++i) {
      EXPECT_EQ(Visible(ReadDump("opening" + std::to_string(i)), "Canvas/RatePanel"),
                i == 7 || i == 14)
          << "after opening " << i;
    }
    engine::SqlitePrefsStore prefs(data());
    EXPECT_EQ(prefs.getInt(PrefKeys::COUNT, 0), 21);
    EXPECT_EQ(prefs.has(PrefKeys::RATE), c.fiveStarsOnTheSecond);
    // The store page opens through the launcher, without a shell.
    EXPECT_EQ(log.Contains("not started (dry run): \"xdg-open\" \"https://"),
              c.fiveStarsOnTheSecond);
  }
}

TEST_F(ProfilePlay, At23StarsTheNextRewardsAreLevelsFourAndFive) {
  FirstStart();
  {
    engine::SqlitePrefsStore prefs(data());
    prefs.setInt(PrefKeys::STARS, 23);
    prefs.Commit();
  }
  ASSERT_EQ(Run("wait 0.3\ntap Canvas/TopBar/BattlePass\nwait 0.5\n" + Dump("pass")), app::kExitOk)
      << err_.str();
  const engine::RecordJson pass = ReadDump("pass");
  const std::string next = "Canvas/BattlePassPanel/Content/NextRewards/";
  EXPECT_EQ(PlainText(pass, "Canvas/BattlePassPanel/Content/Progress/ProgressText"), "23|30");
  EXPECT_EQ(PlainText(pass, next + "First/Free/Level"), "4");
  EXPECT_EQ(PlainText(pass, next + "First/Gold/Level"), "4");
  EXPECT_EQ(PlainText(pass, next + "Second/Free/Level"), "5");
  EXPECT_EQ(PlainText(pass, next + "Second/Gold/Level"), "5");
}

TEST_F(ProfilePlay, OneGoldShortOfAnOfferTheAdvertFromThatPanelPaysAndThePlayerBuys) {
  FirstStart();
  SetGold(11.0f);
  const std::string page = "Canvas/MarketItemPanel/";
  ASSERT_EQ(
      Run("wait 0.3\ntap Canvas/TopBar/Market\nwait 0.3\n"
          "tap Canvas/MarketPanel/Content/List/Items/marketScrollItem1\nwait 0.3\n" +
          Dump("page") + "tap " + page + "Content/Seller0/Buy\nwait 0.3\n" + "tap " + page +
          "BuyPanel/Dialog/Confirm\nwait 0.3\n" + Dump("short") + "tap " + page +
          "AdPanel/Dialog/Offer/RewardedGold\nwait 5.5\n"
          "tap Canvas/AdvertOverlay/Close\nwait 0.3\n" +
          Dump("paid") + "tap " + page + "BuyPanel/Dialog/Confirm\nwait 0.3\n" + Dump("bought")),
      app::kExitOk)
      << err_.str();
  ASSERT_EQ(PlainText(ReadDump("page"), page + "Content/Seller0/Price/Value"), "12");
  const engine::RecordJson shortOf = ReadDump("short");
  EXPECT_EQ(PlainText(shortOf, "Canvas/TopBar/Gold/Value"), "11");
  EXPECT_TRUE(Visible(shortOf, page + "AdPanel/Dialog/Offer/RewardedGold"));
  const engine::RecordJson paid = ReadDump("paid");
  EXPECT_EQ(PlainText(paid, "Canvas/TopBar/Gold/Value"), "2011");
  EXPECT_FALSE(Visible(paid, page + "AdPanel"));
  EXPECT_TRUE(Visible(paid, page + "BuyPanel/Dialog/Confirm")) << "the purchase is shown again";
  EXPECT_EQ(PlainText(ReadDump("bought"), "Canvas/TopBar/Gold/Value"), "1999");
  const StorageMain stored = Stored();
  EXPECT_FLOAT_EQ(stored.gold, 1999.0f);
  ASSERT_EQ(stored.storageItems.size(), 2u);
  EXPECT_EQ(stored.storageItems.back().itemType, ItemType::Weapon);
}

TEST_F(ProfilePlay, WithASafeAreaEveryPanelVisitedKeepsClearOfTheTopBandAndTapsLand) {
  // 60 window pixels of 960 at the top: 120 canvas units.
  safeArea = engine::Rect{0, 0, 540, 900};
  FirstStart();
  struct Step {
    const char* panel;
    const char* tap;  // what opens it, from the panel before
  };
  const Step steps[] = {
      {"InventoryPanel", nullptr},
      {"ShopPanel", "Canvas/TopBar/Shop"},
      {"InventoryPanel", "Canvas/ShopPanel/Back"},
      {"SettingsPanel", "Canvas/InventoryPanel/TabBar/TabSettings"},
      {"GamePanel", "Canvas/SettingsPanel/TabBar/TabGame"},
      {"PresentADSPanel", "Canvas/GamePanel/TabBar/TabPresentAds"},
      {"ProfilePanel", "Canvas/PresentADSPanel/TabBar/TabProfile"},
      {"PromoPanel", "Canvas/ProfilePanel/Content/Promocode"},
      {"ProfilePanel", "Canvas/PromoPanel/Back"},
      {"AvatarPanel", "Canvas/ProfilePanel/Content/Avatar"},
      {"ProfilePanel", "Canvas/AvatarPanel/Back"},
      {"MarketPanel", "Canvas/TopBar/Market"},
      {"FilterPanel", "Canvas/MarketPanel/Filter"},
      {"MarketPanel", "Canvas/FilterPanel/Back"},
      {"MarketItemPanel", "Canvas/MarketPanel/Content/List/Items/marketScrollItem1"},
      {"BattlePassPanel", "Canvas/TopBar/BattlePass"},
      {"BattlePassTasksPanel", "Canvas/BattlePassPanel/Missions"},
  };
  std::string script = "wait 0.3\n";
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    if (steps[i].tap) script += std::string("tap ") + steps[i].tap + "\nwait 0.4\n";
    script += Dump("step" + std::to_string(i));
  }
  // A script fails at the first tap that finds its button hidden or covered.
  ASSERT_EQ(Run(script), app::kExitOk) << err_.str();
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE(steps[i].panel);
    const engine::RecordJson dump = ReadDump("step" + std::to_string(i));
    const std::string path = std::string("Canvas/") + steps[i].panel;
    ASSERT_TRUE(Visible(dump, path));
    const std::vector<float> rect = RectOf(dump, path);
    ASSERT_EQ(rect.size(), 4u);
    // Below the top bar (180), which itself moves below the band.
    EXPECT_FLOAT_EQ(rect[1] + rect[3], 1920.0f - 120.0f - 180.0f);
    const std::vector<float> bar = RectOf(dump, "Canvas/TopBar");
    ASSERT_EQ(bar.size(), 4u);
    EXPECT_FLOAT_EQ(bar[1] + bar[3], 1920.0f - 120.0f);
  }
  // The rank track, the last block of the profile, still holds its segments whole: none of their
  // lines is cut off by the track's bottom edge.
  const engine::RecordJson profile = ReadDump("step6");
  const std::string track = "Canvas/ProfilePanel/Content/Rank/RankScreen/Track";
  const std::vector<float> view = RectOf(profile, track);
  const std::vector<float> segments = RectOf(profile, track + "/Segments");
  ASSERT_EQ(view.size(), 4u);
  ASSERT_EQ(segments.size(), 4u);
  EXPECT_GE(segments[1], view[1]);
  EXPECT_LE(segments[1] + segments[3], view[1] + view[3]);
}

}  // namespace
