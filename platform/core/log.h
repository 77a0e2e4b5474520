// The engine log: debug lines, warnings and errors. Lines go to standard error; tests can capture
// them with a LogCapture.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

void Log(LogLevel level, std::string_view message);
inline void LogInfo(std::string_view m) {
  Log(LogLevel::Info, m);
}
inline void LogWarning(std::string_view m) {
  Log(LogLevel::Warning, m);
}
inline void LogError(std::string_view m) {
  Log(LogLevel::Error, m);
}

// Lines of Info level are dropped unless verbose logging is on (the program's --verbose).
void SetVerboseLog(bool on);

// Collects every line logged while it lives (and stops them reaching standard error).
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  struct Line {
    LogLevel level;
    std::string text;
  };
  const std::vector<Line>& lines() const { return lines_; }
  bool Contains(std::string_view fragment) const;

 private:
  friend void Log(LogLevel, std::string_view);
  std::vector<Line> lines_;
  LogCapture* previous_ = nullptr;
};

}  // namespace engine
