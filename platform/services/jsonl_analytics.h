// JsonlAnalytics: the local analytics service. Every event is one JSON line appended to
// analytics.jsonl in the data directory, stamped with the local clock:
//   {"time":"2026-12-23T12:00:00","event":"agree"}
//   {"time":"...","event":"screen_view","screen_name":"ShopPanel","screen_class":"ShopPanel"}
// The session's events are also kept in memory (the only place they go without a data directory).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/services/analytics.h"

namespace engine {

class Clock;

struct AnalyticsRecord {
  std::string time;  // local date and time, ISO 8601
  std::string event;
  std::string screenName;   // screen views only
  std::string screenClass;  // screen views only
  bool operator==(const AnalyticsRecord&) const = default;
};

class JsonlAnalytics final : public Analytics {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";
  static constexpr const char* kScreenViewEvent = "screen_view";

  // `dataDir` empty keeps the events in memory only.
  JsonlAnalytics(const Clock& clock, const std::filesystem::path& dataDir);
  ~JsonlAnalytics() override;
  JsonlAnalytics(const JsonlAnalytics&) = delete;
  JsonlAnalytics& operator=(const JsonlAnalytics&) = delete;

  void LogEvent(std::string_view name) override;
  void LogScreenView(std::string_view screenName, std::string_view screenClass) override;

  // The events of this session, oldest first.
  const std::vector<AnalyticsRecord>& records() const { return records_; }
  // Empty without a data directory.
  const std::filesystem::path& filePath() const { return path_; }

  // One record as its JSON line (without the newline), and back.
  static std::string ToLine(const AnalyticsRecord& r);
  static bool FromLine(std::string_view line, AnalyticsRecord* out);

 private:
  void Append(AnalyticsRecord r);

  const Clock& clock_;
  std::filesystem::path path_;
  int fd_ = -1;
  bool reported_ = false;
  std::vector<AnalyticsRecord> records_;
};

}  // namespace engine
