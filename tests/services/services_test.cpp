// The Services aggregate: built from the build's settings and a data directory, its services keep
// their state in their own files (analytics.jsonl, services.sqlite, never prefs.sqlite), the links
// of the settings open through the launcher, and any service can be replaced by a substitute.
#include "platform/services/services.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/services/jsonl_analytics.h"
#include "platform/services/local_ad_network.h"
#include "platform/services/local_game_services.h"
#include "platform/services/local_notifications.h"
#include "services_fixture.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using ServicesTest = services_test::EngineFixture;

// The directory is declared before both sets of services and lives to the end of the test, so the
// second set starts from exactly what the first left behind.
TEST_F(ServicesTest, ReadTheBuildSettingsAndKeepTheirStateInTheirOwnFiles) {
  services_test::TempDir dir;
  ServicesOptions o;
  o.dataDir = dir.path();
  // MakeServices takes its options by value and moves only its own copy, so `o` stays intact and
  // names the same directory again for the second set below.
  auto s = MakeServices(o);
  EXPECT_EQ(s->settings().adUnits.rewarded, "tc-house-rewarded-01");
  EXPECT_EQ(s->settings().leaderboards.openings, "tc_board_openings");
  ASSERT_NE(s->localAds(), nullptr);
  EXPECT_EQ(s->ads().Rewarded().adUnitId(), "tc-house-rewarded-01");
  EXPECT_FALSE(s->ads().childDirected());

  s->analytics().LogEvent("OpenLeaderBoard");
  s->gameServices().ReportScore(s->settings().leaderboards.winnings, 350);
  s->notifications().RegisterChannel(
      {"gift", "Gift Channel", "Gift notifications", NotificationImportance::Default});
  // Due 43200 seconds, twelve hours, after the fixture's manual clock. The two frames below
  // advance far less than that, so the notification is still pending when the services are
  // destroyed.
  s->notifications().Schedule("New item", "New gift is available in your inventory!",
                              eng.clock().Now().AddSeconds(43200), "gift");
  Frames(2);
  // The first set is gone before the second opens the same directory, so the best score and the
  // pending notification found later come from disk and not from memory.
  s.reset();

  EXPECT_TRUE(fs::exists(dir.path() / "analytics.jsonl"));
  EXPECT_TRUE(fs::exists(dir.path() / "services.sqlite"));
  EXPECT_FALSE(fs::exists(dir.path() / "prefs.sqlite"));
  auto again = MakeServices(o);
  EXPECT_EQ(again->localGameServices()->BestScore("tc_board_winnings"), 350);
  // Fatal, because the next line indexes the first element.
  ASSERT_EQ(again->notifications().Pending().size(), 1u);
  EXPECT_EQ(again->notifications().Pending()[0].channel, "gift");
}

TEST_F(ServicesTest, TheSettingsLinksOpenThroughTheLauncher) {
  auto s = MakeServices();
  // The order of this list fixes the order of the recorded launches: the chat link comes third and
  // is checked as launches[2].
  for (const std::string* url :
       {&s->settings().privacyPolicyUrl, &s->settings().storeUrl, &s->settings().chatUrl}) {
    EXPECT_TRUE(s->system().OpenURL(*url)) << *url;
  }
  ASSERT_EQ(launcher->launches.size(), 3u);
  EXPECT_EQ(launcher->launches[2],
            (std::vector<std::string>{"xdg-open", "https://tarnhold-cases.example/chat"}));
}

TEST_F(ServicesTest, AnyServiceCanBeReplacedByASubstitute) {
  // Services owns the substitute, so it counts through a pointer to a variable of the test. That
  // variable is destroyed before `s`, which is fine as long as the substitute's destructor doesn't
  // touch it.
  struct CountingAnalytics final : Analytics {
    int* count;
    explicit CountingAnalytics(int* c) : count(c) {}
    void LogEvent(std::string_view) override { ++*count; }
    void LogScreenView(std::string_view, std::string_view) override { ++*count; }
  };
  auto s = MakeServices();
  int count = 0;
  s->SetAnalytics(std::make_unique<CountingAnalytics>(&count));
  s->analytics().LogEvent("agree");
  s->analytics().LogScreenView("ShopPanel", "ShopPanel");
  EXPECT_EQ(count, 2);
  // The accessor for the local implementation gives null once a substitute is in place, so code
  // that uses it has to check the result.
  EXPECT_EQ(s->localAnalytics(), nullptr);
}

}  // namespace
}  // namespace engine
