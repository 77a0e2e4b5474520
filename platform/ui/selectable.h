// Selectable: what buttons, sliders and text inputs share: whether the player can use them, and
// the colour tint they put on their target graphic (normal, pressed while the pointer is held on
// them, disabled). The tint follows every change of state at once: SetInteractable, the pointer,
// showing and hiding. Colours changed while the widget is shown take effect with Refresh().
#pragma once

#include "platform/core/object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer_event.h"

namespace engine {

class Selectable : public Component {
 public:
  Ref<Graphic> targetGraphic;  // the graphic on the same object when not set
  Color normalColor = Color::White();
  Color pressedColor = Color{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabledColor = Color{0.78f, 0.78f, 0.78f, 0.5f};

  bool interactable() const { return interactable_; }
  void SetInteractable(bool on);

  // Held on: the pointer went down on this widget and is still down and over it.
  bool pressed() const { return pressed_ && pointerInside_; }
  // Interactable and its object shown.
  bool IsInteractable() const { return interactable_ && isActiveAndEnabled(); }
  // The tint for the current state.
  Color currentTint() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnPointerDown(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e) override;

  // Called by the UI system while the pointer is held: whether it is over this widget.
  void SetPointerInside(bool inside);
  // Puts the current tint on the target graphic again (after a colour field changed). The UI
  // system's layout pass calls it each frame for widgets whose looks follow plain fields (a
  // slider's fill and handle follow its range).
  virtual void Refresh();

  TC_COMPONENT(Selectable)

 protected:
  void ApplyTint();

 private:
  bool interactable_ = true;
  bool pressed_ = false;
  bool pointerInside_ = false;
};

}  // namespace engine
