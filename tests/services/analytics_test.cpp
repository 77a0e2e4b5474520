// Analytics: events and screen views become JSON lines in analytics.jsonl, stamped with the
// injected local clock, appended across runs; without a data directory they stay in memory.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "platform/services/jsonl_analytics.h"
#include "services_fixture.h"

namespace engine {
namespace {

// Drives JsonlAnalytics with a ManualClock and checks what comes out, either as lines on disk or
// as records held in memory. The tests move the clock themselves, so the expected stamps can be
// written out exactly. ReadLines splits the file at newlines and FromLine turns a line back into a
// record, which closes the round trip from logging to reading.
std::vector<std::string> ReadLines(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(JsonlAnalytics, WritesOneStampedLinePerEventAndAppendsAcrossRuns) {
  services_test::TempDir dir;
  ManualClock clock(LocalDateTime{2026, 12, 23, 12, 0, 0, 0});
  {
    JsonlAnalytics a(clock, dir.path());
    a.LogEvent("agree");
    // 61.5 s after 12:00:00 is 12:01:01.500. The stamp shows milliseconds here, while the first
    // one, on a whole second, has none.
    clock.Advance(61.5);
    a.LogScreenView("ShopPanel", "ShopPanel");
  }
  {
    // The first logger is destroyed before this one opens the same directory. The clock has not
    // moved since the screen view, so both records carry the same stamp.
    JsonlAnalytics again(clock, dir.path());
    again.LogEvent("OpenBox17");
  }
  const std::vector<std::string> lines = ReadLines(dir.path() / "analytics.jsonl");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], R"({"time":"2026-12-23T12:00:00","event":"agree"})");
  EXPECT_EQ(lines[1],
            R"({"time":"2026-12-23T12:01:01.500","event":"screen_view","screen_name":"ShopPanel",)"
            R"("screen_class":"ShopPanel"})");
  AnalyticsRecord r;
  ASSERT_TRUE(JsonlAnalytics::FromLine(lines[2], &r));
  EXPECT_EQ(r.event, "OpenBox17");
  EXPECT_EQ(r.time, "2026-12-23T12:01:01.500");
}

TEST(JsonlAnalytics, KeepsEventsInMemoryWithoutADataDirectory) {
  ManualClock clock(LocalDateTime{2026, 1, 2, 3, 4, 5, 0});
  JsonlAnalytics a(clock, {});
  a.LogScreenView("Settings", "Settings");
  a.LogEvent("send_push");
  EXPECT_TRUE(a.filePath().empty());
  ASSERT_EQ(a.records().size(), 2u);
  EXPECT_EQ(a.records()[0],
            (AnalyticsRecord{"2026-01-02T03:04:05", "screen_view", "Settings", "Settings"}));
  EXPECT_EQ(a.records()[1].event, "send_push");
}

TEST(JsonlAnalytics, EscapesTextSoEveryLineStaysOneRecord) {
  services_test::TempDir dir;
  ManualClock clock(LocalDateTime{2026, 12, 23, 12, 0, 0, 0});
  JsonlAnalytics a(clock, dir.path());
  a.LogEvent("two\nlines \"quoted\"");
  // The logger is still alive here, so a record has to be in the file as soon as it is logged. An
  // unescaped newline would make two lines of it.
  const std::vector<std::string> lines = ReadLines(a.filePath());
  ASSERT_EQ(lines.size(), 1u);
  AnalyticsRecord r;
  ASSERT_TRUE(JsonlAnalytics::FromLine(lines[0], &r));
  EXPECT_EQ(r.event, "two\nlines \"quoted\"");
}

}  // namespace
}  // namespace engine
