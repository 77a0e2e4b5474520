// The background colour drift.
#include "music/change_colour.h"

#include <cmath>

#include "platform/core/context.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"

namespace {

// Below this squared distance the background counts as having reached its target.
constexpr float ARRIVED = 1e-10f;

}  // namespace

// Moves the camera's background towards a random target by a limited distance each frame, and
// picks a new target on arrival. Start takes the camera's present colour as the starting point,
// and Update keeps its own copy in currentColour, which it writes back to the camera. Without a
// random source the target is opaque black.
engine::Color ChangeColour::RandomColour() {
  engine::Random* random = engine::Ctx().random;
  if (!random) return {0.0f, 0.0f, 0.0f, 1.0f};
  const float r = random->Range(0.0f, 0.5f);
  const float g = random->Range(0.0f, 0.5f);
  const float b = random->Range(0.0f, 0.5f);
  return {r, g, b, 1.0f};
}

void ChangeColour::Start() {
  if (const engine::Camera* camera = cam.get()) {
    const engine::Color& c = camera->backgroundColor;
    currentColour = {c.r, c.g, c.b};
  }
  targetColor = RandomColour();
}

void ChangeColour::Update() {
  engine::Camera* camera = cam.get();
  if (!camera) return;
  const engine::Color& now = camera->backgroundColor;
  const float dr = now.r - targetColor.r;
  const float dg = now.g - targetColor.g;
  const float db = now.b - targetColor.b;
  const float da = now.a - targetColor.a;
  // Alpha counts as well, so a background that is not opaque is not taken as arrived. The frame
  // that picks a new target does not move; the drift goes on in the next one.
  if (dr * dr + dg * dg + db * db + da * da < ARRIVED) {
    targetColor = RandomColour();
    return;
  }
  const engine::Vec3 target{targetColor.r, targetColor.g, targetColor.b};
  const engine::Vec3 way = target - currentColour;
  const float distance = std::sqrt(way.x * way.x + way.y * way.y + way.z * way.z);
  const float step = fadeSpeed * gameObject().scene().time.deltaTime;
  // A step that would reach or pass the target lands on it, and a zero distance never gets to the
  // division. At 0.01 units per second, a way of 0.25 takes about 25 seconds.
  currentColour =
      distance <= step || distance == 0.0f ? target : currentColour + way * (step / distance);
  camera->backgroundColor = {currentColour.x, currentColour.y, currentColour.z, 1.0f};
}
