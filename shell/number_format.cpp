// The general and the one-decimal number forms.
#include "shell/number_format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/core/number_text.h"

namespace NumberFormat {

namespace {

std::string NonFinite(float value) {
  if (std::isnan(value)) return "NaN";
  return value > 0 ? "Infinity" : "-Infinity";
}

// The float rounded to seven significant digits, as a double holding exactly that decimal.
double SevenDigits(float value) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(value));
  return std::strtod(buf, nullptr);
}

}  // namespace

std::string FormatGeneral(float value) {
  if (!std::isfinite(value)) return NonFinite(value);
  if (value == 0.0f) return "0";  // also for -0
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(value));
  std::string out(buf);
  for (char& c : out) {
    if (c == 'e') c = 'E';
  }
  return out;
}

std::string FormatOneDecimal(float value) {
  if (!std::isfinite(value)) return NonFinite(value);
  const double seven = SevenDigits(value);
  // The shortest decimal text of the seven-digit value, rounded on its digits, so a value that
  // reads 0.35 rounds up although its binary form lies a hair below.
  const std::string digits = engine::ShortestFixed(std::fabs(seven));
  std::string whole = digits;
  std::string frac;
  if (const auto dot = digits.find('.'); dot != std::string::npos) {
    whole = digits.substr(0, dot);
    frac = digits.substr(dot + 1);
  }
  const bool roundUp = frac.size() > 1 && frac[1] >= '5';
  frac.resize(1, '0');
  std::string all = whole + frac;
  if (roundUp) {
    int i = static_cast<int>(all.size()) - 1;
    for (; i >= 0; --i) {
      if (all[static_cast<std::size_t>(i)] == '9') {
        all[static_cast<std::size_t>(i)] = '0';
      } else {
        ++all[static_cast<std::size_t>(i)];
        break;
      }
    }
    if (i < 0) all.insert(all.begin(), '1');
  }
  whole = all.substr(0, all.size() - 1);
  frac = all.substr(all.size() - 1);
  if (frac == "0") frac.clear();
  const std::size_t firstNonZero = whole.find_first_not_of('0');
  whole = firstNonZero == std::string::npos ? std::string() : whole.substr(firstNonZero);
  std::string out = whole;
  if (!frac.empty()) out += "." + frac;
  if (seven < 0 && !out.empty()) out.insert(out.begin(), '-');
  return out;
}

}  // namespace NumberFormat
