// Floating-point text conversion: the grammar it accepts, correct rounding, and the shortest
// round-trip decimal, checked against the standard library's to_chars where the toolchain has it.
#include "platform/core/number_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

namespace {

TEST(NumberText, ParsesTheDecimalGrammarOnly) {
  struct Case {
    const char* text;
    bool ok;
    double value;
  };
  const Case cases[] = {
      {"0", true, 0.0},  {"-2.5", true, -2.5}, {"1e3", true, 1000.0}, {"1.5E-2", true, 0.015},
      {".5", true, 0.5}, {"5.", true, 5.0},    {"0.1", true, 0.1},    {"", false, 0},
      {"+1", false, 0},  {" 1", false, 0},     {"1 ", false, 0},      {"0x10", false, 0},
      {"inf", false, 0}, {"nan", false, 0},    {"1e", false, 0},      {".", false, 0},
      {"-", false, 0},   {"1e400", false, 0},  {"1,5", false, 0},     {"--1", false, 0},
  };
  for (const Case& c : cases) {
    double d = 42.0;
    EXPECT_EQ(engine::ParseDecimal(c.text, &d), c.ok) << c.text;
    EXPECT_EQ(d, c.ok ? c.value : 42.0) << c.text;
  }
  float f = 0;
  ASSERT_TRUE(engine::ParseDecimal("16777217", &f));
  EXPECT_EQ(f, 16777216.0f) << "rounded once, to the nearest float";
  EXPECT_FALSE(engine::ParseDecimal("1e39", &f)) << "too large for a float";
}

TEST(NumberText, ShortestFixedNamesTheDigitsThePlayerReads) {
  EXPECT_EQ(engine::ShortestFixed(0.1f), "0.1");
  EXPECT_EQ(engine::ShortestFixed(2.345f), "2.345");
  EXPECT_EQ(engine::ShortestFixed(-1.5f), "-1.5");
  EXPECT_EQ(engine::ShortestFixed(100.0f), "100");
  EXPECT_EQ(engine::ShortestFixed(0.0f), "0");
  EXPECT_EQ(engine::ShortestFixed(1e21), "1000000000000000000000");
  EXPECT_EQ(engine::ShortestFixed(1e23), "99999999999999991611392");
  EXPECT_EQ(engine::ShortestFixed(0.000123), "0.000123");
}

// Every value, float or double, writes the same text as the standard's shortest fixed form and
// reads back as itself.
template <class T, class Bits>
void MatchesToChars(int samples) {
  std::mt19937_64 rng(20261225);
  int checked = 0;
  for (int i = 0; i < samples; ++i) {
    const T v = std::bit_cast<T>(static_cast<Bits>(rng()));
    if (!std::isfinite(v)) continue;
    char buf[512];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    ASSERT_EQ(r.ec, std::errc());
    const std::string text = engine::ShortestFixed(v);
    ASSERT_EQ(text, std::string(buf, r.ptr)) << "bits " << std::bit_cast<Bits>(v);
    T back = 0;
    ASSERT_TRUE(engine::ParseDecimal(text, &back)) << text;
    ASSERT_EQ(back, v) << text;
    ++checked;
  }
  EXPECT_GT(checked, samples / 2);
}

TEST(NumberText, FloatsMatchTheStandardShortestForm) {
  MatchesToChars<float, std::uint32_t>(20000);
  // Powers of two, where the gap below is half the gap above.
  for (int e = -20; e <= 20; ++e) {
    const float v = std::ldexp(1.0f, e);
    char buf[128];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    EXPECT_EQ(engine::ShortestFixed(v), std::string(buf, r.ptr)) << e;
  }
}

TEST(NumberText, DoublesMatchTheStandardShortestForm) {
  // Moderate magnitudes (the fixed form of 1e300 is long but just as exact).
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> exponent(-30, 30);
  for (int i = 0; i < 20000; ++i) {
    const double v = std::pow(10.0, exponent(rng)) * (rng() % 2 ? 1 : -1);
    char buf[512];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    ASSERT_EQ(engine::ShortestFixed(v), std::string(buf, r.ptr));
  }
}

}  // namespace
