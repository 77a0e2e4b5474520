// Scroll view: drag, clamping to the viewport, inertia and the normalized position.
#include "platform/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "platform/core/scene.h"

namespace engine {

Object* ScrollRect::viewObject() const {
  Object* v = viewport.get();
  return v ? v : &gameObject();
}

// The offset is worked out for the content as it would lie after `delta`, so MoveContent can add
// it to the same step. With a viewport of 0..100, content of 0..300 and a delta of 20, the low
// edge would land at 20, so the offset is -20 and the step cancels out.
Vec2 ScrollRect::ClampOffset(Vec2 delta) const {
  Object* c = content.get();
  if (!c) return {0, 0};
  const Rect view = viewObject()->worldRect();
  const Rect box = c->worldRect();
  const Vec2 pivot = c->rectTransform() ? c->rectTransform()->pivot : Vec2(0.5f, 0.5f);
  const float viewMin[2] = {view.x, view.y};
  const float viewMax[2] = {view.xMax(), view.yMax()};
  float lo[2] = {box.x + delta.x, box.y + delta.y};
  float hi[2] = {box.xMax() + delta.x, box.yMax() + delta.y};
  Vec2 offset{0, 0};
  for (int a = 0; a < 2; ++a) {
    // Content smaller than the viewport rests at the side its pivot names (a list with its pivot
    // at the top stays at the top).
    const float excess = (viewMax[a] - viewMin[a]) - (hi[a] - lo[a]);
    // Widening the box to the viewport's size lets the edge tests below serve small content too.
    // With 40 units to spare and a pivot of 1, lo drops by 40 and hi stays, which aligns the
    // content's top or right edge.
    if (excess > 0) {
      lo[a] -= excess * pivot[a];
      hi[a] += excess * (1 - pivot[a]);
    }
    if (lo[a] > viewMin[a]) {
      offset[a] = viewMin[a] - lo[a];
    } else if (hi[a] < viewMax[a]) {
      offset[a] = viewMax[a] - hi[a];
    }
  }
  return offset;
}

void ScrollRect::MoveContent(Vec2 delta) {
  Object* c = content.get();
  if (!c || !c->rectTransform()) return;
  if (!horizontal) delta.x = 0;
  if (!vertical) delta.y = 0;
  if (movementType == MovementType::Clamped) {
    const Vec2 fix = ClampOffset(delta);
    delta += Vec2(horizontal ? fix.x : 0.0f, vertical ? fix.y : 0.0f);
  }
  // A step cancelled by the clamp ends here, without an event.
  if (delta.x == 0 && delta.y == 0) return;
  // Canvas units to the content's parent units.
  Vec2 scale{1, 1};
  if (Object* p = c->parent()) scale = Vec2(p->transform().lossyScale());
  // Under a parent scale of 2, 10 canvas units add 5 to anchoredPosition. An axis scaled to zero
  // is left alone, as the division has no result there.
  c->rectTransform()->anchoredPosition +=
      Vec2(scale.x != 0 ? delta.x / scale.x : 0.0f, scale.y != 0 ? delta.y / scale.y : 0.0f);
  onValueChanged.Invoke(normalizedPosition());
}

Vec2 ScrollRect::normalizedPosition() const {
  Object* c = content.get();
  if (!c) return {0, 0};
  const Rect view = viewObject()->worldRect();
  const Rect box = c->worldRect();
  const float viewMin[2] = {view.x, view.y};
  const float viewSize[2] = {view.width, view.height};
  const float boxMin[2] = {box.x, box.y};
  const float boxSize[2] = {box.width, box.height};
  Vec2 out{0, 0};
  for (int a = 0; a < 2; ++a) {
    if (boxSize[a] <= viewSize[a]) {
      out[a] = viewMin[a] > boxMin[a] ? 1.0f : 0.0f;
    } else {
      // Content 300 wide in a viewport 100 wide hides 200; with its left edge 50 before the
      // viewport's, this gives 0.25. The branch above keeps the divisor positive.
      out[a] = (viewMin[a] - boxMin[a]) / (boxSize[a] - viewSize[a]);
    }
  }
  return out;
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
  Object* c = content.get();
  if (!c || !c->rectTransform()) return;
  const Rect view = viewObject()->worldRect();
  const Rect box = c->worldRect();
  Vec2 delta{0, 0};
  const float hiddenX = box.width - view.width;
  const float hiddenY = box.height - view.height;
  delta.x = (view.x - p.x * hiddenX) - box.x;
  delta.y = (view.y - p.y * hiddenY) - box.y;
  const MovementType keep = movementType;
  // Clamping is off for this one move, so a `p` outside 0..1 can place the content past an edge.
  // MoveContent still skips disabled axes.
  movementType = MovementType::Unrestricted;
  MoveContent(delta);
  movementType = keep;
}

void ScrollRect::SetHorizontalNormalizedPosition(float x) {
  SetNormalizedPosition({x, normalizedPosition().y});
}

void ScrollRect::SetVerticalNormalizedPosition(float y) {
  SetNormalizedPosition({normalizedPosition().x, y});
}

void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity_ = {0, 0};
}

void ScrollRect::OnBeginDrag(const PointerEvent&) {
  if (!isActiveAndEnabled()) return;
  dragging_ = true;
  velocity_ = {0, 0};
  dragDelta_ = {0, 0};
}

void ScrollRect::OnDrag(const PointerEvent& e) {
  if (!dragging_) return;
  MoveContent(e.delta);
  // Several drag events can arrive between two updates, so their deltas are summed for the
  // velocity.
  dragDelta_ += e.delta;
}

void ScrollRect::OnEndDrag(const PointerEvent&) {
  dragging_ = false;
  if (!inertia) velocity_ = {0, 0};
}

void ScrollRect::Update() {
  const float dt = gameObject().scene().time.unscaledDeltaTime;
  if (dt <= 0) return;
  if (dragging_) {
    // The release velocity follows the finger, smoothed over a few frames.
    const Vec2 v = dragDelta_ / dt;
    // At a dt of 0.02 the weight is 0.2: 10 units dragged in the frame make v 500, and a velocity
    // of 0 rises to 100.
    velocity_ += (v - velocity_) * std::min(1.0f, dt * 10.0f);
    dragDelta_ = {0, 0};
    return;
  }
  if (!inertia || (velocity_.x == 0 && velocity_.y == 0)) return;
  const Vec2 before = velocity_;
  Object* c = content.get();
  const Vec2 start = c && c->rectTransform() ? c->rectTransform()->anchoredPosition : Vec2(0, 0);
  MoveContent(velocity_ * dt);
  const Vec2 moved =
      c && c->rectTransform() ? c->rectTransform()->anchoredPosition - start : Vec2(0, 0);
  // The power of dt makes the decay independent of the frame rate: two frames of half a second
  // keep as much as one of a second.
  velocity_ = before * std::pow(decelerationRate, dt);
  // Stopped by an edge: that axis stops gliding.
  for (int a = 0; a < 2; ++a) {
    if (std::fabs(moved[a]) < std::fabs(before[a] * dt) * 0.5f) velocity_[a] = 0;
    // Decay alone only approaches zero, so a glide below 1 unit per second is ended here.
    if (std::fabs(velocity_[a]) < 1.0f) velocity_[a] = 0;
  }
}

}  // namespace engine
