// Button: fires onClick when the pointer goes down and comes up on it (and did not turn into a
// drag), while it is interactable. Shows the pressed tint while held on.
#pragma once

#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace engine {

class Button : public Selectable {
 public:
  UIEvent<> onClick;

  void OnPointerClick(const PointerEvent& e) override;
  // Fires onClick as a tap would, if interactable (the automation driver and tests use it).
  void Press();

  TC_COMPONENT(Button)
};

}  // namespace engine
