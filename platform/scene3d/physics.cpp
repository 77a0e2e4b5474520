// Nearest-hit ray casts over the colliders of the scene's active objects.
#include "platform/scene3d/physics.h"

#include "platform/core/context.h"
#include "platform/core/scene.h"
#include "platform/scene3d/collider.h"

namespace engine {

Transform* RaycastHit::transform() const {
  return collider ? &collider->transform() : nullptr;
}

namespace {

void CastUnder(const Object& root, const Ray& ray, float maxDistance, RaycastHit& best,
               bool& found) {
  // Walked each time rather than registered: casts are rare (a press, a drag) and the walk sees
  // exactly the active, enabled colliders of this moment.
  for (Collider* c : root.GetComponentsInChildren<Collider>()) {
    if (!c->enabled() || c->destroying()) continue;
    RaycastHit h;
    const float limit = found ? best.distance : maxDistance;
    if (c->Raycast(ray, limit, h) && (!found || h.distance < best.distance)) {
      best = h;
      found = true;
    }
  }
}

}  // namespace

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, const Object* root) {
  RaycastHit best;
  bool found = false;
  if (root) {
    CastUnder(*root, ray, maxDistance, best, found);
  } else if (Scene* scene = Ctx().scene) {
    for (const auto& r : scene->roots()) CastUnder(*r, ray, maxDistance, best, found);
  }
  if (found) hit = best;
  return found;
}

}  // namespace engine
