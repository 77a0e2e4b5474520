// LocalDateTime arithmetic (through a count of milliseconds, with the civil-calendar day count),
// its two text forms, and the system clock.
#include "platform/core/clock.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>

namespace engine {
namespace {

// Turns date-times into a count of milliseconds since 1970-01-01 and back, so that adding,
// differences, weekdays and days of the year become integer arithmetic. Conversion clamps both the
// fields and the count, so these results stay within years 1 to 9999 even for invalid input. The
// two parsers do the opposite: they read strictly through Reader and return nothing on a mismatch
// or an out-of-range field. Time zones matter just in SystemClock, which reads the system time as
// local time.
constexpr std::int64_t kMsPerDay = 86'400'000;

// Days since 1970-01-01 of a civil date (any month 1..12, day 1..31).
constexpr std::int64_t DaysFromCivil(std::int64_t y, std::int64_t m, std::int64_t d) {
  // Years are counted from March, which puts a leap day at the very end; January and February
  // therefore belong to the year before.
  y -= m <= 2 ? 1 : 0;
  // Subtracting 399 makes the truncating division round down, so year -1 falls in era -1 and not
  // 0.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;                                    // [0, 399]
  // The 153 formula gives the days before a month counted from March: April gives 155 / 5 = 31 and
  // May 308 / 5 = 61.
  const std::int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;  // [0, 365]
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;            // [0, 146096]
  // An era of 400 years has 146097 days. 1970-01-01 gives 4 * 146097 + 135080 = 719468, so the
  // subtraction makes it day 0.
  return era * 146097 + doe - 719468;
}

struct Civil {
  int year, month, day;
};

constexpr Civil CivilFromDays(std::int64_t z) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  // The corrections take out leap days before dividing by 365. The last day of an era, 146096,
  // becomes 145999 and gives year 399; uncorrected it would give 400.
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // The inverse of the month formula above: day 30 gives 0 (March) and day 31 gives 1 (April).
  const std::int64_t mp = (5 * doy + 2) / 153;
  const std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
  const std::int64_t m = mp < 10 ? mp + 3 : mp - 9;
  return {static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0)), static_cast<int>(m),
          static_cast<int>(d)};
}

// Milliseconds since 1970-01-01 00:00:00.000. Fields outside their ranges are clamped first, so
// even an invalid value gives a moment inside the supported range.
std::int64_t ToMs(const LocalDateTime& v) {
  const int year = std::clamp(v.year, 1, 9999);
  const int month = std::clamp(v.month, 1, 12);
  // Year and month have to be clamped before this: DaysInMonth returns 0 for a bad month, and
  // clamp needs a lower bound no greater than its upper one. 31 April becomes 30 April.
  const int day = std::clamp(v.day, 1, LocalDateTime::DaysInMonth(year, month));
  const std::int64_t timeOfDay = std::int64_t{std::clamp(v.hour, 0, 23)} * 3'600'000 +
                                 std::int64_t{std::clamp(v.minute, 0, 59)} * 60'000 +
                                 std::int64_t{std::clamp(v.second, 0, 59)} * 1'000 +
                                 std::clamp(v.millisecond, 0, 999);
  return DaysFromCivil(year, month, day) * kMsPerDay + timeOfDay;
}

constexpr std::int64_t kMinMs = DaysFromCivil(1, 1, 1) * kMsPerDay;
constexpr std::int64_t kMaxMs = DaysFromCivil(9999, 12, 31) * kMsPerDay + kMsPerDay - 1;

// Whole days since 1970-01-01 (negative before it).
std::int64_t DaysOf(const LocalDateTime& v) {
  const std::int64_t ms = ToMs(v);
  // Division truncates toward zero, so a negative remainder takes one day off: -1 ms belongs to
  // day -1, not day 0.
  return ms / kMsPerDay - (ms % kMsPerDay < 0 ? 1 : 0);
}

LocalDateTime FromMs(std::int64_t ms) {
  ms = std::clamp(ms, kMinMs, kMaxMs);
  std::int64_t days = ms / kMsPerDay;
  std::int64_t rest = ms % kMsPerDay;
  // Before 1970 the remainder is negative. -1 ms becomes day -1 with 86399999 ms, which is
  // 23:59:59.999 on 1969-12-31.
  if (rest < 0) {
    rest += kMsPerDay;
    --days;
  }
  const Civil c = CivilFromDays(days);
  LocalDateTime out;
  out.year = c.year;
  out.month = c.month;
  out.day = c.day;
  out.hour = static_cast<int>(rest / 3'600'000);
  out.minute = static_cast<int>(rest / 60'000 % 60);
  out.second = static_cast<int>(rest / 1'000 % 60);
  out.millisecond = static_cast<int>(rest % 1'000);
  return out;
}

// A cursor over text for the strict readers below.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  // Reads minDigits to maxDigits decimal digits.
  bool Number(int minDigits, int maxDigits, int* out) {
    int value = 0;
    int n = 0;
    // Stops after maxDigits and leaves further digits for the next read, which then fails on them
    // if it expects a separator. The callers ask for at most four digits, so `value` cannot
    // overflow.
    while (n < maxDigits && pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') {
      value = value * 10 + (text_[pos_] - '0');
      ++pos_;
      ++n;
    }
    *out = value;
    return n >= minDigits;
  }
  bool Char(char c) {
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }
  // Reads one of two letters regardless of case.
  bool Letter(char upper, bool* matched) {
    // `matched` is not written at the end of the text, so callers set it to false beforehand.
    if (pos_ >= text_.size()) return false;
    const char c = text_[pos_];
    *matched = c == upper || c == upper - 'A' + 'a';
    // The cursor moves only on a match, which lets Parse try A and then P at the same place.
    if (*matched) ++pos_;
    return *matched;
  }
  bool AtEnd() const { return pos_ == text_.size(); }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

}  // namespace

bool LocalDateTime::IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int LocalDateTime::DaysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool LocalDateTime::IsValid() const {
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
         day <= DaysInMonth(year, month) && hour >= 0 && hour <= 23 && minute >= 0 &&
         minute <= 59 && second >= 0 && second <= 59 && millisecond >= 0 && millisecond <= 999;
}

LocalDateTime LocalDateTime::AddSeconds(double seconds) const {
  // clamp would let NaN through and llround has no defined result for it, so NaN adds nothing.
  if (std::isnan(seconds)) return FromMs(ToMs(*this));
  // Past the whole supported span (about 3.2e11 s) the result saturates anyway.
  const double ms = std::clamp(seconds, -1e12, 1e12) * 1000.0;
  // Rounds to the nearest millisecond, so 0.0016 s adds 2 ms. The bound above keeps the product at
  // 1e15 or less, well within 64 bits, and FromMs limits the sum.
  return FromMs(ToMs(*this) + std::llround(ms));
}

double LocalDateTime::SecondsSince(const LocalDateTime& earlier) const {
  // The subtraction is done in whole milliseconds, and the result is negative when `earlier` is in
  // fact later.
  return static_cast<double>(ToMs(*this) - ToMs(earlier)) / 1000.0;
}

int LocalDateTime::DayOfYear() const {
  const std::int64_t days = DaysOf(*this);
  // The year comes from the day count, not from the field, so both sides agree even if the field
  // was clamped. 1 January gives 1.
  return static_cast<int>(days - DaysFromCivil(CivilFromDays(days).year, 1, 1)) + 1;
}

engine::DayOfWeek LocalDateTime::DayOfWeek() const {
  // 1970-01-01 was a Thursday.
  const std::int64_t wd = (DaysOf(*this) % 7 + 7 + 4) % 7;
  // Day 0 gives 4 and day -1 gives 3, so the enum has to number the days from Sunday as 0.
  return static_cast<engine::DayOfWeek>(wd);
}

std::string LocalDateTime::ToString() const {
  // Hours 0 and 12 both show as 12, and 13 shows as 1. Milliseconds are not written, so they are
  // lost when the text is parsed back.
  const int h12 = hour % 12 == 0 ? 12 : hour % 12;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%d/%d/%04d %d:%02d:%02d %s", month, day, year, h12, minute,
                second, hour < 12 ? "AM" : "PM");
  return buf;
}

std::optional<LocalDateTime> LocalDateTime::Parse(std::string_view text) {
  Reader r(text);
  LocalDateTime v;
  int h12 = 0;
  bool am = false;
  bool pm = false;
  if (!r.Number(1, 2, &v.month) || !r.Char('/') || !r.Number(1, 2, &v.day) || !r.Char('/') ||
      !r.Number(4, 4, &v.year) || !r.Char(' ') || !r.Number(1, 2, &h12) || !r.Char(':') ||
      !r.Number(2, 2, &v.minute) || !r.Char(':') || !r.Number(2, 2, &v.second) || !r.Char(' ')) {
    return std::nullopt;
  }
  if (!r.Letter('A', &am) && !r.Letter('P', &pm)) return std::nullopt;
  bool m = false;
  if (!r.Letter('M', &m) || !r.AtEnd()) return std::nullopt;
  if (h12 < 1 || h12 > 12) return std::nullopt;
  // The modulo makes 12 AM hour 0 and 12 PM hour 12; 1 PM becomes 13.
  v.hour = h12 % 12 + (pm ? 12 : 0);
  if (!v.IsValid()) return std::nullopt;
  return v;
}

std::string LocalDateTime::ToIso8601() const {
  char buf[64];
  if (millisecond != 0) {
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03d", year, month, day, hour,
                  minute, second, millisecond);
  } else {
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", year, month, day, hour, minute,
                  second);
  }
  return buf;
}

std::optional<LocalDateTime> LocalDateTime::ParseIso8601(std::string_view text) {
  Reader r(text);
  LocalDateTime v;
  if (!r.Number(4, 4, &v.year) || !r.Char('-') || !r.Number(2, 2, &v.month) || !r.Char('-') ||
      !r.Number(2, 2, &v.day) || !(r.Char('T') || r.Char(' ')) || !r.Number(2, 2, &v.hour) ||
      !r.Char(':') || !r.Number(2, 2, &v.minute) || !r.Char(':') || !r.Number(2, 2, &v.second)) {
    return std::nullopt;
  }
  if (r.Char('.')) {
    // Keep the first three digits of the fraction (milliseconds) and accept up to nine.
    int ms = 0;
    int digits = 0;
    for (; digits < 9; ++digits) {
      int d = 0;
      if (!r.Number(1, 1, &d)) break;
      if (digits < 3) ms = ms * 10 + d;
    }
    if (digits == 0) return std::nullopt;
    // Short fractions are scaled up: .5 reads as 5 and becomes 500 ms. Digits after the third are
    // dropped, so .1239 gives 123 ms.
    for (int i = digits; i < 3; ++i) ms *= 10;
    v.millisecond = ms;
  }
  // Anything left over fails, including a zone suffix such as Z or a tenth fraction digit.
  if (!r.AtEnd() || !v.IsValid()) return std::nullopt;
  return v;
}

LocalDateTime SystemClock::Now() const {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const auto sinceEpoch = duration_cast<milliseconds>(now.time_since_epoch()).count();
  std::time_t secs = static_cast<std::time_t>(sinceEpoch / 1000);
  std::int64_t ms = sinceEpoch % 1000;
  // For a moment before 1970, -1 ms becomes second -1 plus 999 ms.
  if (ms < 0) {
    ms += 1000;
    --secs;
  }
  std::tm local{};
  localtime_r(&secs, &local);
  LocalDateTime v;
  // tm counts years from 1900 and months from 0.
  v.year = local.tm_year + 1900;
  v.month = local.tm_mon + 1;
  v.day = local.tm_mday;
  v.hour = local.tm_hour;
  v.minute = local.tm_min;
  v.second = std::min(local.tm_sec, 59);  // a leap second reads as the second before it
  v.millisecond = static_cast<int>(ms);
  return v;
}

}  // namespace engine
