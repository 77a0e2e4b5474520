// Physics ray casts against the 3D colliders of the scene (or of one sub-scene): the nearest hit,
// with its point, surface normal, distance, collider and, on meshes, the triangle and its texture
// coordinate under the hit.
#pragma once

#include <limits>

#include "platform/core/math.h"
#include "platform/scene3d/ray.h"

namespace engine {

class Collider;
class Object;
class Transform;

struct RaycastHit {
  Vec3 point{0, 0, 0};
  Vec3 normal{0, 0, 0};   // unit, facing the ray's origin
  float distance = 0.0f;  // world units from the ray's origin
  Collider* collider = nullptr;
  Vec2 textureCoord{0, 0};  // mesh colliders with texture coordinates; else 0
  int triangleIndex = -1;   // mesh colliders; else -1

  Transform* transform() const;
};

inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

struct Physics {
  // The nearest hit of the ray within maxDistance among the enabled colliders of active objects in
  // the current scene (or below `root` only). False when nothing is hit; `hit` is then untouched.
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                      const Object* root = nullptr);
  static bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) {
    return Raycast(ray, hit, maxDistance);
  }
};

}  // namespace engine
