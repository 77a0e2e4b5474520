// Axis-aligned boxes in 3D: the bounds of a mesh in its own space and of a collider in world space,
// and the slab test that ray casts use to skip what a ray cannot reach.
#pragma once

#include "platform/core/math.h"

namespace engine {

struct Ray;

struct Bounds {
  Vec3 center{0, 0, 0};
  Vec3 extents{0, 0, 0};  // half the size on each axis

  static Bounds FromMinMax(const Vec3& lo, const Vec3& hi) {
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
  }

  Vec3 size() const { return extents * 2.0f; }
  Vec3 min() const { return center - extents; }
  Vec3 max() const { return center + extents; }

  // Grows the box so that it holds `p`.
  void Encapsulate(const Vec3& p);
  bool Contains(const Vec3& p) const;
  bool Intersects(const Bounds& other) const;
  // Distance along the ray to where it enters the box (0 when it starts inside); false on a miss.
  // The ray's direction need not be unit length: the distance is in multiples of it.
  bool IntersectRay(const Vec3& origin, const Vec3& direction, float* distance) const;
  bool IntersectRay(const Ray& ray, float* distance) const;

  bool operator==(const Bounds&) const = default;
};

// The world bounds of a box given in the local space of `localToWorld`.
Bounds TransformBounds(const Bounds& local, const Mat4& localToWorld);

}  // namespace engine
