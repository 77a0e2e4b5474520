// SeededRandom: PCG32 and the unbiased mapping of its output onto integer and float ranges.
#include "platform/core/random.h"

#include <algorithm>

namespace engine {

SeededRandom::SeededRandom(std::uint64_t seed, std::uint64_t stream)
    : increment_((stream << 1u) | 1u) {
  // The reference seeding: step once, add the seed, step again.
  NextUInt32();
  state_ += seed;
  NextUInt32();
}

std::uint32_t SeededRandom::NextUInt32() {
  const std::uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + increment_;
  const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
  const auto rot = static_cast<std::uint32_t>(old >> 59u);
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

std::uint32_t SeededRandom::NextBelow(std::uint32_t bound) {
  if (bound == 0) return 0;
  // Values below 2^32 mod bound would make the low results more likely; draw again on those.
  const std::uint32_t threshold = (0u - bound) % bound;
  for (;;) {
    const std::uint32_t r = NextUInt32();
    if (r >= threshold) return r % bound;
  }
}

int SeededRandom::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) -
                                               static_cast<std::int64_t>(minInclusive));
  return static_cast<int>(static_cast<std::int64_t>(minInclusive) + NextBelow(span));
}

float SeededRandom::UnitFromBits(std::uint32_t bits) {
  constexpr float kSteps = 16777215.0f;  // 2^24 - 1, every step exactly representable
  return static_cast<float>(bits >> 8u) / kSteps;
}

float SeededRandom::Range(float minInclusive, float maxInclusive) {
  if (!(maxInclusive > minInclusive)) return minInclusive;
  const float t = UnitFromBits(NextUInt32());
  // Interpolating from both ends cannot overflow for ranges wider than the float range allows,
  // and gives exactly the ends at t = 0 and t = 1; rounding is kept inside the range.
  const float v = minInclusive * (1.0f - t) + maxInclusive * t;
  return std::clamp(v, minInclusive, maxInclusive);
}

}  // namespace engine
