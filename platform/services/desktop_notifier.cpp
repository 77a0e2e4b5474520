// DesktopNotifier: the notify-send command line, or a log line.
#include "platform/services/desktop_notifier.h"

#include "platform/core/log.h"
#include "platform/services/process_launcher.h"

namespace engine {

std::vector<std::string> DesktopNotifier::Arguments(const ScheduledNotification& n,
                                                    const NotificationChannel* channel) {
  const NotificationImportance importance =
      channel ? channel->importance : NotificationImportance::Default;
  std::vector<std::string> argv{kProgram, std::string("--app-name=") + kAppName};
  argv.push_back(importance == NotificationImportance::Low ? "--urgency=low" : "--urgency=normal");
  // After "--" a title or text that begins with '-' is not taken for an option.
  argv.push_back("--");
  argv.push_back(n.title);
  argv.push_back(n.text);
  return argv;
}

void DesktopNotifier::Show(const ScheduledNotification& n, const NotificationChannel* channel) {
  const std::string line = "notification \"" + n.title + "\": " + n.text;
  if (!launcher_.Available(kProgram)) {
    LogInfo(line + " (the desktop has no " + kProgram + ")");
    return;
  }
  std::string error;
  if (!launcher_.Launch(Arguments(n, channel), &error)) LogWarning(line + " (" + error + ")");
}

}  // namespace engine
