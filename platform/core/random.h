// The random source: an injectable interface for the game's draws and a seeded implementation
// whose sequence is the same on every machine and every standard library, so a --seed run or a
// test replays exactly.
#pragma once

#include <cstdint>

namespace engine {

class Random {
 public:
  virtual ~Random() = default;

  // A uniform whole number in [minInclusive, maxExclusive); minInclusive when the range is empty.
  virtual int Range(int minInclusive, int maxExclusive) = 0;
  // A uniform float in the closed range [minInclusive, maxInclusive]; minInclusive when
  // maxInclusive <= minInclusive (or either is not a number).
  virtual float Range(float minInclusive, float maxInclusive) = 0;
};

// PCG32 (64-bit state, xorshift-high-rotate output). The mapping onto ranges is done here, not by
// the standard distributions, whose results differ between library implementations.
class SeededRandom final : public Random {
 public:
  explicit SeededRandom(std::uint64_t seed, std::uint64_t stream = 0x5851f42d4c957f2dULL);

  int Range(int minInclusive, int maxExclusive) override;
  float Range(float minInclusive, float maxInclusive) override;

  // The next raw 32 bits of the sequence.
  std::uint32_t NextUInt32();

  // A uniform value in [0, bound) without modulo bias; 0 when bound is 0.
  std::uint32_t NextBelow(std::uint32_t bound);

  // Maps 32 random bits onto [0, 1], both ends included: the top 24 bits over 2^24 - 1 steps.
  static float UnitFromBits(std::uint32_t bits);

 private:
  std::uint64_t state_ = 0;
  std::uint64_t increment_ = 0;
};

}  // namespace engine
