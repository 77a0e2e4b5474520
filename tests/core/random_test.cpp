// SeededRandom: the same sequence for a seed on every machine, ranges that hold their bounds, and
// draws spread evenly, without the bias a plain modulo would give.
#include "platform/core/random.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <vector>

namespace engine {
namespace {

TEST(SeededRandom, ProducesTheReferenceSequence) {
  // The generator's published reference output for state seed 42, stream 54.
  SeededRandom r(42, 54);
  const std::vector<std::uint32_t> expected = {0xa15c02b7, 0x7b47f409, 0xba1d3330,
                                               0x83d2f293, 0xbfa4784b, 0xcbed606e};
  for (std::uint32_t e : expected) EXPECT_EQ(r.NextUInt32(), e);
}

TEST(SeededRandom, TheSameSeedReplaysTheSameDraws) {
  SeededRandom a(2026);
  SeededRandom b(2026);
  SeededRandom c(2027);
  int differences = 0;
  for (int i = 0; i < 1000; ++i) {
    const int x = a.Range(0, 100);
    EXPECT_EQ(x, b.Range(0, 100));
    const float f = a.Range(5.0f, 10.0f);
    EXPECT_EQ(f, b.Range(5.0f, 10.0f));
    differences += x != c.Range(0, 100);
    c.Range(5.0f, 10.0f);
  }
  EXPECT_GT(differences, 900);
}

TEST(SeededRandom, RangesHoldTheirBounds) {
  struct IntCase {
    int min;
    int max;
  };
  SeededRandom r(7);
  for (const IntCase c : std::vector<IntCase>{{0, 100},
                                              {-5, 5},
                                              {0, 1},
                                              {INT_MIN, INT_MAX},
                                              {INT_MAX - 1, INT_MAX},
                                              {INT_MIN, INT_MIN + 2}}) {
    for (int i = 0; i < 2000; ++i) {
      const int v = r.Range(c.min, c.max);
      ASSERT_GE(v, c.min);
      ASSERT_LT(v, c.max);
    }
  }
  EXPECT_EQ(r.Range(5, 5), 5);
  EXPECT_EQ(r.Range(7, 3), 7);
  EXPECT_EQ(r.Range(INT_MAX, INT_MIN), INT_MAX);

  struct FloatCase {
    float min;
    float max;
  };
  for (const FloatCase c : std::vector<FloatCase>{
           {5, 10}, {-1, 1}, {0, 1e-30f}, {-FLT_MAX, FLT_MAX}, {1e30f, FLT_MAX}}) {
    for (int i = 0; i < 2000; ++i) {
      const float v = r.Range(c.min, c.max);
      ASSERT_TRUE(std::isfinite(v));
      ASSERT_GE(v, c.min);
      ASSERT_LE(v, c.max);
    }
  }
  EXPECT_EQ(r.Range(2.5f, 2.5f), 2.5f);
  EXPECT_EQ(r.Range(3.0f, 1.0f), 3.0f);
  EXPECT_EQ(r.Range(0.0f, NAN), 0.0f);
}

TEST(SeededRandom, TheFloatRangeIncludesBothEnds) {
  EXPECT_EQ(SeededRandom::UnitFromBits(0), 0.0f);
  EXPECT_EQ(SeededRandom::UnitFromBits(0xffffffffu), 1.0f);
  EXPECT_NEAR(SeededRandom::UnitFromBits(0x80000000u), 0.5f, 1e-6f);
}

// Pearson's statistic over equally likely buckets.
double ChiSquare(const std::vector<int>& counts, int draws) {
  const double expected = static_cast<double>(draws) / static_cast<double>(counts.size());
  double chi = 0;
  for (int c : counts) chi += (c - expected) * (c - expected) / expected;
  return chi;
}

TEST(SeededRandom, DrawsAreRoughlyUniform) {
  SeededRandom r(12345);
  constexpr int kDraws = 100'000;
  // Ten buckets: nine degrees of freedom, 27.9 is the 0.1% critical value.
  std::vector<int> ints(10);
  std::vector<int> floats(10);
  double sum = 0;
  for (int i = 0; i < kDraws; ++i) {
    ++ints[static_cast<std::size_t>(r.Range(0, 10))];
    const float f = r.Range(0.0f, 1.0f);
    sum += f;
    ++floats[std::min<std::size_t>(9, static_cast<std::size_t>(f * 10))];
  }
  EXPECT_LT(ChiSquare(ints, kDraws), 27.9);
  EXPECT_LT(ChiSquare(floats, kDraws), 27.9);
  EXPECT_NEAR(sum / kDraws, 0.5, 0.01);

  // A span of 3 * 2^30: reducing 32 bits by plain modulo would put half of all draws in the
  // first third.
  int firstThird = 0;
  constexpr int kWide = 30'000;
  for (int i = 0; i < kWide; ++i) firstThird += r.Range(INT_MIN, 1 << 30) < INT_MIN + (1 << 30);
  EXPECT_NEAR(static_cast<double>(firstThird) / kWide, 1.0 / 3.0, 0.02);
}

}  // namespace
}  // namespace engine
