// Slider value, pointer mapping and the fill and handle placement.
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Slider::Constrain(float v) const {
  // std::clamp needs its bounds in order, and minValue may lie above maxValue.
  const float lo = std::min(minValue, maxValue);
  const float hi = std::max(minValue, maxValue);
  // NaN would pass through std::clamp, so it is replaced first. Infinities take the same path:
  // even positive infinity becomes the lower bound.
  if (!std::isfinite(v)) v = lo;
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  return v;
}

void Slider::SetValue(float v) {
  // The old value is read through Constrain, so a range that shrank meanwhile does not count as a
  // change: with 8 stored and maxValue now 5, setting 9 compares 5 with 5 and stays silent.
  const float before = value();
  value_ = Constrain(v);
  UpdateVisuals();
  if (value_ != before) onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float v) {
  value_ = Constrain(v);
  UpdateVisuals();
}

float Slider::normalizedValue() const {
  // An empty range would divide by zero. A reversed one works: from 10 to 0, a value of 7 gives -3
  // / -10 = 0.3.
  if (std::fabs(maxValue - minValue) < 1e-6f) return 0.0f;
  return std::clamp((value() - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float n) {
  SetValue(minValue + (maxValue - minValue) * n);
}

void Slider::Awake() {
  Selectable::Awake();
  value_ = Constrain(value_);
  UpdateVisuals();
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  UpdateVisuals();
}

// The range is a pair of plain fields; the visuals follow them on every layout pass.
void Slider::Refresh() {
  Selectable::Refresh();
  UpdateVisuals();
}

void Slider::OnPointerDown(const PointerEvent& e) {
  Selectable::OnPointerDown(e);
  // The base call has already recorded the press, so the pressed state is tracked even when the
  // value may not change.
  if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(const PointerEvent& e) {
  if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::SetFromPointer(Vec2 p) {
  Object* track = &gameObject();
  if (Object* h = handleRect.get(); h && h->parent()) {
    track = h->parent();
  } else if (Object* f = fillRect.get(); f && f->parent()) {
    track = f->parent();
  }
  const Rect r = track->worldRect();
  float t = 0;
  switch (direction) {
    case SliderDirection::LeftToRight:
      t = r.width > 0 ? (p.x - r.x) / r.width : 0;
      break;
    case SliderDirection::RightToLeft:
      // On a track from 100 to 300, a pointer at 250 gives 50 / 200 = 0.25.
      t = r.width > 0 ? (r.xMax() - p.x) / r.width : 0;
      break;
    case SliderDirection::BottomToTop:
      t = r.height > 0 ? (p.y - r.y) / r.height : 0;
      break;
    case SliderDirection::TopToBottom:
      t = r.height > 0 ? (r.yMax() - p.y) / r.height : 0;
      break;
  }
  SetNormalizedValue(std::clamp(t, 0.0f, 1.0f));
}

void Slider::UpdateVisuals() {
  const float n = normalizedValue();
  const int axis =
      direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0
                                                                                             : 1;
  const bool reversed =
      direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
  if (Object* f = fillRect.get(); f && f->rectTransform()) {
    RectTransform& rt = *f->rectTransform();
    // Only the anchors on the sliding axis are written. At n = 0.3 a reversed fill spans 0.7..1
    // and the handle sits at 0.7.
    rt.anchorMin[axis] = reversed ? 1 - n : 0;
    rt.anchorMax[axis] = reversed ? 1 : n;
  }
  if (Object* h = handleRect.get(); h && h->rectTransform()) {
    RectTransform& rt = *h->rectTransform();
    rt.anchorMin[axis] = rt.anchorMax[axis] = reversed ? 1 - n : n;
  }
}

}  // namespace engine
