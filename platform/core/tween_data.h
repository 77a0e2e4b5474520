// The state of one running tween, shared by its handle and the scene's tween list.
#pragma once

#include <functional>

#include "platform/core/object.h"
#include "platform/core/tween.h"

namespace engine {

enum class TweenKind { MoveX, Rotate, LocalRotate, Float };

struct TweenData {
  TweenKind kind = TweenKind::Float;
  Ref<Object> target;
  bool hasTarget = false;
  float from = 0.0f;
  float to = 0.0f;
  Quat fromRotation{1, 0, 0, 0};
  Quat toRotation{1, 0, 0, 0};
  float duration = 0.0f;
  double elapsed = 0.0;
  Ease ease = Ease::OutQuad;
  bool unscaled = false;
  bool active = true;
  long long createdFrame = 0;
  std::function<void(float)> setter;
  std::function<void()> onComplete;

  // Sets the tweened value at progress t in 0..1 (before easing).
  void Apply(float t);
};

}  // namespace engine
