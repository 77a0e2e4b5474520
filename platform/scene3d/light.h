// Lights of a 3D scene: directional lights shining along their object's forward axis, and ambient
// light that reaches every surface alike. The renderer lights what a camera draws with the lights
// found below the drawn root; CollectLighting gathers them.
#pragma once

#include <vector>

#include "platform/core/color.h"
#include "platform/core/object.h"

namespace engine {

enum class LightType { Directional = 0, Ambient = 1 };

class Light final : public Component {
 public:
  TC_COMPONENT(Light)

  LightType type = LightType::Directional;
  Color color = Color::White();
  float intensity = 1.0f;
};

struct DirectionalLight {
  Vec3 direction{0, 0, 1};  // where the light travels, unit length
  Color color;              // colour times intensity
};

struct SceneLighting {
  Color ambient{0, 0, 0, 1};  // sum of the ambient lights, colour times intensity
  std::vector<DirectionalLight> directional;
};

// The lights of the enabled Light components of active objects below `root` (and on it). A scene
// without any light gets a soft ambient and one white key light from above and in front, so that a
// model shown without authored lights is still visible.
SceneLighting CollectLighting(const Object& root);

}  // namespace engine
