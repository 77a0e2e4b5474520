// The local clock: a calendar date and time of day value (LocalDateTime) with the arithmetic and
// text forms the game needs, and the injectable Clock it is read from — the system's local time,
// or a manual clock that tests and --now runs start where they choose and advance with the frames.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class DayOfWeek { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

// A local date and time in the proleptic Gregorian calendar, years 1 to 9999, to the millisecond.
// Arithmetic saturates at MinValue() and MaxValue() instead of leaving the range.
struct LocalDateTime {
  int year = 1;         // 1..9999
  int month = 1;        // 1..12
  int day = 1;          // 1..days in the month
  int hour = 0;         // 0..23
  int minute = 0;       // 0..59
  int second = 0;       // 0..59
  int millisecond = 0;  // 0..999

  static constexpr LocalDateTime MinValue() { return {}; }
  static constexpr LocalDateTime MaxValue() { return {9999, 12, 31, 23, 59, 59, 999}; }
  static bool IsLeapYear(int year);
  static int DaysInMonth(int year, int month);  // 0 for a month outside 1..12

  bool IsValid() const;

  // Members compare in order from the year down, which is chronological order for valid values.
  auto operator<=>(const LocalDateTime&) const = default;

  // This moment moved by a number of seconds (negative goes back), rounded to the millisecond.
  LocalDateTime AddSeconds(double seconds) const;
  // Seconds from `earlier` to this moment; negative when `earlier` is in fact later.
  double SecondsSince(const LocalDateTime& earlier) const;

  int DayOfYear() const;  // 1..366
  engine::DayOfWeek DayOfWeek() const;

  // The general date-and-time text, short date and long time: "12/23/2026 5:19:28 AM". It holds
  // whole seconds; Parse(ToString()) gives this value back with the milliseconds dropped.
  std::string ToString() const;
  // Reads exactly the form ToString() writes; nothing for any other text or an impossible date.
  static std::optional<LocalDateTime> Parse(std::string_view text);

  // "2026-12-23T05:19:28", with ".mmm" appended when there are milliseconds.
  std::string ToIso8601() const;
  // Reads "YYYY-MM-DDThh:mm:ss" (a space may replace the T) with an optional fraction of a second
  // after a '.'; no time-zone suffix, since the value is a local time.
  static std::optional<LocalDateTime> ParseIso8601(std::string_view text);
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual LocalDateTime Now() const = 0;
};

// The device's local time.
class SystemClock final : public Clock {
 public:
  LocalDateTime Now() const override;
};

// A clock that only moves when told to. Advancing keeps the exact sum of every step, so many small
// frame steps add up without rounding drift.
class ManualClock final : public Clock {
 public:
  explicit ManualClock(const LocalDateTime& start) : start_(start) {}

  LocalDateTime Now() const override { return start_.AddSeconds(elapsed_); }
  void Advance(double seconds) { elapsed_ += seconds; }
  void Set(const LocalDateTime& value) {
    start_ = value;
    elapsed_ = 0;
  }

 private:
  LocalDateTime start_;
  double elapsed_ = 0;  // seconds advanced since start_
};

}  // namespace engine
