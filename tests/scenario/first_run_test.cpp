// The opening loop through the real program, headless, as a player would go through it: a fresh
// data directory shows the shop under the agreement; accepting shows the daily rewards with day 1
// current; collecting gives day 1's gift and opens the inventory. The dumps, prefs.sqlite and
// analytics.jsonl are read back, and a second start goes straight to the inventory.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/program.h"
#include "platform/prefs/record_json.h"
#include "platform/prefs/sqlite_prefs_store.h"
#include "platform/services/jsonl_analytics.h"
#include "scripted_run.h"
#include "state/pref_keys.h"
#include "state/storage_main.h"

namespace {

namespace fs = std::filesystem;

class FirstRun : public scenario_test::ScriptedRun {
 protected:
  FirstRun() : ScriptedRun("first-run") {}

  // Runs the game headless on the test's data directory with the script's lines.
  int Run(const std::string& scriptText) { return RunScript(scriptText, BaseOptions()); }
  std::string Dump(const char* name) const { return DumpLine(name); }
  engine::RecordJson ReadDump(const char* name) const { return ReadDumpFile(name); }

  std::vector<engine::AnalyticsRecord> Analytics() const {
    std::vector<engine::AnalyticsRecord> out;
    std::ifstream in(data() / engine::JsonlAnalytics::kFileName);
    std::string line;
    while (std::getline(in, line)) {
      engine::AnalyticsRecord r;
      if (engine::JsonlAnalytics::FromLine(line, &r)) out.push_back(r);
    }
    return out;
  }
};

const char* const kDay1 = "Canvas/GiftPanel/Dialog/Day1";

TEST_F(FirstRun, AcceptingShowsTheDailyRewardsAndDayOneIsCollected) {
  const int code = Run(Dump("start.json") + "tap text:Accept\nwait 0.5\n" + Dump("gift.json") +
                       "tap text:Get!\nwait 0.5\n" + Dump("collected.json"));
  ASSERT_EQ(code, app::kExitOk) << err_.str();

  const engine::RecordJson start = ReadDump("start.json");
  ASSERT_TRUE(start.is_array());
  EXPECT_TRUE(Visible(start, "Canvas/ShopPanel"));
  EXPECT_TRUE(Visible(start, "Canvas/AgreementPanel/Dialog/Accept"));
  EXPECT_EQ(PlainText(start, "Canvas/AgreementPanel/Dialog/Accept/Label"), "Accept");
  EXPECT_FALSE(Visible(start, "Canvas/InventoryPanel"));
  EXPECT_FALSE(Visible(start, "Canvas/GiftPanel"));

  const engine::RecordJson gift = ReadDump("gift.json");
  EXPECT_FALSE(Visible(gift, "Canvas/AgreementPanel"));
  EXPECT_TRUE(Visible(gift, kDay1));
  EXPECT_TRUE(Visible(gift, std::string(kDay1) + "/Selected"));
  EXPECT_EQ(PlainText(gift, std::string(kDay1) + "/Status"), "Get!");
  EXPECT_EQ(PlainText(gift, std::string(kDay1) + "/Day"), "Day 1");
  EXPECT_EQ(PlainText(gift, "Canvas/GiftPanel/Dialog/Day2/Status"), "Unavailable");

  const engine::RecordJson collected = ReadDump("collected.json");
  EXPECT_FALSE(Visible(collected, "Canvas/GiftPanel"));
  EXPECT_TRUE(Visible(collected, "Canvas/InventoryPanel"));
  EXPECT_FALSE(Visible(collected, "Canvas/ShopPanel"));

  {
    engine::SqlitePrefsStore prefs(data());
    EXPECT_EQ(prefs.getInt(PrefKeys::AGREEMENT, 0), 1);
    ASSERT_TRUE(prefs.has(PrefKeys::NICKNAME));
    EXPECT_EQ(prefs.getString(PrefKeys::NICKNAME, "unset"), "");
    EXPECT_EQ(prefs.getInt(PrefKeys::CURRENT_DAY, 0), 2);
    EXPECT_TRUE(PrefKeys::ParseTimeToGift(prefs.getString(PrefKeys::TIME_TO_GIFT)).has_value());
    const auto storage = engine::FromRecordJson<StorageMain>(prefs.getString(PrefKeys::STORAGE));
    ASSERT_TRUE(storage.has_value());
    // The starting gift and day 1's gift.
    ASSERT_EQ(storage->storageItems.size(), 2u);
    for (const StorageItem& item : storage->storageItems) {
      EXPECT_EQ(item.itemType, ItemType::Gift);
      EXPECT_EQ(item.itemId, "");
    }
  }

  std::vector<std::string> seen;
  for (const engine::AnalyticsRecord& r : Analytics()) {
    if (r.event == engine::JsonlAnalytics::kScreenViewEvent) {
      seen.push_back("view:" + r.screenName);
    } else {
      seen.push_back(r.event);
    }
  }
  // The first check of the gift timer schedules its reminder while the layout is built.
  EXPECT_EQ(seen, (std::vector<std::string>{"send_push", "view:ShopPanel", "view:AgreementPanel",
                                            "agree", "view:InventoryPanel"}));
}

TEST_F(FirstRun, ReturningPlayerStartsOnTheInventory) {
  ASSERT_EQ(Run("tap text:Accept\nwait 0.2\ntap text:Get!\nwait 0.2\n"), app::kExitOk)
      << err_.str();
  const std::size_t eventsBefore = Analytics().size();

  ASSERT_EQ(Run(Dump("again.json")), app::kExitOk) << err_.str();
  const engine::RecordJson again = ReadDump("again.json");
  EXPECT_TRUE(Visible(again, "Canvas/InventoryPanel"));
  EXPECT_FALSE(Visible(again, "Canvas/AgreementPanel"));
  EXPECT_FALSE(Visible(again, "Canvas/ShopPanel"));
  EXPECT_FALSE(Visible(again, "Canvas/GiftPanel"));
  // Nothing was reported on the second start: no agreement, no screen switch, no gift.
  EXPECT_EQ(Analytics().size(), eventsBefore);
  engine::SqlitePrefsStore prefs(data());
  EXPECT_EQ(prefs.getInt(PrefKeys::CURRENT_DAY, 0), 2);
}

}  // namespace
