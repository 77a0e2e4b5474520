// Gathering the lights below a root.
#include "platform/scene3d/light.h"

namespace engine {

// Sums the ambient lights into one colour and lists each directional light separately, scaling
// both by intensity and skipping disabled or dying lights.
SceneLighting CollectLighting(const Object& root) {
  SceneLighting out;
  bool any = false;
  for (const Light* l : root.GetComponentsInChildren<Light>()) {
    if (!l->enabled() || l->destroying()) continue;
    any = true;
    const Color c{l->color.r * l->intensity, l->color.g * l->intensity, l->color.b * l->intensity,
                  1.0f};
    if (l->type == LightType::Ambient) {
      out.ambient.r += c.r;
      out.ambient.g += c.g;
      out.ambient.b += c.b;
    } else {
      out.directional.push_back({glm::normalize(l->transform().forward()), c});
    }
  }
  // Decided by light count, not brightness: one enabled light of intensity 0 is enough to suppress
  // the fallback.
  if (!any) {
    out.ambient = {0.35f, 0.35f, 0.38f, 1.0f};
    out.directional.push_back(
        {glm::normalize(Vec3(0.3f, -0.6f, 0.75f)), {0.9f, 0.9f, 0.88f, 1.0f}});
  }
  return out;
}

}  // namespace engine
