// Events: subscriber tracking and (un)subscription while an event is being raised.
#include "platform/core/event.h"

#include <gtest/gtest.h>

#include <vector>

using engine::Event;

TEST(Event, KnowsWhetherItHasSubscribers) {
  Event<int> e;
  EXPECT_FALSE(e.HasSubscribers());
  const auto id = e.Subscribe([](int) {});
  EXPECT_TRUE(e.HasSubscribers());
  e.Unsubscribe(id);
  EXPECT_FALSE(e.HasSubscribers());
  int owner = 0;
  e.Subscribe([](int) {}, &owner);
  e.Subscribe([](int) {}, &owner);
  EXPECT_EQ(e.SubscriberCount(), 2);
  e.UnsubscribeOwner(&owner);
  EXPECT_FALSE(e.HasSubscribers());
}

TEST(Event, SurvivesUnsubscriptionAndSubscriptionDuringARaise) {
  Event<> e;
  std::vector<int> calls;
  Event<>::Id second = 0;
  e.Subscribe([&] {
    calls.push_back(1);
    e.Unsubscribe(second);                     // removed before it is reached: not called
    e.Subscribe([&] { calls.push_back(9); });  // added during the raise: called next time
  });
  second = e.Subscribe([&] { calls.push_back(2); });
  Event<>::Id self = 0;
  self = e.Subscribe([&] {
    calls.push_back(3);
    e.Unsubscribe(self);  // a handler removing itself
  });
  e.Raise();
  EXPECT_EQ(calls, (std::vector<int>{1, 3}));
  calls.clear();
  e.Raise();
  EXPECT_EQ(calls, (std::vector<int>{1, 9}));
}
