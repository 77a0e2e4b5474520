// Euler-angle conversions of the engine's convention (Z, then X, then Y).
#include "platform/core/math.h"

#include <cmath>
#include <glm/gtx/euler_angles.hpp>

namespace engine {

Quat QuatFromEuler(const Vec3& d) {
  const Vec3 r = glm::radians(d);
  return glm::angleAxis(r.y, Vec3(0, 1, 0)) * glm::angleAxis(r.x, Vec3(1, 0, 0)) *
         glm::angleAxis(r.z, Vec3(0, 0, 1));
}

namespace {
float Wrap360(float a) {
  float w = std::fmod(a, 360.0f);
  // fmod keeps the sign of its input: -90 stays -90 here and becomes 270.
  if (w < 0) w += 360.0f;
  // A tiny negative rounding error would otherwise read as almost 360 instead of 0.
  if (w >= 360.0f - 1e-4f) w = 0.0f;
  return w;
}
}  // namespace

Vec3 EulerFromQuat(const Quat& q) {
  const glm::mat4 m = glm::mat4_cast(glm::normalize(q));
  float y = 0, x = 0, z = 0;
  glm::extractEulerAngleYXZ(m, y, x, z);
  return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

float DeltaAngle(float from, float to) {
  // The remainder may lie a full turn off the short way: from 350 to 10 gives -340, which becomes
  // 20.
  float d = std::fmod(to - from, 360.0f);
  if (d <= -180.0f) d += 360.0f;
  if (d > 180.0f) d -= 360.0f;
  return d;
}

}  // namespace engine
