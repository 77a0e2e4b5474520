// The game sent to the background and brought back, on the real screen over a save in a data
// directory: progress reaches the file at once, the mixer stands still, a spin and an advert
// countdown wait where they were, and the wall clock runs on, so a gift due meanwhile arrives on
// return. Then the same through the real program's `background` / `foreground` commands.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "opening/case_open_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/log.h"
#include "platform/prefs/sqlite_prefs_store.h"
#include "platform/services/local_ad_network.h"
#include "rewards/gift_timer.h"
#include "shell/screen_fixture.h"
#include "state/pref_keys.h"
#include "state/storage.h"
#include "temp_dir.h"
#include "tests/common/run_command.h"

namespace {

namespace fs = std::filesystem;

// Declared before the screen, so that the directory outlives the save kept in it.
struct DataDir {
  testing_support::TempDir dir{"tc_background"};
};

class Background : public DataDir, public screen_test::ScreenFixture {
 protected:
  Background() : ScreenFixture(dir.path()) {}

  void SetUp() override {
    prefs().setInt(PanelController::AGREE, 1);
    prefs().setString(PrefKeys::NICKNAME, "");
  }
  void Begin() {
    Start();
    Frame(5);
  }

  // What another program reading the save file finds under `key` now.
  int StoredInt(const char* key) {
    engine::LogCapture quiet;
    engine::SqlitePrefsStore other(
        dir.path(), engine::SqlitePrefsStore::Options{[](const std::string&) {}, false});
    return other.getInt(key, -1);
  }

  static int Gifts() {
    int n = 0;
    for (const StorageItem& item : Storage::GetStorage().storageItems) {
      n += item.itemType == ItemType::Gift ? 1 : 0;
    }
    return n;
  }

  static engine::AudioSource* PlayingSource(engine::AudioSystem& audio) {
    for (engine::AudioSource* s : audio.sources()) {
      if (s->isPlaying()) return s;
    }
    return nullptr;
  }
};

TEST_F(Background, CommitsAtOncePausesTheMixerAndPlaysOnWhereItWas) {
  Begin();
  engine::AudioSystem& audio = eng.audio();
  engine::AudioSource* music = PlayingSource(audio);
  ASSERT_NE(music, nullptr) << "the game plays its music";
  Frame(30);

  // Set between frames, as a tap's handler does just before the app is left.
  prefs().setInt("BackgroundProbe", 7);
  ASSERT_EQ(StoredInt("BackgroundProbe"), -1);
  eng.EnterBackground();
  EXPECT_EQ(StoredInt("BackgroundProbe"), 7) << "committed as the app left";
  EXPECT_TRUE(audio.paused());

  const double clock = audio.dspTime();
  const double position = music->time();
  Frame(120);
  EXPECT_DOUBLE_EQ(audio.dspTime(), clock);
  EXPECT_DOUBLE_EQ(music->time(), position);
  EXPECT_TRUE(music->isPlaying());

  eng.EnterForeground();
  EXPECT_FALSE(audio.paused());
  Frame(60);
  EXPECT_NEAR(audio.dspTime() - clock, 1.0, 0.05);
  EXPECT_GT(music->time(), position);
}

TEST_F(Background, ASpinAndAnAdvertCountdownWait) {
  Begin();
  Storage::AddItem(ItemType::Case, "ember_case");
  const int id = Storage::GetStorage().storageItems.back().storageId;
  panels().OpenCasePanel(SimulatorType::Case, "ember_case", {id});
  Frame(3);
  auto* opening = Find("Canvas/OpenCasePanel")->GetComponentInChildren<CaseOpenController>(true);
  ASSERT_NE(opening, nullptr);
  opening->OpenCase();
  Frame(30);
  ASSERT_TRUE(opening->_isOpening);

  engine::LocalFullScreenAd& ad = services->localAds()->Rewarded();
  ad.Load();
  Run(3.0);
  ASSERT_TRUE(ad.IsLoaded());
  ad.Show();
  Frame(30);
  ASSERT_TRUE(ad.IsShowing());
  const float left = ad.remainingSeconds();
  const float spun = opening->spinTween().elapsed();
  ASSERT_GT(spun, 0.0f);

  eng.EnterBackground();
  Run(30.0);
  EXPECT_FLOAT_EQ(opening->spinTween().elapsed(), spun);
  EXPECT_TRUE(opening->_isOpening);
  EXPECT_FLOAT_EQ(ad.remainingSeconds(), left);
  EXPECT_NEAR(eng.backgroundSeconds(), 30.0, 1e-3);

  eng.EnterForeground();
  Run(0.5);
  EXPECT_NEAR(opening->spinTween().elapsed(), spun + 0.5f, 0.05f);
  EXPECT_NEAR(ad.remainingSeconds(), left - 0.5f, 0.05f);
}

TEST_F(Background, TheGiftClockRunsOnAndADueGiftArrivesOnReturn) {
  // The timed gift comes due five seconds from now.
  prefs().setString(PrefKeys::TIME_TO_GIFT, PrefKeys::TimeToGiftText(eng.clock().Now().AddSeconds(
                                                -(GiftTimer::GIFT_INTERVAL_SECONDS - 5.0))));
  Begin();
  ASSERT_FALSE(Shown("Canvas/GiftPanel"));
  const int gifts = Gifts();

  eng.EnterBackground();
  Run(30.0);
  EXPECT_EQ(Gifts(), gifts) << "nothing runs in the background";

  eng.EnterForeground();
  Run(1.1);
  // Due during the 30 s away, it arrives within the timer's second.
  EXPECT_EQ(Gifts(), gifts + 1);
  EXPECT_TRUE(Shown("Canvas/GiftPanel"));
}

// Whether the object at `path` shows in a dump the program wrote.
bool VisibleInDump(const std::string& dump, const std::string& path) {
  const std::size_t at = dump.find("\"path\": \"" + path + "\"");
  if (at == std::string::npos) return false;
  const std::size_t visible = dump.find("\"visible\": ", at);
  return visible != std::string::npos && dump.compare(visible + 11, 4, "true") == 0;
}

std::string ReadFile(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// The automation's own commands, through the real program: away and back, then the back key
// takes the player from the shop to the inventory; input while away is refused.
TEST(BackgroundCommands, TheProgramLeavesAndComesBackAndRefusesInputMeanwhile) {
  testing_support::TempDir dir("tc_background_run");
  const fs::path script = dir.path() / "s.txt";
  const fs::path dump = dir.path() / "d.json";
  std::ofstream(script) << "wait 0.3\ntap Canvas/AgreementPanel/Dialog/Accept\nwait 0.3\n"
                           "key Escape\nwait 0.3\ntap Canvas/TopBar/Shop\nwait 0.3\n"
                           "background\nwait 5\nforeground\nwait 0.3\nkey Escape\nwait 0.3\n"
                           "dump "
                        << dump.string() << "\n";
  const std::string program =
      "'" + std::string(TC_BINARY_DIR) +
      "/tarnhold-cases' --headless --verbose --now 2026-12-23T12:00:00 --data-dir '" +
      (dir.path() / "data").string() + "' --script ";
  auto r = testing_support::RunCommand(program + "'" + script.string() + "' 2>&1");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("in the background"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("back in the foreground"), std::string::npos) << r.output;
  const std::string tree = ReadFile(dump);
  EXPECT_TRUE(VisibleInDump(tree, "Canvas/InventoryPanel"));
  EXPECT_FALSE(VisibleInDump(tree, "Canvas/ShopPanel"));
  EXPECT_FALSE(VisibleInDump(tree, "Canvas/GiftPanel")) << "the first Escape closed it";

  std::ofstream(script) << "wait 0.3\nbackground\ntap Canvas/TopBar/Shop\n";
  r = testing_support::RunCommand(program + "'" + script.string() + "' 2>&1");
  EXPECT_EQ(r.exitCode, 1) << r.output;
  EXPECT_NE(r.output.find("line 3 (tap Canvas/TopBar/Shop): the game is in the background"),
            std::string::npos)
      << r.output;
}

}  // namespace
