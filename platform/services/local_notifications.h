// LocalNotifications: reminders kept in the services database (its own tables, so they survive
// the game being closed) and delivered through a Notifier once the local clock reaches their fire
// time: checked on the first frame (reminders that came due while the game was closed) and then
// once a second. The desktop has no notification permission to ask for, so it is granted.
#pragma once

#include <string>
#include <vector>

#include "platform/services/notifications.h"

namespace engine {

class Clock;
class ServiceDatabase;
class ServiceLoop;

class LocalNotifications final : public Notifications {
 public:
  struct Options {
    double checkSeconds = 1.0;  // real seconds between checks for due reminders
  };

  LocalNotifications(ServiceLoop& loop, ServiceDatabase& db, const Clock& clock, Notifier& notifier,
                     Options options);
  LocalNotifications(ServiceLoop& loop, ServiceDatabase& db, const Clock& clock, Notifier& notifier)
      : LocalNotifications(loop, db, clock, notifier, Options{}) {}
  ~LocalNotifications() override;
  LocalNotifications(const LocalNotifications&) = delete;
  LocalNotifications& operator=(const LocalNotifications&) = delete;

  void RegisterChannel(const NotificationChannel& channel) override;
  bool HasPermission(std::string_view permission) const override;
  void RequestPermission(std::string_view permission,
                         std::function<void(bool granted)> done = {}) override;
  long long Schedule(std::string_view title, std::string_view text, const LocalDateTime& fireTime,
                     std::string_view channel) override;
  std::vector<ScheduledNotification> Pending() const override;

  // Delivers every reminder whose fire time has come; returns how many.
  int DeliverDue();
  const NotificationChannel* FindChannel(std::string_view id) const;
  void SetNotifier(Notifier& notifier) { notifier_ = &notifier; }

 private:
  ServiceLoop& loop_;
  ServiceDatabase& db_;
  const Clock& clock_;
  Notifier* notifier_;
  Options options_;
  int ticker_ = 0;
  bool checked_ = false;
  double lastCheck_ = 0;
  long long nextUnstoredId_ = -1;  // ids of reminders the database could not store
  std::vector<NotificationChannel> channels_;
  std::vector<ScheduledNotification> pending_;  // by fire time, then id
};

}  // namespace engine
