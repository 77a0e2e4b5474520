// Rays and planes: a camera's ray through a screen point, a physics ray cast's query, and the drag
// plane a finger moves an object in.
#pragma once

#include <cmath>
#include <limits>

#include "platform/core/math.h"

namespace engine {

struct Ray {
  Vec3 origin{0, 0, 0};
  Vec3 direction{0, 0, 1};  // unit length

  Ray() = default;
  // Normalises `dir`; a zero direction becomes the forward axis.
  Ray(const Vec3& o, const Vec3& dir) : origin(o) {
    const float len = glm::length(dir);
    direction = len > 0.0f && std::isfinite(len) ? dir / len : Vec3(0, 0, 1);
  }

  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// The points p with dot(normal, p) + distance = 0.
struct Plane {
  Vec3 normal{0, 0, 1};  // unit length
  float distance = 0.0f;

  Plane() = default;
  Plane(const Vec3& n, float d) : normal(glm::normalize(n)), distance(d) {}
  // The plane with normal `n` through `point`.
  Plane(const Vec3& n, const Vec3& point)
      : normal(glm::normalize(n)), distance(-glm::dot(glm::normalize(n), point)) {}

  float GetDistanceToPoint(const Vec3& p) const { return glm::dot(normal, p) + distance; }

  // Intersects the ray with the plane: `enter` is the distance along the ray. A ray parallel to the
  // plane (|direction . normal| below 8 times the smallest positive float) gives enter 0 and false;
  // otherwise the result is whether the plane lies ahead of the origin (enter > 0).
  bool Raycast(const Ray& ray, float& enter) const {
    const float vdot = glm::dot(ray.direction, normal);
    if (std::fabs(vdot) < 8.0f * std::numeric_limits<float>::denorm_min()) {
      enter = 0.0f;
      return false;
    }
    enter = (-glm::dot(ray.origin, normal) - distance) / vdot;
    return enter > 0.0f;
  }
};

}  // namespace engine
