// Selectable: what buttons, sliders and text inputs share: whether the player can use them, and
// the colour tint they put on their target graphic (normal, pressed while the pointer is held on
// them, disabled). The tint follows pointer changes at once and field changes by the next layout
// pass (late in the frame, before drawing).
#pragma once

#include "platform/core/object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer_event.h"

namespace engine {

class Selectable : public Component {
 public:
  bool interactable = true;
  Ref<Graphic> targetGraphic;  // the graphic on the same object when not set
  Color normalColor = Color::White();
  Color pressedColor = Color{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabledColor = Color{0.78f, 0.78f, 0.78f, 0.5f};

  // Held on: the pointer went down on this widget and is still down and over it.
  bool pressed() const { return pressed_ && pointerInside_; }
  // Interactable and its object shown.
  bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
  // The tint for the current state.
  Color currentTint() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnPointerDown(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e) override;

  // Called by the UI system while the pointer is held: whether it is over this widget.
  void SetPointerInside(bool inside);
  // Called by the UI system's layout pass each frame: `interactable` and the other fields are
  // plain, so the tint (and a slider's fill and handle) catch up with them here.
  virtual void Refresh();

  TC_COMPONENT(Selectable)

 protected:
  void ApplyTint();

 private:
  bool pressed_ = false;
  bool pointerInside_ = false;
  bool lookedForGraphic_ = false;  // the graphic added after this widget is found once, later
};

}  // namespace engine
