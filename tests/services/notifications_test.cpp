// Notifications: reminders wait in services.sqlite until the local clock reaches their fire time,
// are delivered once through the notifier (at the first frame for those that came due while the
// game was closed), and a switched-off channel shows nothing. The desktop notifier starts
// notify-send with an argument vector, or logs where there is none.
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/services/desktop_notifier.h"
#include "platform/services/local_notifications.h"
#include "platform/services/service_database.h"
#include "services_fixture.h"

namespace engine {
namespace {

// Schedules reminders through LocalNotifications and moves a ManualClock past their fire times,
// then looks at what a RecordingNotifier was given. Delivery happens while frames run: advancing
// the clock alone shows nothing until the next frames. The DesktopNotifier tests need no engine;
// they replace the process launcher with a recording one and compare the argument vector.
const NotificationChannel kGift{"gift", "Gift Channel", "Gift notifications",
                                NotificationImportance::Default};

class NotificationsTest : public services_test::EngineFixture {
 protected:
  NotificationsTest() : loop(eng.scene()) {}

  std::unique_ptr<LocalNotifications> Make(ServiceDatabase& db) {
    return std::make_unique<LocalNotifications>(loop, db, eng.clock(), notifier);
  }
  // Gives access to the same clock that Make hands to the notifications, so a test can move time
  // for them.
  ManualClock& clock() { return *eng.manualClock(); }

  services_test::TempDir dir;
  ServiceLoop loop;
  services_test::RecordingNotifier notifier;
};

TEST_F(NotificationsTest, AReminderIsDeliveredOnceWhenTheClockPassesItsFireTime) {
  ServiceDatabase db({});
  auto n = Make(db);
  n->RegisterChannel(kGift);
  EXPECT_TRUE(n->HasPermission("android.permission.POST_NOTIFICATIONS"));
  const LocalDateTime fire = clock().Now().AddSeconds(12 * 3600);
  const long long id =
      n->Schedule("New item", "New gift is available in your inventory!", fire, "gift");
  Frames(120);
  EXPECT_TRUE(notifier.shown.empty());
  ASSERT_EQ(n->Pending().size(), 1u);

  // 43200 s is the delay, and this stops 5 s short of it. The second Advance makes up the full 12
  // hours.
  clock().Advance(12 * 3600 - 5);
  Frames(120);
  EXPECT_TRUE(notifier.shown.empty());
  clock().Advance(5);
  // Due reminders need not be noticed on the very next frame while the game runs, so the test
  // allows 61 frames for it.
  Frames(61);
  ASSERT_EQ(notifier.shown.size(), 1u);
  const ScheduledNotification& shown = notifier.shown[0].notification;
  EXPECT_EQ(shown.id, id);
  EXPECT_EQ(shown.title, "New item");
  EXPECT_EQ(shown.text, "New gift is available in your inventory!");
  EXPECT_EQ(shown.channel, "gift");
  EXPECT_TRUE(notifier.shown[0].hadChannel);
  EXPECT_TRUE(n->Pending().empty());
  // Further frames must not deliver it again; it left the pending list when it was shown.
  Frames(180);
  EXPECT_EQ(notifier.shown.size(), 1u);
}

TEST_F(NotificationsTest, RemindersThatCameDueWhileClosedAreDeliveredAtTheFirstFrame) {
  {
    ServiceDatabase db(dir.path());
    auto n = Make(db);
    n->RegisterChannel(kGift);
    // Scheduled out of order on purpose: delivery follows the fire time, so "sooner" is shown
    // before "later".
    n->Schedule("later", "second", clock().Now().AddSeconds(7200), "gift");
    n->Schedule("sooner", "first", clock().Now().AddSeconds(3600), "gift");
    n->Schedule("much later", "third", clock().Now().AddSeconds(86400), "gift");
  }
  // 3 hours are 10800 s, past 3600 and 7200 but short of 86400. Two reminders are due and the
  // third stays pending.
  clock().Advance(3 * 3600);
  ServiceDatabase db(dir.path());
  auto n = Make(db);
  EXPECT_NE(n->FindChannel("gift"), nullptr) << "channels are kept too";
  Frames(1);
  ASSERT_EQ(notifier.shown.size(), 2u);
  EXPECT_EQ(notifier.shown[0].notification.title, "sooner");
  EXPECT_EQ(notifier.shown[1].notification.title, "later");
  ASSERT_EQ(n->Pending().size(), 1u);
  EXPECT_EQ(n->Pending()[0].title, "much later");

  // Delivered ones are gone from the file as well.
  ServiceDatabase again(dir.path());
  services_test::RecordingNotifier other;
  LocalNotifications n2(loop, again, eng.clock(), other);
  EXPECT_EQ(n2.Pending().size(), 1u);
}

TEST_F(NotificationsTest, ASwitchedOffChannelShowsNothing) {
  ServiceDatabase db({});
  auto n = Make(db);
  NotificationChannel off = kGift;
  off.importance = NotificationImportance::None;
  n->RegisterChannel(off);
  // The fire time equals the current time, which already counts as due.
  n->Schedule("t", "x", clock().Now(), "gift");
  LogCapture log;
  Frames(1);
  EXPECT_TRUE(notifier.shown.empty());
  // The reminder is used up although nothing was shown. Turning the channel on later would not
  // bring it back.
  EXPECT_TRUE(n->Pending().empty());
  EXPECT_TRUE(log.Contains("switched off"));
}

TEST(DesktopNotifier, StartsNotifySendWithTheTextsAsPlainArguments) {
  services_test::RecordingLauncher launcher;
  DesktopNotifier notifier(launcher);
  ScheduledNotification n;
  // The leading dash would read as an option, so "--" has to come before the texts. The shell
  // characters in the body must arrive unchanged as one argument.
  n.title = "-Новий предмет";
  n.text = "$(rm -rf ~); `x`";
  notifier.Show(n, &kGift);
  ASSERT_EQ(launcher.launches.size(), 1u);
  EXPECT_EQ(
      launcher.launches[0],
      (std::vector<std::string>{"notify-send", "--app-name=tarnhold-cases", "--urgency=normal",
                                "--", "-Новий предмет", "$(rm -rf ~); `x`"}));
}

TEST(DesktopNotifier, LogsWhereTheDesktopHasNoNotifier) {
  services_test::RecordingLauncher launcher;
  // With no program available the launcher must not be called at all, and the text goes to the
  // log. A null channel is accepted here.
  launcher.available.clear();
  DesktopNotifier notifier(launcher);
  ScheduledNotification n;
  n.title = "New item";
  n.text = "New gift is available in your inventory!";
  LogCapture log;
  notifier.Show(n, nullptr);
  EXPECT_TRUE(launcher.launches.empty());
  EXPECT_TRUE(log.Contains("New gift is available in your inventory!"));
}

}  // namespace
}  // namespace engine
