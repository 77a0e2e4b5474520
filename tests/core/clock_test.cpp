// LocalDateTime and the clocks: the text forms and their round trips, calendar arithmetic across
// days, months, leap days and years, day of year and weekday, and the manual clock's frame steps.
#include "platform/core/clock.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

namespace engine {
namespace {

// Checks LocalDateTime and the two clocks against fixed values, mostly as tables of cases walked
// by one loop. At builds each expected value from plain numbers, with the time parts defaulting to
// midnight, so a parse, sum or clock reading can be compared as a whole value. The text tests go
// both ways between value and string, the arithmetic tests work in seconds held as double, and the
// clock tests then rely on that same arithmetic and comparison. The braces fill the fields in
// declaration order, from year down to millisecond.
LocalDateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
  return {y, mo, d, h, mi, s, ms};
}

TEST(LocalDateTime, GeneralTextRoundTrips) {
  struct Case {
    LocalDateTime value;
    const char* text;
  };
  // The cases sit on the edges of the 12-hour clock: hour 0 prints as 12 AM, hour 12 as 12 PM, and
  // hour 13 as 1 PM. Every value has zero milliseconds, since this text could not carry them back.
  const std::vector<Case> cases = {
      {At(2026, 12, 23, 5, 19, 28), "12/23/2026 5:19:28 AM"},
      {At(2026, 1, 1), "1/1/2026 12:00:00 AM"},
      {At(2026, 1, 1, 0, 59, 59), "1/1/2026 12:59:59 AM"},
      {At(2026, 6, 15, 11, 59, 59), "6/15/2026 11:59:59 AM"},
      {At(2026, 6, 15, 12), "6/15/2026 12:00:00 PM"},
      {At(2026, 6, 15, 12, 0, 1), "6/15/2026 12:00:01 PM"},
      {At(2026, 6, 15, 13, 5, 9), "6/15/2026 1:05:09 PM"},
      {At(2026, 12, 31, 23, 59, 59), "12/31/2026 11:59:59 PM"},
      {At(2024, 2, 29, 10, 0, 0), "2/29/2024 10:00:00 AM"},
      {At(2000, 2, 29, 22, 30, 0), "2/29/2000 10:30:00 PM"},
      {LocalDateTime::MinValue(), "1/1/0001 12:00:00 AM"},
      {At(9999, 12, 31, 23, 59, 59), "12/31/9999 11:59:59 PM"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.value.ToString(), c.text);
    EXPECT_EQ(LocalDateTime::Parse(c.text), c.value);
    EXPECT_EQ(LocalDateTime::ParseIso8601(c.value.ToIso8601()), c.value);
  }
  // The general text holds whole seconds.
  EXPECT_EQ(LocalDateTime::Parse(At(2026, 3, 4, 5, 6, 7, 890).ToString()), At(2026, 3, 4, 5, 6, 7));
  // Reading is looser than writing: a lower-case marker is accepted, with 5 pm becoming hour 17,
  // and so are leading zeros that ToString does not print.
  EXPECT_EQ(LocalDateTime::Parse("12/23/2026 5:19:28 pm"), At(2026, 12, 23, 17, 19, 28));
  EXPECT_EQ(LocalDateTime::Parse("02/03/2026 05:19:28 AM"), At(2026, 2, 3, 5, 19, 28));
}

TEST(LocalDateTime, Iso8601ReadsTheCommandLineForm) {
  EXPECT_EQ(LocalDateTime::ParseIso8601("2026-12-23T05:19:28"), At(2026, 12, 23, 5, 19, 28));
  // A space may stand in for the T, and the fraction is a decimal part of a second, so .5 means
  // 500 ms and not 5.
  EXPECT_EQ(LocalDateTime::ParseIso8601("2026-12-23 05:19:28.5"), At(2026, 12, 23, 5, 19, 28, 500));
  EXPECT_EQ(LocalDateTime::ParseIso8601("2026-12-23T05:19:28.123456"),
            At(2026, 12, 23, 5, 19, 28, 123));
  // Milliseconds are padded to three digits, because .7 would read back as 700. A zero fraction is
  // left out altogether.
  EXPECT_EQ(At(2026, 12, 23, 5, 19, 28, 7).ToIso8601(), "2026-12-23T05:19:28.007");
  EXPECT_EQ(At(2026, 12, 23, 5, 19, 28).ToIso8601(), "2026-12-23T05:19:28");
}

TEST(LocalDateTime, RejectsTextThatIsNotADateAndTime) {
  // Each entry breaks one rule: a day its month lacks, a field out of range, a two-digit year, a
  // missing digit, a wrong marker, or stray spaces. February 30 fails even in leap year 2024.
  const std::vector<const char*> general = {
      "",
      "garbage",
      "2/29/2026 1:00:00 AM",
      "2/30/2024 1:00:00 AM",
      "13/1/2026 1:00:00 AM",
      "0/1/2026 1:00:00 AM",
      "1/0/2026 1:00:00 AM",
      "1/1/0000 1:00:00 AM",
      "1/1/26 1:00:00 AM",
      "1/1/2026 0:00:00 AM",
      "1/1/2026 13:00:00 PM",
      "1/1/2026 1:60:00 AM",
      "1/1/2026 1:00:60 AM",
      "1/1/2026 1:0:00 AM",
      "1/1/2026 1:00:00",
      "1/1/2026 1:00:00 XM",
      "1/1/2026 1:00:00 AMX",
      "1/1/2026 1:00:00 AM ",
      " 1/1/2026 1:00:00 AM",
      "1/1/2026  1:00:00 AM",
      "-1/1/2026 1:00:00 AM",
      "2026-12-23T05:19:28",
  };
  for (const char* text : general) {
    EXPECT_FALSE(LocalDateTime::Parse(text)) << text;
  }
  // Zone suffixes are refused because the value is local time and has no offset to hold. A
  // fraction needs at least one digit, and ten digits are too many.
  const std::vector<const char*> iso = {
      "",
      "2026-12-23",
      "2026-12-23T05:19",
      "2026-12-23T05:19:28Z",
      "2026-12-23T05:19:28+01:00",
      "2026-12-23T05:19:28.",
      "2026-12-23T05:19:28.1234567890",
      "2026-13-01T00:00:00",
      "2026-02-29T00:00:00",
      "2026-12-23T24:00:00",
      "2026-1-23T05:19:28",
      "12/23/2026 5:19:28 AM",
  };
  for (const char* text : iso) {
    EXPECT_FALSE(LocalDateTime::ParseIso8601(text)) << text;
  }
}

TEST(LocalDateTime, DayOfYearAndWeekdayOfKnownDates) {
  struct Case {
    LocalDateTime value;
    int dayOfYear;
    DayOfWeek weekday;
  };
  // The century years pin down the leap rule: March 1 is day 61 in 2000 (31 + 29 + 1) but day 60
  // in 2100, which has no February 29.
  const std::vector<Case> cases = {
      {At(2026, 12, 23, 5, 19, 28), 357, DayOfWeek::Wednesday},
      {At(2026, 1, 1), 1, DayOfWeek::Thursday},
      {At(2026, 2, 14), 45, DayOfWeek::Saturday},
      {At(2026, 12, 31, 23, 59, 59), 365, DayOfWeek::Thursday},
      {At(2027, 1, 1), 1, DayOfWeek::Friday},
      {At(2024, 12, 31), 366, DayOfWeek::Tuesday},
      {At(2000, 3, 1), 61, DayOfWeek::Wednesday},
      {At(2100, 3, 1), 60, DayOfWeek::Monday},
      {At(1970, 1, 1), 1, DayOfWeek::Thursday},
      {LocalDateTime::MinValue(), 1, DayOfWeek::Monday},
      {LocalDateTime::MaxValue(), 365, DayOfWeek::Friday},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value.ToIso8601());
    EXPECT_EQ(c.value.DayOfYear(), c.dayOfYear);
    EXPECT_EQ(c.value.DayOfWeek(), c.weekday);
  }
}

TEST(LocalDateTime, AddingSecondsCarriesAcrossDaysMonthsAndYears) {
  struct Case {
    LocalDateTime from;
    double seconds;
    LocalDateTime to;
  };
  // Amounts are rounded to the nearest millisecond, so 0.0015 s adds 2 ms. Results past either end
  // stop at MinValue or MaxValue. The 1e300 case needs that limit applied before any conversion to
  // an integer, since no integer type could hold it.
  const std::vector<Case> cases = {
      {At(2026, 12, 31, 23, 59, 59), 1, At(2027, 1, 1)},
      {At(2027, 1, 1), -1, At(2026, 12, 31, 23, 59, 59)},
      {At(2024, 2, 28, 12), 86400, At(2024, 2, 29, 12)},
      {At(2026, 2, 28, 12), 86400, At(2026, 3, 1, 12)},
      {At(2100, 2, 28), 86400, At(2100, 3, 1)},
      {At(2026, 3, 1), -0.001, At(2026, 2, 28, 23, 59, 59, 999)},
      {At(2026, 4, 30, 10), 0.0015, At(2026, 4, 30, 10, 0, 0, 2)},
      {At(2024, 1, 1), 366.0 * 86400, At(2025, 1, 1)},
      {At(2026, 12, 23, 5, 19, 28), 12 * 3600, At(2026, 12, 23, 17, 19, 28)},
      {LocalDateTime::MaxValue(), 1, LocalDateTime::MaxValue()},
      {LocalDateTime::MinValue(), -1, LocalDateTime::MinValue()},
      {At(2026, 1, 1), 1e300, LocalDateTime::MaxValue()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from.ToIso8601() + " + " + std::to_string(c.seconds));
    const LocalDateTime got = c.from.AddSeconds(c.seconds);
    EXPECT_EQ(got, c.to) << got.ToIso8601();
    EXPECT_TRUE(got.IsValid());
  }
}

TEST(LocalDateTime, DifferencesAndOrderAreChronological) {
  const LocalDateTime gift = At(2026, 12, 31, 22, 0, 0);
  EXPECT_EQ(At(2027, 1, 1, 22).SecondsSince(gift), 86400.0);
  EXPECT_EQ(At(2027, 1, 1, 21, 59, 59).SecondsSince(gift), 86399.0);
  EXPECT_EQ(At(2026, 12, 31, 21, 59, 59, 750).SecondsSince(gift), -0.25);
  // 366 days reach February 28, 2025, because February 29, 2024 lies between, and one more day
  // reaches March 1.
  EXPECT_EQ(At(2025, 3, 1).SecondsSince(At(2024, 2, 28)), 367.0 * 86400);
  // The span is 3652059 whole days less one millisecond, so MaxValue is the last millisecond of
  // its day.
  EXPECT_EQ(LocalDateTime::MaxValue().SecondsSince(LocalDateTime::MinValue()),
            (3652059.0 * 86400) - 0.001);

  EXPECT_LT(At(2026, 12, 31, 23, 59, 59, 999), At(2027, 1, 1));
  // October must sort after February by number; compared as text, "10" would come before "2".
  EXPECT_LT(At(2026, 2, 1), At(2026, 10, 1));
  EXPECT_GT(At(2026, 1, 1, 0, 0, 0, 1), At(2026, 1, 1));
  EXPECT_EQ(At(2026, 1, 1), At(2026, 1, 1));
}

TEST(ManualClock, FrameStepsAddUpWithoutDrift) {
  // One frame is 16.67 ms, so the clock has to carry the part below a millisecond. Rounding each
  // step to 17 ms would gain about 29 minutes over the 5,184,000 steps of the day below.
  ManualClock clock(At(2026, 12, 23, 5, 19, 28));
  EXPECT_EQ(clock.Now(), At(2026, 12, 23, 5, 19, 28));
  // A day of 60 frames a second, as a headless run advances it.
  for (int i = 0; i < 86400 * 60; ++i) clock.Advance(1.0 / 60.0);
  EXPECT_EQ(clock.Now(), At(2026, 12, 24, 5, 19, 28));
  clock.Advance(-2 * 86400);
  EXPECT_EQ(clock.Now(), At(2026, 12, 22, 5, 19, 28));
  clock.Set(At(2024, 2, 29));
  EXPECT_EQ(clock.Now(), At(2024, 2, 29));
}

TEST(SystemClock, ReadsTheLocalTime) {
  // Taken before the clock is read and cut to whole seconds, so the reading can't be earlier than
  // it. The five seconds allowed below leave room for a slow machine.
  const std::time_t before = std::time(nullptr);
  const LocalDateTime now = SystemClock().Now();
  std::tm local{};
  localtime_r(&before, &local);
  // The tm struct counts years from 1900 and months from 0. Its seconds may reach 60 on a leap
  // second, which is held to 59 to stay in range.
  const LocalDateTime expected = At(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                    local.tm_hour, local.tm_min, std::min(local.tm_sec, 59));
  EXPECT_TRUE(now.IsValid());
  EXPECT_GE(now.SecondsSince(expected), 0.0);
  EXPECT_LT(now.SecondsSince(expected), 5.0);
}

}  // namespace
}  // namespace engine
