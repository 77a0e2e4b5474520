// The one reset point of static state, and the check that fails a test leaving subscribers or
// instances in a static holder (run on tests of this program started in a child process).
#include "platform/core/static_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/object.h"
#include "run_command.h"
#include "scoped_subscription.h"
#include "static_state_check.h"
#include "test_engine.h"

namespace {

// A holder as the game's are: a value, an event and a published instance.
struct DemoHolder {
  static int value;
  static engine::Event<> onChange;
  static engine::Ref<engine::Object> published;

  static void Reset() {
    value = 0;
    onChange.Clear();
    published.reset();
  }
  static void Leftovers(std::vector<std::string>& out) {
    engine::StaticState::CountSubscribers(out, "DemoHolder::onChange", onChange);
    engine::StaticState::CheckInstance(out, "DemoHolder::published", published);
  }
};
int DemoHolder::value = 0;
engine::Event<> DemoHolder::onChange;
engine::Ref<engine::Object> DemoHolder::published;
const bool kRegistered =
    engine::StaticState::Register("DemoHolder", &DemoHolder::Reset, &DemoHolder::Leftovers);

// The leftovers of the demo holder only (the program links other holders too).
std::vector<std::string> DemoLeftovers() {
  std::vector<std::string> out;
  for (const std::string& line : engine::StaticState::Leftovers()) {
    if (line.rfind("DemoHolder::", 0) == 0) out.push_back(line);
  }
  return out;
}

TEST(StaticState, LeftoversNameSubscribersAndLiveInstancesUntilResetAllClearsThem) {
  testing_support::TestEngine t;
  const auto holders = engine::StaticState::Holders();
  EXPECT_EQ(std::count(holders.begin(), holders.end(), "DemoHolder"), 1);

  DemoHolder::value = 7;
  DemoHolder::onChange.Subscribe([] {});
  DemoHolder::onChange.Subscribe([] {});
  DemoHolder::published = engine::Object::Create("Published");
  EXPECT_EQ(DemoLeftovers(), (std::vector<std::string>{"DemoHolder::onChange: 2 subscribers",
                                                       "DemoHolder::published: a live instance"}));

  // A destroyed instance is no longer held; one subscriber is named in the singular.
  DemoHolder::onChange.Clear();
  DemoHolder::onChange.Subscribe([] {});
  t.eng.scene().Clear();
  EXPECT_EQ(DemoLeftovers(), (std::vector<std::string>{"DemoHolder::onChange: 1 subscriber"}));

  engine::StaticState::ResetAll();
  EXPECT_EQ(DemoHolder::value, 0);
  EXPECT_TRUE(DemoLeftovers().empty());
}

TEST(StaticState, RegisteringANameAgainReplacesItsFunctions) {
  static int calls = 0;
  engine::StaticState::Register("DemoReplaced", [] { calls += 1; });
  engine::StaticState::Register("DemoReplaced", [] { calls += 10; });
  calls = 0;
  engine::StaticState::ResetAll();
  EXPECT_EQ(calls, 10);
  const auto holders = engine::StaticState::Holders();
  EXPECT_EQ(std::count(holders.begin(), holders.end(), "DemoReplaced"), 1);
}

// ---- tests that the check must judge, run only in the child process below

TEST(StaticStateCheckDemo, DISABLED_LeavesASubscriber) {
  DemoHolder::onChange.Subscribe([] {});
}

TEST(StaticStateCheckDemo, DISABLED_UnsubscribesInTime) {
  testing_support::ScopedSubscription s(DemoHolder::onChange, [] {});
  DemoHolder::value = 3;
  EXPECT_EQ(DemoHolder::onChange.SubscriberCount(), 1);
}

TEST(StaticStateCheckDemo, DISABLED_StartsFromAFreshHolder) {
  EXPECT_EQ(DemoHolder::value, 0);
  EXPECT_FALSE(DemoHolder::onChange.HasSubscribers());
}

testing_support::CommandResult RunDemo(const std::string& filter) {
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  return testing_support::RunCommand("'" + self +
                                     "' --gtest_also_run_disabled_tests --gtest_shuffle=0" +
                                     " --gtest_filter='" + filter + "' 2>&1");
}

TEST(StaticStateCheck, FailsATestThatLeavesASubscriberAndNamesIt) {
  const auto r = RunDemo("StaticStateCheckDemo.DISABLED_LeavesASubscriber");
  EXPECT_EQ(r.exitCode, 1) << r.output;
  EXPECT_NE(r.output.find("the test left static state behind"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("DemoHolder::onChange: 1 subscriber"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("[  FAILED  ] StaticStateCheckDemo.DISABLED_LeavesASubscriber"),
            std::string::npos)
      << r.output;
}

TEST(StaticStateCheck, PassesATestThatUnsubscribesAndTheNextTestStartsFresh) {
  // The leaking test runs first; the ones after it see neither its subscriber nor the value the
  // second one set.
  const auto r = RunDemo(
      "StaticStateCheckDemo.DISABLED_LeavesASubscriber:StaticStateCheckDemo.DISABLED_"
      "UnsubscribesInTime:StaticStateCheckDemo.DISABLED_StartsFromAFreshHolder");
  EXPECT_EQ(r.exitCode, 1) << r.output;
  EXPECT_NE(r.output.find("[       OK ] StaticStateCheckDemo.DISABLED_UnsubscribesInTime"),
            std::string::npos)
      << r.output;
  EXPECT_NE(r.output.find("[       OK ] StaticStateCheckDemo.DISABLED_StartsFromAFreshHolder"),
            std::string::npos)
      << r.output;
  EXPECT_NE(r.output.find("1 FAILED TEST"), std::string::npos) << r.output;
}

}  // namespace
