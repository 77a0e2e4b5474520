// The weapon model's rotation: dragging, levelling after release, and the three set angles.
#include "customization/inspect_test.h"

#include <algorithm>

#include "platform/core/context.h"
#include "platform/core/scene.h"
#include "platform/ui/input.h"

namespace {

// The normalised linear interpolation of two rotations, through the nearer of the two
// hemispheres, as component engines blend rotations cheaply.
engine::Quat Nlerp(const engine::Quat& from, engine::Quat to, float t) {
  if (glm::dot(from, to) < 0.0f) to = -to;
  const engine::Quat q{from.w + (to.w - from.w) * t, from.x + (to.x - from.x) * t,
                       from.y + (to.y - from.y) * t, from.z + (to.z - from.z) * t};
  return glm::normalize(q);
}

engine::Quat AngleAxis(float degrees, const engine::Vec3& axis) {
  return glm::angleAxis(glm::radians(degrees), axis);
}

}  // namespace

void InspectTest::Update() {
  if (isPreviewBP) return;
  const engine::Input* input = engine::Ctx().input;
  engine::Transform& t = transform();
  if (input && input->pointerHeld()) {
    if (_startRotTween.IsActive()) _startRotTween.Kill(false);
    const float tilt = -_rotationZSpeed * input->GetAxis("Mouse Y");
    const float heading = -_rotationXSpeed * input->GetAxis("Mouse X");
    // Both turns are about the world axes, the tilt first.
    engine::Quat q = AngleAxis(tilt, {1, 0, 0}) * t.rotation();
    q = AngleAxis(heading, {0, 1, 0}) * q;
    t.SetRotation(glm::normalize(q));
    const engine::Vec3 e = t.eulerAngles();
    t.SetEulerAngles({e.x, e.y, 0.0f});
    return;
  }
  const float dt = gameObject().scene().time.deltaTime;
  const float amount = std::clamp(_speedBackModifier * dt, 0.0f, 1.0f);
  const engine::Quat level = engine::QuatFromEuler({0.0f, t.eulerAngles().y, 0.0f});
  t.SetRotation(Nlerp(t.rotation(), level, amount));
}

void InspectTest::SetPreviewRotation() {
  if (_startRotTween.IsActive()) _startRotTween.Kill(false);
  _startRotTween = engine::Tween::Rotate(&gameObject(), PREVIEW_ANGLES, PREVIEW_TURN_SECONDS);
}

void InspectTest::SetInspectedRotation() {
  transform().SetEulerAngles(INSPECTED_ANGLES);
}

void InspectTest::SetBaseRotation() {
  transform().SetEulerAngles(INSPECTED_ANGLES);
  SetEnabled(false);
}
