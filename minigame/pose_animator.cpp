// The pose animator: trigger lookup, keyframe sampling and the pose written to the picture.
#include "minigame/pose_animator.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "platform/core/log.h"
#include "platform/core/scene.h"

// Plays keyframed clips on a picture as differences from the pose it had when Awake ran, so
// nothing adds up from frame to frame. SetTrigger picks a clip, stores the scene time and applies
// the pose at 0. Update then samples by elapsed time and Apply writes the result, until the clip's
// length is reached and _clip returns to -1. Apply builds on the rest values, so Awake has to come
// before the first pose.
PoseKey PoseClip::Sample(float time) const {
  if (keys.empty()) return {};
  if (time <= keys.front().time) return keys.front();
  for (std::size_t i = 1; i < keys.size(); ++i) {
    const PoseKey& to = keys[i];
    // The first key later than `time` closes the segment. With keys at 0, 0.2 and 0.5, time 0.2
    // passes the second key and gives t = 0 in the segment from 0.2 to 0.5, so a key's own pose is
    // met exactly.
    if (time >= to.time) continue;
    const PoseKey& from = keys[i - 1];
    const float span = to.time - from.time;
    const float t = engine::Evaluate(to.ease, span > 0.0f ? (time - from.time) / span : 1.0f);
    PoseKey pose;
    pose.time = time;
    pose.offset = from.offset + (to.offset - from.offset) * t;
    pose.angle = from.angle + (to.angle - from.angle) * t;
    pose.scale = from.scale + (to.scale - from.scale) * t;
    return pose;
  }
  return keys.back();
}

void PoseAnimator::Awake() {
  if (const engine::RectTransform* rt = rectTransform()) {
    _restPosition = rt->anchoredPosition;
  } else {
    const engine::Vec3 p = transform().localPosition();
    _restPosition = {p.x, p.y};
  }
  _restRotation = transform().localRotation();
  _restScale = transform().localScale();
}

void PoseAnimator::OnDisable() {
  // A picture shown again must not come back frozen in the middle of a clip.
  if (_clip >= 0) Rest();
}

void PoseAnimator::Update() {
  if (_clip < 0) return;
  const PoseClip& clip = clips[static_cast<std::size_t>(_clip)];
  const double elapsed = gameObject().scene().time.time - _startTime;
  // The tiny tolerance keeps rounding in the subtraction from holding the clip open for one more
  // frame.
  if (elapsed + 1e-9 >= clip.length()) {
    Apply(clip.Sample(clip.length()));
    // The last key's pose stays on the picture, as Rest is not called here; a clip meant to end at
    // rest needs a last key with no offset, no angle and scale 1.
    _clip = -1;
    return;
  }
  Apply(clip.Sample(static_cast<float>(elapsed)));
}

void PoseAnimator::SetTrigger(std::string_view name) {
  const auto it = std::find_if(clips.begin(), clips.end(),
                               [name](const PoseClip& c) { return c.trigger == name; });
  if (it == clips.end()) {
    engine::LogWarning("animator on \"" + gameObject().name + "\": no clip for the trigger \"" +
                       std::string(name) + "\"");
    return;
  }
  _clip = static_cast<int>(it - clips.begin());
  // Measured from this frame's time, so a trigger set before the per-frame handlers does not
  // advance in the frame it was set.
  _startTime = gameObject().scene().time.time;
  Apply(it->Sample(0.0f));
}

std::string_view PoseAnimator::playing() const {
  return _clip < 0 ? std::string_view() : clips[static_cast<std::size_t>(_clip)].trigger;
}

void PoseAnimator::Apply(const PoseKey& pose) {
  const engine::Vec2 p = _restPosition + pose.offset;
  if (engine::RectTransform* rt = rectTransform()) {
    rt->anchoredPosition = p;
  } else {
    const engine::Vec3 local = transform().localPosition();
    // Only x and y are animated; the present z is written back unchanged.
    transform().SetLocalPosition({p.x, p.y, local.z});
  }
  transform().SetLocalRotation(_restRotation * engine::QuatFromEuler({0.0f, 0.0f, pose.angle}));
  transform().SetLocalScale(_restScale * pose.scale);
}

void PoseAnimator::Rest() {
  _clip = -1;
  Apply(PoseKey{});
}
