// Cameras: where a 3D scene is seen from and how it is projected. "Screen" coordinates are canvas
// units: the whole 1080 x 1920 canvas for a camera drawing to the screen, or the rect of the model
// viewport widget the camera draws into; the camera's normalised `rect` then selects part of that.
// Camera space has x to the right, y up and z forward (depth), the engine's left-handed convention.
#pragma once

#include "platform/core/color.h"
#include "platform/core/object.h"
#include "platform/scene3d/ray.h"

namespace engine {

class ModelViewport;

enum class CameraClearFlags { SolidColor = 0, Depth = 1, Nothing = 2 };

class Camera final : public Component {
 public:
  TC_COMPONENT(Camera)

  bool orthographic = false;
  float fieldOfView = 60.0f;      // vertical, degrees (perspective)
  float orthographicSize = 5.0f;  // half the view height in world units (orthographic)
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  Rect rect{0, 0, 1, 1};  // normalised part of the screen or viewport drawn into
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  Color backgroundColor = Color::Hex(0x1F2430);
  float depth = 0.0f;  // cameras draw in increasing depth
  // The model viewport this camera draws into (set by the viewport); none draws to the screen.
  Ref<ModelViewport> targetViewport;

  // Width over height: the pixel rect's unless fixed with SetAspect.
  float aspect() const;
  void SetAspect(float a) { aspect_ = a; }
  void ResetAspect() { aspect_ = 0.0f; }

  // The screen rect drawn into, in canvas units.
  Rect pixelRect() const;

  // World to camera space (rotation and position only; the camera's scale does not apply).
  Mat4 worldToCameraMatrix() const;
  // Camera space to clip space: x, y to [-1, 1] across the rect (y up), z to [-1, 1] from the near
  // to the far plane, w = depth for perspective. The renderer uses exactly this.
  Mat4 projectionMatrix() const;

  // Screen point (canvas units) of a world point; z is its depth in front of the camera.
  Vec3 WorldToScreenPoint(const Vec3& world) const;
  // Viewport point (0..1 across the rect) of a world point; z is its depth.
  Vec3 WorldToViewportPoint(const Vec3& world) const;
  // The world point at screen (x, y) and depth z: the inverse of WorldToScreenPoint.
  Vec3 ScreenToWorldPoint(const Vec3& screen) const;
  // The ray from the near plane through a screen point.
  Ray ScreenPointToRay(Vec2 screen) const;
  Ray ScreenPointToRay(const Vec3& screen) const { return ScreenPointToRay(Vec2(screen)); }
  Ray ViewportPointToRay(Vec2 viewport) const;

  // The camera that draws the screen: the first enabled camera of an active object in the current
  // scene, in tree order, that draws to the screen rather than into a model viewport. Null if none.
  static Camera* main();

 private:
  Vec2 ScreenToViewport(Vec2 screen) const;
  float aspect_ = 0.0f;  // 0: from the pixel rect
};

}  // namespace engine
