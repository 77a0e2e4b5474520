// Camera projection, screen and viewport conversions, and the main camera.
#include "platform/scene3d/camera.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/context.h"
#include "platform/core/scene.h"
#include "platform/scene3d/model_viewport.h"

namespace engine {

float Camera::aspect() const {
  // A positive aspect_ overrides the shape of the pixel rectangle.
  if (aspect_ > 0.0f) return aspect_;
  const Rect r = pixelRect();
  return r.height > 0.0f ? r.width / r.height : 1.0f;
}

Rect Camera::pixelRect() const {
  Rect base{0, 0, kCanvasWidth, kCanvasHeight};
  if (const ModelViewport* vp = targetViewport.get()) base = vp->gameObject().worldRect();
  // rect holds fractions of the base: x 0.5 and width 0.5 on a base 800 wide starting at 100 give
  // 500 and 400.
  return {base.x + rect.x * base.width, base.y + rect.y * base.height, rect.width * base.width,
          rect.height * base.height};
}

Mat4 Camera::worldToCameraMatrix() const {
  // The conjugate undoes a rotation only for a unit quaternion, hence the normalize.
  const Quat rot = glm::normalize(transform().rotation());
  return glm::mat4_cast(glm::conjugate(rot)) * glm::translate(Mat4(1.0f), -transform().position());
}

Mat4 Camera::projectionMatrix() const {
  const float n = nearClipPlane;
  const float f = farClipPlane;
  const float a = aspect();
  Mat4 p(0.0f);  // column-major: p[column][row]
  if (orthographic) {
    const float s = orthographicSize;
    p[0][0] = 1.0f / (s * a);
    p[1][1] = 1.0f / s;
    // With the offset below, depth n maps to -1 and f to 1, so the two must differ.
    p[2][2] = 2.0f / (f - n);
    p[3][2] = -(f + n) / (f - n);
    p[3][3] = 1.0f;
  } else {
    const float k = 1.0f / std::tan(glm::radians(fieldOfView) * 0.5f);
    p[0][0] = k / a;
    p[1][1] = k;
    p[2][2] = (f + n) / (f - n);
    p[3][2] = -2.0f * f * n / (f - n);
    // Copies camera depth into clip w, so the divide shrinks distant points; depth n ends at -n /
    // n = -1.
    p[2][3] = 1.0f;
  }
  return p;
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
  const Vec4 cam = worldToCameraMatrix() * Vec4(world, 1.0f);
  const Vec4 clip = projectionMatrix() * cam;
  // Avoids dividing by zero at zero depth. Behind a perspective camera w is negative, which
  // mirrors x and y, so callers need the returned depth to tell.
  const float w = clip.w != 0.0f ? clip.w : 1e-20f;
  return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, cam.z};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
  const Vec3 v = WorldToViewportPoint(world);
  const Rect r = pixelRect();
  return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vec2 Camera::ScreenToViewport(Vec2 screen) const {
  const Rect r = pixelRect();
  return {r.width != 0.0f ? (screen.x - r.x) / r.width : 0.5f,
          r.height != 0.0f ? (screen.y - r.y) / r.height : 0.5f};
}

namespace {

// The camera-space point at viewport (vx, vy) and depth z.
Vec3 CameraSpacePoint(const Camera& c, Vec2 vp, float z) {
  const float nx = vp.x * 2.0f - 1.0f;
  const float ny = vp.y * 2.0f - 1.0f;
  if (c.orthographic) {
    return {nx * c.orthographicSize * c.aspect(), ny * c.orthographicSize, z};
  }
  const float h = std::tan(glm::radians(c.fieldOfView) * 0.5f);
  // At a 90 degree field of view h is 1, so with aspect 1 the right edge at depth 10 is x = 10.
  return {nx * h * c.aspect() * z, ny * h * z, z};
}

}  // namespace

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
  // screen.z is depth along the camera's forward axis, not straight-line distance, matching the z
  // of WorldToScreenPoint.
  const Vec3 cam = CameraSpacePoint(*this, ScreenToViewport(Vec2(screen)), screen.z);
  return transform().position() + glm::normalize(transform().rotation()) * cam;
}

Ray Camera::ViewportPointToRay(Vec2 vp) const {
  const Quat rot = glm::normalize(transform().rotation());
  const Vec3 pos = transform().position();
  const Vec3 nearPoint = CameraSpacePoint(*this, vp, nearClipPlane);
  if (orthographic) return Ray(pos + rot * nearPoint, rot * Vec3(0, 0, 1));
  // The eye is the camera-space origin, so the point at depth 1 doubles as the direction, and the
  // near point lies on the same line.
  return Ray(pos + rot * nearPoint, rot * CameraSpacePoint(*this, vp, 1.0f));
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
  return ViewportPointToRay(ScreenToViewport(screen));
}

Camera* Camera::main() {
  Scene* scene = Ctx().scene;
  if (!scene) return nullptr;
  for (const auto& root : scene->roots()) {
    for (Camera* c : root->GetComponentsInChildren<Camera>()) {
      // Cameras with a target viewport are passed over; the first other match in root order wins.
      if (c->enabled() && !c->destroying() && !c->targetViewport) return c;
    }
  }
  return nullptr;
}

}  // namespace engine
