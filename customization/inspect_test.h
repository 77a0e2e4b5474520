// InspectTest: the rotation behaviour on the root of every weapon model. While the finger is down
// it turns the model with the pointer's movement (heading and tilt, never roll); once the finger
// lifts the tilt eases back to level and the heading stays. The win panel, the inspection view and
// the battle-pass previews set its angle through the three entry points.
#pragma once

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/tween.h"

class InspectTest : public engine::Component {
 public:
  // The preview angle the win panel turns a new prize to, and how long the turn takes.
  static constexpr engine::Vec3 PREVIEW_ANGLES{0.0f, 75.0f, 0.0f};
  static constexpr float PREVIEW_TURN_SECONDS = 0.5f;
  // The angle of the inspection view and of customise mode (a side view).
  static constexpr engine::Vec3 INSPECTED_ANGLES{0.0f, 90.0f, 0.0f};

  float _rotationXSpeed = 5.0f;                 // degrees of heading per unit of "Mouse X"
  float _rotationZSpeed = 1.0f;                 // degrees of tilt per unit of "Mouse Y"
  float _speedBackModifier = 2.0f;              // levelling rate after release, per second
  engine::Ref<engine::Object> statTrackObject;  // the model's stat-track counter; none without
  bool isPreviewBP = false;  // a battle-pass preview: no drag rotation, no levelling

  void Update() override;

  // Turns to PREVIEW_ANGLES over PREVIEW_TURN_SECONDS, the shortest way; a drag cancels the turn.
  void SetPreviewRotation();
  // Sets INSPECTED_ANGLES at once.
  void SetInspectedRotation();
  // Sets INSPECTED_ANGLES and switches this component off, so the model holds still.
  void SetBaseRotation();

  // The running preview turn (empty when none).
  const engine::Tween& startRotTween() const { return _startRotTween; }

  TC_COMPONENT(InspectTest)

 private:
  engine::Tween _startRotTween;
};
