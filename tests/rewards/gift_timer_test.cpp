// The timed gift on the real screen with the manual clock: the first check, the gift around the
// 24-hour mark while the inventory stays shown, late, unreadable and future stored times, the
// reminder in the device's language, and a daily collection restarting the wait.
#include "rewards/gift_timer.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/services/desktop_system.h"
#include "platform/services/local_notifications.h"
#include "rewards_fixture.h"
#include "shell/language_contoller.h"

namespace rewards_test {
namespace {

// In seconds, the unit the clock's arithmetic works in.
constexpr double HOUR = 3600.0;

class GiftTimerTest : public RewardsFixture {
 protected:
  // Writes the time in the game's own text form, counted back from the manual clock. A negative
  // argument puts it in the future.
  void StoreGiftTime(double secondsAgo) {
    prefs().setString(PrefKeys::TIME_TO_GIFT,
                      PrefKeys::TimeToGiftText(eng.clock().Now().AddSeconds(-secondsAgo)));
  }
  std::vector<engine::ScheduledNotification> Reminders() {
    return services->notifications().Pending();
  }
};

TEST_F(GiftTimerTest, FirstCheckStoresTheTimeAndSchedulesAReminder) {
  // Taken before the start, as the stored time and the reminder are both measured from it.
  const engine::LocalDateTime start = eng.clock().Now();
  Start();

  EXPECT_EQ(prefs().getString(PrefKeys::TIME_TO_GIFT), PrefKeys::TimeToGiftText(start));
  // The first check begins the wait without giving anything; the gift needs a stored time to count
  // from.
  EXPECT_EQ(CountOf(ItemType::Gift), 0);
  EXPECT_FALSE(Shown(GIFT_PANEL));
  EXPECT_EQ(EventCount("send_push"), 1);
  const auto reminders = Reminders();
  // The reminder is indexed below, so the test stops here when there is none.
  ASSERT_EQ(reminders.size(), 1u);
  EXPECT_EQ(reminders[0].channel, "gift");
  EXPECT_EQ(reminders[0].fireTime, start.AddSeconds(12 * HOUR));
  EXPECT_EQ(reminders[0].title, "New item");
  EXPECT_EQ(reminders[0].text, "New gift is available in your inventory!");
  const engine::NotificationChannel* channel = services->localNotifications()->FindChannel("gift");
  ASSERT_NE(channel, nullptr);
  // Compared as a whole, so the id, the name, the description and the importance all have to
  // match.
  EXPECT_EQ(*channel, (engine::NotificationChannel{"gift", "Gift Channel", "Gift notifications",
                                                   engine::NotificationImportance::Default}));

  // No further check runs until the panel is shown again.
  Run(5);
  EXPECT_EQ(EventCount("send_push"), 1);
  EXPECT_EQ(Reminders().size(), 1u);
}

TEST_F(GiftTimerTest, GiftComesOnceTheDayIsFullWhileThePanelStaysShown) {
  StoreGiftTime(24 * HOUR - 60);  // 23 h 59 min ago
  Start();
  // 50 of the missing 60 seconds pass, so the gift is still 10 seconds away.
  Run(50);
  EXPECT_EQ(CountOf(ItemType::Gift), 0);
  EXPECT_FALSE(Shown(GIFT_PANEL));
  EXPECT_EQ(EventCount("send_push"), 0);

  // 65 seconds have now passed in total, which takes the stored time beyond 24 hours without the
  // panel being shown anew.
  Run(15);
  EXPECT_EQ(CountOf(ItemType::Gift), 1);
  EXPECT_TRUE(Shown(GIFT_PANEL));
  EXPECT_EQ(EventCount("send_push"), 1);
  const engine::LocalDateTime given =
      PrefKeys::ParseTimeToGift(prefs().getString(PrefKeys::TIME_TO_GIFT)).value();
  const double sinceGiven = eng.clock().Now().SecondsSince(given);
  EXPECT_GE(sinceGiven, 0.0);
  // The gift falls due at second 60 at the earliest and the clock stands near second 65, so the
  // new stored time can be about five seconds old.
  EXPECT_LT(sinceGiven, 6.0);
  ASSERT_EQ(Reminders().size(), 1u);
  // The reminder counts from the moment the gift was given, not from the earlier stored time.
  EXPECT_EQ(Reminders()[0].fireTime, given.AddSeconds(12 * HOUR));

  // The check stops after a gift.
  Run(30);
  EXPECT_EQ(CountOf(ItemType::Gift), 1);
  EXPECT_EQ(EventCount("send_push"), 1);
}

// One stored time and the gifts it should bring. The same number also stands for the events and
// reminders expected, as these come together with a gift.
struct StoredCase {
  const char* name;
  const char* stored;  // the text, or "" to store `hoursAgo` as the game writes it
  double hoursAgo;
  int gifts;
};

class StoredGiftTime : public GiftTimerTest, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(StoredGiftTime, DecidesWhetherTheGiftIsDue) {
  const StoredCase& c = GetParam();
  // A text is stored untouched, so it can be something the game would not write; hoursAgo is
  // ignored for such rows.
  if (std::strlen(c.stored) > 0) {
    prefs().setString(PrefKeys::TIME_TO_GIFT, c.stored);
  } else {
    StoreGiftTime(c.hoursAgo * HOUR);
  }
  Start();
  Run(3);
  EXPECT_EQ(CountOf(ItemType::Gift), c.gifts);
  EXPECT_EQ(Shown(GIFT_PANEL), c.gifts > 0);
  EXPECT_EQ(EventCount("send_push"), c.gifts);
  EXPECT_EQ(Reminders().size(), static_cast<std::size_t>(c.gifts));
}

// Three days bring one gift, not three. An unreadable text counts as due, so a damaged value
// cannot block gifts for good. With -5 the stored time lies five hours ahead and nothing is given.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoredGiftTime,
    ::testing::Values(StoredCase{"ThreeDaysAgo", "", 72, 1}, StoredCase{"ExactlyOneDay", "", 24, 1},
                      StoredCase{"Unreadable", "not a time", 0, 1},
                      StoredCase{"GeneralForm", "12/21/2026 11:00:00 AM", 0, 1},
                      StoredCase{"ClockSetBack", "", -5, 0}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

struct DeviceCase {
  const char* name;
  const char* locale;
  const char* title;
  const char* text;
};

class ReminderLanguage : public GiftTimerTest, public ::testing::WithParamInterface<DeviceCase> {};

TEST_P(ReminderLanguage, FollowsTheDeviceNotTheGame) {
  const DeviceCase& c = GetParam();
  // An owned copy that the lambda captures by value, so the pointer from c_str() stays valid as
  // long as the system holds the lambda.
  const std::string locale = c.locale;
  // Replaced before the start, because the first check schedules the reminder right away and reads
  // the device's language for it.
  services->SetSystem(
      std::make_unique<engine::DesktopSystem>(*launcher, [locale](const char* name) -> const char* {
        // Other variables read as unset, so the language can come from LANG alone.
        return std::strcmp(name, "LANG") == 0 ? locale.c_str() : nullptr;
      }));
  Start();
  // The game's own language plays no part.
  LanguageContoller::ChangeLanguage(SystemLanguage::Russian);
  const auto reminders = Reminders();
  ASSERT_EQ(reminders.size(), 1u);
  EXPECT_EQ(reminders[0].title, c.title);
  EXPECT_EQ(reminders[0].text, c.text);
}

// French has no texts of its own and falls back to English.
INSTANTIATE_TEST_SUITE_P(
    Devices, ReminderLanguage,
    ::testing::Values(DeviceCase{"Ukrainian", "uk_UA.UTF-8", "Новий предмет",
                                 "Новий подарунок доступний в твоєму інвентарі!"},
                      DeviceCase{"Russian", "ru_RU.UTF-8", "Новый предмет",
                                 "Новый подарок доступен в твоем инвентаре!"},
                      DeviceCase{"French", "fr_FR.UTF-8", "New item",
                                 "New gift is available in your inventory!"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(GiftTimerTest, DailyCollectionRestartsTheWait) {
  StoreGiftTime(10 * HOUR);
  Start();
  ShowGiftPanel();
  Slot(1).Button->Press();
  // Serves as the baseline, so the checks below count new gifts whatever the storage held before.
  const int gifts = CountOf(ItemType::Gift);  // day 1 gave one
  ASSERT_EQ(prefs().getString(PrefKeys::TIME_TO_GIFT), NowText());
  EXPECT_TRUE(Shown("Canvas/InventoryPanel"));

  // 24 hours after the last gift, but only 14 after the collection.
  eng.manualClock()->Advance(14 * HOUR + 60);
  // The old time is now 24 h 1 min ago, but the collection only 14 h 1 min, so a gift here would
  // mean the wait had not restarted.
  Run(2);
  EXPECT_EQ(CountOf(ItemType::Gift), gifts);
  EXPECT_FALSE(Shown(GIFT_PANEL));

  // This brings the time since the collection to 24 h 1 min, enough for the next gift.
  eng.manualClock()->Advance(10 * HOUR);
  Run(2);
  EXPECT_EQ(CountOf(ItemType::Gift), gifts + 1);
  EXPECT_TRUE(Shown(GIFT_PANEL));
}

}  // namespace
}  // namespace rewards_test
