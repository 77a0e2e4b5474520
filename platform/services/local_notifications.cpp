// LocalNotifications: the channel and reminder tables, and the once-a-second delivery check.
#include "platform/services/local_notifications.h"

#include <algorithm>
#include <optional>

#include "platform/core/log.h"
#include "platform/services/service_database.h"
#include "platform/services/service_loop.h"

namespace engine {
namespace {

// Keeps reminders in a list ordered by fire time and hands the due ones to the notifier. Channels
// and reminders are loaded from the database at construction and then used from memory, with
// changes written through. A tick on the service loop runs the delivery check at a set interval,
// while the injected clock decides what is due. Delivery looks only at the front of the list, so
// both loading and scheduling must keep it in this order; equal times are ordered by identifier.
bool ByFireTime(const ScheduledNotification& a, const ScheduledNotification& b) {
  if (a.fireTime != b.fireTime) return a.fireTime < b.fireTime;
  return a.id < b.id;
}

// Maps a stored number back to an importance. Values without a case, including 3 and numbers not
// known here, become Default, so an odd row still loads.
NotificationImportance ImportanceFrom(long long v) {
  switch (v) {
    case 0:
      return NotificationImportance::None;
    case 2:
      return NotificationImportance::Low;
    case 4:
      return NotificationImportance::High;
    default:
      return NotificationImportance::Default;
  }
}

}  // namespace

LocalNotifications::LocalNotifications(ServiceLoop& loop, ServiceDatabase& db, const Clock& clock,
                                       Notifier& notifier, Options options)
    : loop_(loop), db_(db), clock_(clock), notifier_(&notifier), options_(options) {
  db_.Exec(
      "CREATE TABLE IF NOT EXISTS notification_channels(id TEXT PRIMARY KEY, name TEXT NOT NULL, "
      "description TEXT NOT NULL, importance INTEGER NOT NULL)");
  db_.Exec(
      "CREATE TABLE IF NOT EXISTS notifications(id INTEGER PRIMARY KEY AUTOINCREMENT, channel TEXT "
      "NOT NULL, title TEXT NOT NULL, text TEXT NOT NULL, fire_time TEXT NOT NULL)");
  db_.Exec("SELECT id, name, description, importance FROM notification_channels", {},
           [this](const ServiceDatabase::Row& r) {
             channels_.push_back(NotificationChannel{
                 ServiceDatabase::AsText(r[0]), ServiceDatabase::AsText(r[1]),
                 ServiceDatabase::AsText(r[2]), ImportanceFrom(ServiceDatabase::AsInt(r[3], 3))});
           });
  db_.Exec("SELECT id, channel, title, text, fire_time FROM notifications", {},
           [this](const ServiceDatabase::Row& r) {
             ScheduledNotification n;
             n.id = ServiceDatabase::AsInt(r[0]);
             n.channel = ServiceDatabase::AsText(r[1]);
             n.title = ServiceDatabase::AsText(r[2]);
             n.text = ServiceDatabase::AsText(r[3]);
             const std::string when = ServiceDatabase::AsText(r[4]);
             std::optional<LocalDateTime> t = LocalDateTime::ParseIso8601(when);
             if (!t) {
               LogWarning("notifications: reminder " + std::to_string(n.id) +
                          " has an unreadable fire time \"" + when + "\"; it is delivered now");
             }
             // The minimum time sorts to the front and is due at the first check, so a damaged row
             // is shown and removed rather than kept for good.
             n.fireTime = t.value_or(LocalDateTime::MinValue());
             pending_.push_back(std::move(n));
           });
  // The query has no ordering of its own, and DeliverDue stops at the first reminder that is not
  // yet due.
  std::sort(pending_.begin(), pending_.end(), ByFireTime);
  ticker_ = loop_.AddTicker([this] {
    // The first tick checks at once, so reminders that fell due while the program was not running
    // are not held back by the interval. With an interval of 1, a check at 10.0 is followed by
    // none at 10.5 and another at 11.0.
    if (!checked_ || loop_.now() - lastCheck_ >= options_.checkSeconds) {
      checked_ = true;
      lastCheck_ = loop_.now();
      DeliverDue();
    }
  });
}

LocalNotifications::~LocalNotifications() {
  loop_.RemoveTicker(ticker_);
  loop_.CancelOwner(this);
}

// Registering the same identifier again updates the channel in place. An identical channel returns
// before the write, so repeating the registration at every start costs no database work.
void LocalNotifications::RegisterChannel(const NotificationChannel& channel) {
  if (channel.id.empty()) {
    LogWarning("notifications: a channel without an identifier was not registered");
    return;
  }
  auto it = std::find_if(channels_.begin(), channels_.end(),
                         [&](const NotificationChannel& c) { return c.id == channel.id; });
  if (it != channels_.end() && *it == channel) return;
  db_.Exec(
      "INSERT INTO notification_channels(id, name, description, importance) VALUES(?1, ?2, ?3, "
      "?4) ON CONFLICT(id) DO UPDATE SET name = excluded.name, description = "
      "excluded.description, importance = excluded.importance",
      {channel.id, channel.name, channel.description, static_cast<long long>(channel.importance)});
  if (it != channels_.end()) {
    *it = channel;
  } else {
    channels_.push_back(channel);
  }
}

// The pointer refers into the channel list, and registering a new channel can move that list, so
// it should not be kept across RegisterChannel.
const NotificationChannel* LocalNotifications::FindChannel(std::string_view id) const {
  for (const NotificationChannel& c : channels_) {
    if (c.id == id) return &c;
  }
  return nullptr;
}

bool LocalNotifications::HasPermission(std::string_view permission) const {
  (void)permission;
  return true;
}

// The answer is worked out now but delivered through the loop, so the callback runs after this
// call has returned.
void LocalNotifications::RequestPermission(std::string_view permission,
                                           std::function<void(bool granted)> done) {
  const bool granted = HasPermission(permission);
  if (done) loop_.Post([done = std::move(done), granted] { done(granted); }, this);
}

// An unregistered channel only causes a warning. The reminder is kept, and the channel is looked
// up again on delivery, so registering it before then is enough.
long long LocalNotifications::Schedule(std::string_view title, std::string_view text,
                                       const LocalDateTime& fireTime, std::string_view channel) {
  if (!FindChannel(channel)) {
    LogWarning("notifications: reminder scheduled on the unregistered channel \"" +
               std::string(channel) + "\"");
  }
  ScheduledNotification n;
  n.title = std::string(title);
  n.text = std::string(text);
  n.channel = std::string(channel);
  n.fireTime = fireTime;
  // The identifier must be settled before the insertion below, since it breaks ties between equal
  // fire times.
  if (db_.Exec("INSERT INTO notifications(channel, title, text, fire_time) VALUES(?1, ?2, ?3, ?4)",
               {n.channel, n.title, n.text, fireTime.ToIso8601()})) {
    n.id = db_.lastInsertRowId();
  } else {
    // Not stored: it still fires in this session.
    n.id = nextUnstoredId_--;
  }
  pending_.insert(std::upper_bound(pending_.begin(), pending_.end(), n, ByFireTime), n);
  return n.id;
}

std::vector<ScheduledNotification> LocalNotifications::Pending() const {
  return pending_;
}

// Returns how many reminders were due, including those a switched-off channel kept from being
// shown.
int LocalNotifications::DeliverDue() {
  const LocalDateTime now = clock_.Now();
  std::vector<ScheduledNotification> due;
  // The comparison includes the present moment: at 9:30, reminders for 9:00 and 9:30 are taken and
  // one for 10:00 stays. All due ones leave the list before the first is shown, so a notifier that
  // schedules another reminder does not disturb this loop.
  while (!pending_.empty() && pending_.front().fireTime <= now) {
    due.push_back(std::move(pending_.front()));
    pending_.erase(pending_.begin());
  }
  for (const ScheduledNotification& n : due) {
    // Removed before it is shown: a reminder is delivered at most once, even across a crash.
    db_.Exec("DELETE FROM notifications WHERE id = ?1", {n.id});
    const NotificationChannel* channel = FindChannel(n.channel);
    // The row is already deleted by now, so switching the channel back on later does not bring the
    // reminder back.
    if (channel && channel->importance == NotificationImportance::None) {
      LogInfo("notification \"" + n.title + "\" not shown: its channel \"" + channel->id +
              "\" is switched off");
      continue;
    }
    // The channel is null when the reminder's channel was never registered, so a notifier has to
    // accept that.
    notifier_->Show(n, channel);
  }
  return static_cast<int>(due.size());
}

}  // namespace engine
