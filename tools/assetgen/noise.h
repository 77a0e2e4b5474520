// Deterministic noise for the generated art: integer hashing, value noise, fractal sums and
// cellular (Voronoi) distances. No library random source is used, so results never depend on the
// standard library's distributions.
#pragma once

#include <cmath>
#include <cstdint>

namespace assetgen {

inline std::uint32_t Hash(std::uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}
inline std::uint32_t Hash(int x, int y, std::uint32_t seed) {
  return Hash(std::uint32_t(x) * 0x9E3779B1U ^
              Hash(std::uint32_t(y) + 0x85EBCA6BU + seed * 0xC2B2AE35U));
}
// Uniform in [0, 1).
inline float Hash01(int x, int y, std::uint32_t seed) {
  return float(Hash(x, y, seed) >> 8) / 16777216.0f;
}

// Smooth value noise in [0, 1].
inline float ValueNoise(float x, float y, std::uint32_t seed) {
  const float fx = std::floor(x), fy = std::floor(y);
  const int ix = int(fx), iy = int(fy);
  float tx = x - fx, ty = y - fy;
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  const float a = Hash01(ix, iy, seed), b = Hash01(ix + 1, iy, seed);
  const float c = Hash01(ix, iy + 1, seed), d = Hash01(ix + 1, iy + 1, seed);
  return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

// Fractal sum of value noise in [0, 1].
inline float Fbm(float x, float y, std::uint32_t seed, int octaves = 4) {
  float sum = 0, amp = 0.5f, norm = 0;
  for (int i = 0; i < octaves; ++i) {
    sum += amp * ValueNoise(x, y, seed + std::uint32_t(i) * 101U);
    norm += amp;
    x = x * 2.03f + 17.1f;
    y = y * 2.03f - 9.7f;
    amp *= 0.5f;
  }
  return sum / norm;
}

struct Cell {
  float f1 = 0, f2 = 0;  // distances to the nearest and second nearest feature point
  std::uint32_t id = 0;  // hash of the nearest cell
};

inline Cell Voronoi(float x, float y, std::uint32_t seed) {
  const int ix = int(std::floor(x)), iy = int(std::floor(y));
  Cell c{1e9f, 1e9f, 0};
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const int cx = ix + dx, cy = iy + dy;
      const float px = float(cx) + 0.15f + 0.7f * Hash01(cx, cy, seed);
      const float py = float(cy) + 0.15f + 0.7f * Hash01(cx, cy, seed + 7);
      const float d = std::sqrt((px - x) * (px - x) + (py - y) * (py - y));
      if (d < c.f1) {
        c.f2 = c.f1;
        c.f1 = d;
        c.id = Hash(cx, cy, seed + 13);
      } else if (d < c.f2) {
        c.f2 = d;
      }
    }
  return c;
}

}  // namespace assetgen
