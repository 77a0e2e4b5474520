// The service loop: callbacks never run inside the call that posts them, delays are real seconds
// (the time scale does not stretch them), and a callback can cancel a later one of its own batch.
#include "platform/services/service_loop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/scene.h"
#include "services_fixture.h"

namespace engine {
namespace {

using LoopTest = services_test::EngineFixture;

TEST_F(LoopTest, PostedCallbacksRunFromTheNextFrameInOrder) {
  ServiceLoop loop(eng.scene());
  std::vector<std::string> ran;
  loop.Post([&] {
    ran.push_back("a");
    // Posted while the batch runs: waits for the following frame.
    loop.Post([&] { ran.push_back("c"); });
  });
  loop.Post([&] { ran.push_back("b"); });
  EXPECT_TRUE(ran.empty());
  Frames(1);
  EXPECT_EQ(ran, (std::vector<std::string>{"a", "b"}));
  Frames(1);
  EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(LoopTest, DelaysCountRealSecondsWhateverTheTimeScale) {
  ServiceLoop loop(eng.scene());
  eng.scene().time.timeScale = 0.0f;
  int ran = 0;
  loop.PostAfter(1.0, [&] { ++ran; });
  RunFor(0.9);
  EXPECT_EQ(ran, 0);
  RunFor(0.2);
  EXPECT_EQ(ran, 1);
}

TEST_F(LoopTest, CancellingDropsQueuedCallbacksEvenWithinTheRunningBatch) {
  ServiceLoop loop(eng.scene());
  int owner = 0;
  std::vector<int> ran;
  int second = 0;
  loop.Post([&] {
    ran.push_back(1);
    loop.Cancel(second);
  });
  second = loop.Post([&] { ran.push_back(2); });
  loop.Post([&] { ran.push_back(3); }, &owner);
  loop.Post([&] { ran.push_back(4); }, &owner);
  loop.CancelOwner(&owner);
  Frames(2);
  EXPECT_EQ(ran, (std::vector<int>{1}));
}

}  // namespace
}  // namespace engine
