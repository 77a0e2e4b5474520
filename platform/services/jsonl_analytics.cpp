// JsonlAnalytics: events as JSON lines. Each line is written with a single append, so lines of
// two runs (or a crash in the middle) never interleave within a line.
#include "platform/services/jsonl_analytics.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

#include "platform/core/clock.h"
#include "platform/core/log.h"

namespace engine {

// Records analytics events in memory and, when a file could be opened, as JSON lines on disk.
// LogEvent and LogScreenView stamp a record with the clock and pass it to Append, which writes the
// line ToLine makes and then keeps the record. The descriptor opened here lasts until the
// destructor, and a negative one means memory only. FromLine reads a line back into a record.
JsonlAnalytics::JsonlAnalytics(const Clock& clock, const std::filesystem::path& dataDir)
    : clock_(clock) {
  if (dataDir.empty()) return;
  std::error_code ec;
  // The error is not examined: if the directory is missing, the open below fails and reports it.
  std::filesystem::create_directories(dataDir, ec);
  path_ = dataDir / kFileName;
  // O_APPEND adds to the lines of earlier runs, and O_CLOEXEC keeps the descriptor out of programs
  // the game starts.
  fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    LogError("analytics: cannot open " + path_.string() + ": " + std::strerror(errno) +
             "; events of this session are kept in memory only");
    reported_ = true;
  }
}

JsonlAnalytics::~JsonlAnalytics() {
  if (fd_ >= 0) ::close(fd_);
}

void JsonlAnalytics::LogEvent(std::string_view name) {
  Append(AnalyticsRecord{clock_.Now().ToIso8601(), std::string(name), {}, {}});
}

void JsonlAnalytics::LogScreenView(std::string_view screenName, std::string_view screenClass) {
  Append(AnalyticsRecord{clock_.Now().ToIso8601(), kScreenViewEvent, std::string(screenName),
                         std::string(screenClass)});
}

std::string JsonlAnalytics::ToLine(const AnalyticsRecord& r) {
  // The ordered type keeps the keys in the order they are added here; the plain one would sort
  // them.
  nlohmann::ordered_json j;
  j["time"] = r.time;
  j["event"] = r.event;
  if (r.event == kScreenViewEvent) {
    j["screen_name"] = r.screenName;
    j["screen_class"] = r.screenClass;
  }
  // An indent of -1 keeps everything on one line, and line breaks inside strings are escaped, so a
  // record can't spread over two. Invalid UTF-8 is replaced, where the default would throw.
  return j.dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace);
}

bool JsonlAnalytics::FromLine(std::string_view line, AnalyticsRecord* out) {
  // With exceptions off, bad JSON gives a discarded value, which is not an object and fails the
  // next test.
  const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
  if (!j.is_object() || !j.contains("time") || !j.contains("event") || !j["time"].is_string() ||
      !j["event"].is_string()) {
    return false;
  }
  AnalyticsRecord r;
  r.time = j["time"].get<std::string>();
  r.event = j["event"].get<std::string>();
  // The screen fields are optional: missing or of another type, they stay empty and the line still
  // counts.
  if (j.contains("screen_name") && j["screen_name"].is_string()) {
    r.screenName = j["screen_name"].get<std::string>();
  }
  if (j.contains("screen_class") && j["screen_class"].is_string()) {
    r.screenClass = j["screen_class"].get<std::string>();
  }
  *out = std::move(r);
  return true;
}

void JsonlAnalytics::Append(AnalyticsRecord r) {
  if (fd_ >= 0) {
    const std::string line = ToLine(r) + "\n";
    std::size_t done = 0;
    // A write may take part of the line: if 40 of 60 bytes went out, the next round sends the
    // remaining 20. A call interrupted by a signal is repeated.
    while (done < line.size()) {
      const ssize_t n = ::write(fd_, line.data() + done, line.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        // A lasting failure such as a full disk is logged once, not for each event. Later events
        // still try to write.
        if (!reported_) {
          LogError("analytics: cannot write " + path_.string() + ": " + std::strerror(errno));
          reported_ = true;
        }
        break;
      }
      done += static_cast<std::size_t>(n);
    }
  }
  // Comes last because ToLine needs the record intact; it is kept even if the write failed.
  records_.push_back(std::move(r));
}

}  // namespace engine
