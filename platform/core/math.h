// Vectors, quaternions and the Euler-angle convention of the engine: angles in degrees, a rotation
// applied about Z first, then X, then Y (so a quaternion is Ry * Rx * Rz).
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

Quat QuatFromEuler(const Vec3& degrees);
// Euler angles of a rotation, each in [0, 360), the inverse of QuatFromEuler up to equivalence.
Vec3 EulerFromQuat(const Quat& q);
// The signed difference to - from of two angles in degrees, in (-180, 180].
float DeltaAngle(float from, float to);

struct Rect {
  float x = 0;  // left
  float y = 0;  // bottom (y grows upwards)
  float width = 0;
  float height = 0;

  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  bool Contains(Vec2 p) const {
    return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
  }
  bool Overlaps(const Rect& o) const {
    return x < o.xMax() && o.x < xMax() && y < o.yMax() && o.y < yMax();
  }
  bool operator==(const Rect&) const = default;
};

// The canvas reference space every UI position is expressed in: a 1080 x 1920 portrait screen,
// origin at the bottom left, y upwards.
inline constexpr float kCanvasWidth = 1080.0f;
inline constexpr float kCanvasHeight = 1920.0f;

}  // namespace engine
