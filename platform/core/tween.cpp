// Tween creation, easing and application.
#include "platform/core/tween.h"

#include <algorithm>

#include "platform/core/scene.h"
#include "platform/core/tween_data.h"

namespace engine {

// Creates tweens, eases their progress and writes the result to the target or setter. Each factory
// captures its start value, then hands the shared state to a scene and returns a handle on the
// same state, so later changes through the handle reach the running tween. Progress is clamped to
// 0..1 before easing, so overshooting time lands on the end value.
float Evaluate(Ease ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::OutQuad:
      return t * (2.0f - t);
    case Ease::InOutQuad:
      // Two parabolas that meet at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
      return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case Ease::OutCubic: {
      const float u = 1.0f - t;
      return 1.0f - u * u * u;
    }
  }
  return t;
}

void TweenData::Apply(float t) {
  const float e = Evaluate(ease, t);
  // The target is looked up on every call, because it may have been destroyed since the last one;
  // the transform kinds then do nothing.
  Object* o = target.get();
  switch (kind) {
    case TweenKind::MoveX:
      if (o) {
        // Reads the whole position afresh and replaces only x, so changes other code makes to y
        // and z during the tween survive.
        Vec3 p = o->transform().position();
        p.x = from + (to - from) * e;
        o->transform().SetPosition(p);
      }
      break;
    case TweenKind::Rotate:
      if (o) o->transform().SetRotation(glm::slerp(fromRotation, toRotation, e));
      break;
    case TweenKind::LocalRotate:
      if (o) o->transform().SetLocalRotation(glm::slerp(fromRotation, toRotation, e));
      break;
    case TweenKind::Float:
      if (setter) setter(from + (to - from) * e);
      break;
  }
}

namespace {
Tween Add(std::shared_ptr<TweenData> d) {
  // The target's own scene runs the tween; only a tween without a target falls back to the
  // installed context's scene.
  Scene& scene = d->target ? d->target->scene() : Scene::Current();
  scene.AddTween(d);
  return Tween(d);
}

// The shortest way: slerp takes the short arc when both quaternions lie in one hemisphere.
Quat SameHemisphere(const Quat& from, Quat to) {
  // A quaternion and its negation are the same rotation, so the sign can be chosen freely. From
  // the identity, a target with w = -0.707 (270 degrees about an axis) has a negative dot product;
  // negated, it becomes 90 degrees the other way.
  if (glm::dot(from, to) < 0.0f) to = -to;
  return to;
}
}  // namespace

Tween Tween::MoveX(Object* target, float to, float duration) {
  auto d = std::make_shared<TweenData>();
  d->kind = TweenKind::MoveX;
  d->target = target;
  d->hasTarget = true;
  d->from = target ? target->transform().position().x : 0.0f;
  d->to = to;
  d->duration = duration;
  return Add(d);
}

Tween Tween::Rotate(Object* target, const Vec3& euler, float duration) {
  auto d = std::make_shared<TweenData>();
  d->kind = TweenKind::Rotate;
  d->target = target;
  d->hasTarget = true;
  d->fromRotation = target ? target->transform().rotation() : Quat(1, 0, 0, 0);
  d->toRotation = SameHemisphere(d->fromRotation, QuatFromEuler(euler));
  d->duration = duration;
  return Add(d);
}

Tween Tween::LocalRotate(Object* target, const Vec3& euler, float duration) {
  auto d = std::make_shared<TweenData>();
  d->kind = TweenKind::LocalRotate;
  d->target = target;
  d->hasTarget = true;
  d->fromRotation = target ? target->transform().localRotation() : Quat(1, 0, 0, 0);
  d->toRotation = SameHemisphere(d->fromRotation, QuatFromEuler(euler));
  d->duration = duration;
  return Add(d);
}

Tween Tween::Float(Object* target, float from, float to, float duration,
                   std::function<void(float)> setter) {
  auto d = std::make_shared<TweenData>();
  d->kind = TweenKind::Float;
  d->target = target;
  // Remembers whether a target was given at all, since an empty reference alone cannot tell a
  // destroyed target from one never passed.
  d->hasTarget = target != nullptr;
  d->from = from;
  d->to = to;
  d->duration = duration;
  d->setter = std::move(setter);
  return Add(d);
}

Tween& Tween::OnComplete(std::function<void()> fn) {
  if (data_) data_->onComplete = std::move(fn);
  return *this;
}

Tween& Tween::SetEase(Ease ease) {
  if (data_) data_->ease = ease;
  return *this;
}

Tween& Tween::SetUpdateUnscaled(bool unscaled) {
  if (data_) data_->unscaled = unscaled;
  return *this;
}

void Tween::Kill(bool complete) {
  if (!data_ || !data_->active) return;
  // Cleared before the setter and callback run, so a Kill made from inside either returns at the
  // check above instead of completing twice.
  data_->active = false;
  if (complete) {
    data_->Apply(1.0f);
    if (data_->onComplete) data_->onComplete();
  }
}

bool Tween::IsActive() const {
  return data_ && data_->active;
}
int KillTweens(Object* target, bool complete) {
  return target ? target->scene().KillTweens(target, complete) : 0;
}

float Tween::elapsed() const {
  return data_ ? static_cast<float>(data_->elapsed) : 0.0f;
}
float Tween::duration() const {
  return data_ ? data_->duration : 0.0f;
}

}  // namespace engine
