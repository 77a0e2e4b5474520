// Selectable state and the tint it puts on its target graphic.
#include "platform/ui/selectable.h"

namespace engine {

Color Selectable::currentTint() const {
  if (!interactable) return disabledColor;
  if (pressed()) return pressedColor;
  return normalColor;
}

void Selectable::ApplyTint() {
  if (Graphic* g = targetGraphic.get()) g->stateTint = currentTint();
}

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = gameObject().GetComponent<Graphic>();
  ApplyTint();
}

void Selectable::OnEnable() {
  ApplyTint();
}

void Selectable::Refresh() {
  if (!targetGraphic && !lookedForGraphic_) {
    lookedForGraphic_ = true;
    targetGraphic = gameObject().GetComponent<Graphic>();
  }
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
