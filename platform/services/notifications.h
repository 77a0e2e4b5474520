// Notifications: local reminders — channels they are posted on, the operating system's permission
// to show them, and scheduling one for a local date and time. The Notifier is what puts a due
// reminder in front of the player (the desktop's notifications, or the log).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/clock.h"

namespace engine {

// The service's importance scale (1 is not used).
enum class NotificationImportance { None = 0, Low = 2, Default = 3, High = 4 };

struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
  NotificationImportance importance = NotificationImportance::Default;
  bool operator==(const NotificationChannel&) const = default;
};

struct ScheduledNotification {
  long long id = 0;
  std::string title;
  std::string text;
  std::string channel;
  LocalDateTime fireTime;
  bool operator==(const ScheduledNotification&) const = default;
};

class Notifications {
 public:
  virtual ~Notifications() = default;
  // Registers (or updates) a channel; registering the same channel again changes nothing else.
  virtual void RegisterChannel(const NotificationChannel& channel) = 0;
  virtual bool HasPermission(std::string_view permission) const = 0;
  // Asks the player; `done` (optional) learns the answer on a later frame.
  virtual void RequestPermission(std::string_view permission,
                                 std::function<void(bool granted)> done = {}) = 0;
  // Keeps a reminder until its fire time, then delivers it. Returns its id.
  virtual long long Schedule(std::string_view title, std::string_view text,
                             const LocalDateTime& fireTime, std::string_view channel) = 0;
  // The reminders not yet delivered, by fire time.
  virtual std::vector<ScheduledNotification> Pending() const = 0;
};

class Notifier {
 public:
  virtual ~Notifier() = default;
  // Shows one due reminder. `channel` is null when its channel was never registered.
  virtual void Show(const ScheduledNotification& n, const NotificationChannel* channel) = 0;
};

}  // namespace engine
