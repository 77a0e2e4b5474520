// Selectable state and the tint it puts on its target graphic.
#include "platform/ui/selectable.h"

namespace engine {

Color Selectable::currentTint() const {
  if (!interactable_) return disabledColor;
  if (pressed()) return pressedColor;
  return normalColor;
}

void Selectable::SetInteractable(bool on) {
  if (interactable_ == on) return;
  interactable_ = on;
  ApplyTint();
}

void Selectable::ApplyTint() {
  // A graphic added to the object after this widget is found at the next change of state.
  if (!targetGraphic) targetGraphic = gameObject().GetComponent<Graphic>();
  if (Graphic* g = targetGraphic.get()) g->stateTint = currentTint();
}

void Selectable::Awake() {
  ApplyTint();
}

void Selectable::OnEnable() {
  ApplyTint();
}

void Selectable::Refresh() {
  ApplyTint();
}

void Selectable::OnDisable() {
  pressed_ = false;
  pointerInside_ = false;
  ApplyTint();
}

void Selectable::OnPointerDown(const PointerEvent&) {
  pressed_ = true;
  pointerInside_ = true;
  ApplyTint();
}

void Selectable::OnPointerUp(const PointerEvent&) {
  pressed_ = false;
  ApplyTint();
}

void Selectable::SetPointerInside(bool inside) {
  if (pointerInside_ == inside) return;
  pointerInside_ = inside;
  ApplyTint();
}

}  // namespace engine
