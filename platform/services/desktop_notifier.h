// DesktopNotifier: shows a due reminder as a desktop notification through notify-send, started
// with an argument vector (never a shell); where the desktop has no notify-send the reminder is
// written to the log instead.
#pragma once

#include <string>
#include <vector>

#include "platform/services/notifications.h"

namespace engine {

class ProcessLauncher;

class DesktopNotifier final : public Notifier {
 public:
  static constexpr const char* kProgram = "notify-send";
  static constexpr const char* kAppName = "tarnhold-cases";

  explicit DesktopNotifier(ProcessLauncher& launcher) : launcher_(launcher) {}
  void Show(const ScheduledNotification& n, const NotificationChannel* channel) override;

  // The notify-send arguments for a reminder.
  static std::vector<std::string> Arguments(const ScheduledNotification& n,
                                            const NotificationChannel* channel);

 private:
  ProcessLauncher& launcher_;
};

}  // namespace engine
