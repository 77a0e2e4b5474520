// Slider: a value between minValue and maxValue chosen by pressing or dragging along its track
// (the handle's parent rect, else the fill's parent, else the slider's own rect). The fill is
// stretched from the minimum end to the value and the handle placed at it.
#pragma once

#include "platform/ui/pointer_event.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace engine {

enum class SliderDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

class Slider : public Selectable, public DragHandler {
 public:
  Ref<Object> fillRect;    // optional
  Ref<Object> handleRect;  // optional
  SliderDirection direction = SliderDirection::LeftToRight;
  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;  // values are rounded to whole numbers
  UIEvent<float> onValueChanged;

  // The value, kept within the range (and whole when wholeNumbers).
  float value() const { return Constrain(value_); }
  // Sets the value (constrained); notifies onValueChanged when it changed.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;
  void SetNormalizedValue(float n);

  void Awake() override;
  void OnEnable() override;
  void OnPointerDown(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  void Refresh() override;

  TC_COMPONENT(Slider)

 private:
  float Constrain(float v) const;
  void UpdateVisuals();
  void SetFromPointer(Vec2 canvasPoint);

  float value_ = 0.0f;
};

}  // namespace engine
