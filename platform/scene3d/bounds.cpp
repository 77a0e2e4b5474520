// Box containment, overlap, the slab ray test and transformed bounds.
#include "platform/scene3d/bounds.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/scene3d/ray.h"

namespace engine {

// Works through the two corners because the box is stored as centre and half size. A default box
// is the point at the origin, so adding (2,0,0) gives centre (1,0,0), origin still inside.
void Bounds::Encapsulate(const Vec3& p) {
  const Vec3 lo = glm::min(min(), p);
  const Vec3 hi = glm::max(max(), p);
  *this = FromMinMax(lo, hi);
}

bool Bounds::Contains(const Vec3& p) const {
  const Vec3 lo = min();
  const Vec3 hi = max();
  return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

// Touching faces count as overlap: 0..1 and 1..2 on x pass that axis.
bool Bounds::Intersects(const Bounds& o) const {
  const Vec3 lo = min(), hi = max(), olo = o.min(), ohi = o.max();
  return lo.x <= ohi.x && olo.x <= hi.x && lo.y <= ohi.y && olo.y <= hi.y && lo.z <= ohi.z &&
         olo.z <= hi.z;
}

bool Bounds::IntersectRay(const Vec3& origin, const Vec3& direction, float* distance) const {
  const Vec3 lo = min();
  const Vec3 hi = max();
  // Starting at 0 gives an origin inside the box distance 0, and makes a box behind the ray miss,
  // since its tmax is negative.
  float tmin = 0.0f;
  float tmax = std::numeric_limits<float>::infinity();
  for (int axis = 0; axis < 3; ++axis) {
    const float o = origin[axis];
    const float d = direction[axis];
    if (std::fabs(d) < 1e-12f) {
      // Parallel to this slab: inside it or a miss.
      if (o < lo[axis] || o > hi[axis]) return false;
      continue;
    }
    float t1 = (lo[axis] - o) / d;
    float t2 = (hi[axis] - o) / d;
    // A negative direction meets the high face first: origin 5, direction -1 and slab 0..2 give 5
    // and 3, swapped to enter at 3 and leave at 5.
    if (t1 > t2) std::swap(t1, t2);
    tmin = std::max(tmin, t1);
    tmax = std::min(tmax, t2);
    if (tmin > tmax) return false;
  }
  if (distance) *distance = tmin;
  return true;
}

bool Bounds::IntersectRay(const Ray& ray, float* distance) const {
  return IntersectRay(ray.origin, ray.direction, distance);
}

Bounds TransformBounds(const Bounds& local, const Mat4& m) {
  // The transformed box of the eight corners.
  const Vec3 lo = local.min();
  const Vec3 hi = local.max();
  // Inverted infinities let the first corner set both ends.
  Vec3 wlo{std::numeric_limits<float>::infinity()};
  Vec3 whi{-std::numeric_limits<float>::infinity()};
  for (int i = 0; i < 8; ++i) {
    const Vec3 c{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
    const Vec3 w = Vec3(m * Vec4(c, 1.0f));
    wlo = glm::min(wlo, w);
    whi = glm::max(whi, w);
  }
  return Bounds::FromMinMax(wlo, whi);
}

}  // namespace engine
