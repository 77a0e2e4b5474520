// ChangeColour: drifts a camera's background slowly from one random dark colour to the next, in a
// straight line through colour space at a fixed speed.
#pragma once

#include "platform/core/color.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/scene3d/camera.h"

class ChangeColour : public engine::Component {
 public:
  engine::Ref<engine::Camera> cam;               // whose background colour changes
  float fadeSpeed = 0.01f;                       // colour units per second
  engine::Vec3 currentColour{0.0f, 0.0f, 0.0f};  // r, g, b
  engine::Color targetColor;

  void Start() override;
  void Update() override;

  // Red, green and blue each uniform in [0, 0.5], alpha 1.
  static engine::Color RandomColour();

  TC_COMPONENT(ChangeColour)
};
