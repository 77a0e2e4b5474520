// Floating-point text conversion on top of the C library's correctly rounded strtod and printf,
// with the locale pinned to "C" and the grammar checked first.
#include "platform/core/number_text.h"

#include <locale.h>

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool WellFormed(std::string_view t) {
  std::size_t i = 0;
  if (i < t.size() && t[i] == '-') ++i;
  std::size_t digits = 0;
  while (i < t.size() && IsDigit(t[i])) ++i, ++digits;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && IsDigit(t[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    std::size_t expDigits = 0;
    while (i < t.size() && IsDigit(t[i])) ++i, ++expDigits;
    if (expDigits == 0) return false;
  }
  return i == t.size();
}

locale_t CLocale() {
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return c;
}

template <class T>
bool Parse(std::string_view text, T* out) {
  if (!WellFormed(text)) return false;
  const std::string copy(text);
  errno = 0;
  char* end = nullptr;
  T v;
  if constexpr (sizeof(T) == sizeof(float)) {
    v = strtof_l(copy.c_str(), &end, CLocale());
  } else {
    v = strtod_l(copy.c_str(), &end, CLocale());
  }
  if (end != copy.c_str() + copy.size()) return false;
  if (errno == ERANGE && std::isinf(v)) return false;
  *out = v;
  return true;
}

// The digits and decimal exponent of `value` rounded to `precision` significant digits:
// value ~ 0.d1d2d3... x 10^(exponent+1), i.e. d1.d2d3... x 10^exponent.
struct Decimal {
  std::string digits;
  int exponent = 0;
};

Decimal Round(double value, int precision) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*e", precision - 1, value);
  Decimal d;
  const char* p = buf;
  while (*p && *p != 'e') {
    if (IsDigit(*p)) d.digits.push_back(*p);
    ++p;
  }
  if (*p == 'e') d.exponent = std::atoi(p + 1);
  return d;
}

std::string Text(const Decimal& d) {
  // Written in plain notation so that it can be read back in the grammar above.
  return std::string(1, d.digits[0]) + "." + d.digits.substr(1) + "e" + std::to_string(d.exponent);
}

// The next decimal of the same length above; false when there is none (all nines).
bool StepUp(Decimal* d) {
  std::string& s = d->digits;
  for (std::size_t i = s.size(); i-- > 0;) {
    if (s[i] != '9') {
      ++s[i];
      return true;
    }
    s[i] = '0';
  }
  return false;
}

std::string Fixed(const Decimal& d, bool negative) {
  std::string out = negative ? "-" : "";
  std::string digits = d.digits;
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int pointAfter = d.exponent + 1;  // digits before the point
  if (pointAfter <= 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-pointAfter), '0');
    out += digits;
  } else if (static_cast<std::size_t>(pointAfter) >= digits.size()) {
    out += digits;
    out.append(static_cast<std::size_t>(pointAfter) - digits.size(), '0');
  } else {
    out += digits.substr(0, static_cast<std::size_t>(pointAfter));
    out += ".";
    out += digits.substr(static_cast<std::size_t>(pointAfter));
  }
  return out;
}

template <class T>
std::string Shortest(T value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  const bool negative = std::signbit(value);
  const T magnitude = std::fabs(value);
  if (magnitude == 0) return negative ? "-0" : "0";
  const int maxDigits = sizeof(T) == sizeof(float) ? 9 : 17;
  auto readsBack = [&](const Decimal& d) {
    T back = 0;
    return Parse(Text(d), &back) && back == magnitude;
  };
  auto written = [&](const Decimal& d) {
    // A value whose shortest digits end before the point is a whole number (a nearer whole
    // number would read back as itself); all its digits are written then, exactly, rather than
    // the shortest digits padded with zeros: the same length, and the value itself.
    if (d.exponent + 1 >= static_cast<int>(d.digits.size())) {
      char buf[400];
      std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(magnitude));
      return (negative ? "-" : "") + std::string(buf);
    }
    return Fixed(d, negative);
  };
  for (int precision = 1; precision < maxDigits; ++precision) {
    Decimal nearest = Round(static_cast<double>(magnitude), precision);
    if (readsBack(nearest)) return written(nearest);
    // Just above a power of two the gap below is half the gap above, so the nearest decimal can
    // miss while its neighbour above still reads back.
    Decimal above = nearest;
    if (StepUp(&above) && readsBack(above)) return written(above);
  }
  return written(Round(static_cast<double>(magnitude), maxDigits));
}

}  // namespace

bool ParseDecimal(std::string_view text, double* out) {
  return Parse(text, out);
}

bool ParseDecimal(std::string_view text, float* out) {
  return Parse(text, out);
}

std::string ShortestFixed(double value) {
  return Shortest(value);
}

std::string ShortestFixed(float value) {
  return Shortest(value);
}

}  // namespace engine
