// Tweens: timed changes of an object's world x, rotation (to Euler angles, the shortest way) or of
// any float, on game time, with one default easing (fast start, slow stop), a completion callback,
// and a kill that stops a tween without completing it. A tween dies with its target object.
#pragma once

#include <functional>
#include <memory>

#include "platform/core/math.h"
#include "platform/core/object.h"

namespace engine {

enum class Ease { OutQuad = 0, Linear = 1, InOutQuad = 2, OutCubic = 3 };

float Evaluate(Ease ease, float t);

struct TweenData;

// A handle to a running tween; empty handles are harmless.
class Tween {
 public:
  Tween() = default;
  explicit Tween(std::shared_ptr<TweenData> d) : data_(std::move(d)) {}

  // World x of `target` from its current value to `to`.
  static Tween MoveX(Object* target, float to, float duration);
  // World rotation of `target` to the given Euler angles, the shortest way.
  static Tween Rotate(Object* target, const Vec3& euler, float duration);
  // Local rotation of `target` to the given Euler angles, the shortest way.
  static Tween LocalRotate(Object* target, const Vec3& euler, float duration);
  // Any float from `from` to `to`; `target` (optional) bounds the tween's life.
  static Tween Float(Object* target, float from, float to, float duration,
                     std::function<void(float)> setter);

  Tween& OnComplete(std::function<void()> fn);
  Tween& SetEase(Ease ease);
  // Ignores the global time scale.
  Tween& SetUpdateUnscaled(bool unscaled = true);
  // Stops the tween; with complete it first jumps to the end and runs the completion callback.
  void Kill(bool complete = false);
  bool IsActive() const;
  float elapsed() const;
  float duration() const;

 private:
  std::shared_ptr<TweenData> data_;
};

// Kills every tween whose target is `target`; returns how many.
int KillTweens(Object* target, bool complete = false);

}  // namespace engine
