// A button's click.
#include "platform/ui/button.h"

namespace engine {

void Button::OnPointerClick(const PointerEvent&) {
  Press();
}

void Button::Press() {
  if (!IsInteractable()) return;
  onClick.Invoke();
}

}  // namespace engine
