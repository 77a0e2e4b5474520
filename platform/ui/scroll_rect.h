// ScrollRect: a scroll view. Dragging over it (or over anything inside that does not follow drags
// itself) moves `content` inside `viewport`; with inertia the content glides on after the finger
// lifts. Clamped movement keeps the content covering the viewport. Code may place the content
// anywhere; only drags, inertia and the normalized-position setters move it here.
#pragma once

#include "platform/core/object.h"
#include "platform/ui/pointer_event.h"
#include "platform/ui/ui_event.h"

namespace engine {

enum class MovementType { Unrestricted = 0, Clamped = 1 };

class ScrollRect : public Component, public DragHandler {
 public:
  Ref<Object> content;
  Ref<Object> viewport;  // the ScrollRect's own object when not set
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Clamped;
  bool inertia = true;
  float decelerationRate = 0.135f;  // velocity kept after one second of gliding
  UIEvent<Vec2> onValueChanged;     // the normalized position, after each move

  Vec2 velocity() const { return velocity_; }
  void StopMovement() { velocity_ = {0, 0}; }
  bool dragging() const { return dragging_; }

  // 0..1 on each axis: 0 shows the left / bottom end of the content, 1 the right / top end.
  Vec2 normalizedPosition() const;
  void SetNormalizedPosition(Vec2 p);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void SetHorizontalNormalizedPosition(float x);
  void SetVerticalNormalizedPosition(float y);

  void OnDisable() override;
  void Update() override;
  void OnBeginDrag(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  void OnEndDrag(const PointerEvent& e) override;

  TC_COMPONENT(ScrollRect)

 private:
  Object* viewObject() const;
  // Moves the content by `delta` canvas units on the enabled axes, clamped when asked.
  void MoveContent(Vec2 delta);
  // How far the content must move to cover the viewport again.
  Vec2 ClampOffset(Vec2 delta) const;

  Vec2 velocity_{0, 0};
  Vec2 dragDelta_{0, 0};  // dragged since the last frame
  bool dragging_ = false;
};

}  // namespace engine
