// PoseAnimator: the animation controller of a UI picture. It holds short clips, each started by a
// named trigger, that move, turn and scale the picture away from its rest pose and back, sampled
// from keyframes on game time. A clip plays once; a trigger set while it plays starts it again,
// and hiding the picture puts it back at rest.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/tween.h"

// One pose of a clip, relative to the picture's rest pose.
struct PoseKey {
  float time = 0.0f;                         // seconds from the clip's start
  engine::Vec2 offset{0.0f, 0.0f};           // canvas units from the rest position
  float angle = 0.0f;                        // degrees counter-clockwise, added to the rest turn
  float scale = 1.0f;                        // times the rest scale
  engine::Ease ease = engine::Ease::Linear;  // of the way from the previous key to this one
};

// A clip started by `trigger`; its keys are in time order and the last one ends it.
struct PoseClip {
  std::string trigger;
  std::vector<PoseKey> keys;

  float length() const { return keys.empty() ? 0.0f : keys.back().time; }
  // The pose at `time` seconds into the clip (the first key before it, the last after it).
  PoseKey Sample(float time) const;
};

class PoseAnimator : public engine::Component {
 public:
  std::vector<PoseClip> clips;  // authored; the first clip of a trigger wins

  void Awake() override;
  void OnDisable() override;
  void Update() override;

  // Starts the clip of `name` from its beginning; a name no clip has is logged and ignored.
  void SetTrigger(std::string_view name);

  // The trigger of the clip now playing; empty at rest.
  std::string_view playing() const;

  TC_COMPONENT(PoseAnimator)

 private:
  void Apply(const PoseKey& pose);
  void Rest();

  // The pose the layout gave the picture, taken on creation.
  engine::Vec2 _restPosition{0.0f, 0.0f};
  engine::Quat _restRotation{1.0f, 0.0f, 0.0f, 0.0f};
  engine::Vec3 _restScale{1.0f, 1.0f, 1.0f};
  int _clip = -1;           // index in clips of the clip playing; -1 at rest
  double _startTime = 0.0;  // the game time it was started at
};
