// Graphic: the base of every drawable UI widget (images, text labels, model viewports). It carries
// the colour, whether the widget takes part in hit-testing, and the tint a button or slider puts on
// it while pressed or disabled. The renderer draws graphics in tree order (later siblings on top)
// inside the rect of their object, clipped by the RectMask2D viewports above them.
#pragma once

#include "platform/core/color.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace engine {

inline Color Multiply(Color a, Color b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

class Graphic : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = true;  // found by UISystem::RaycastAll (and so receives taps)

  // Set by the button, slider or text input whose target graphic this is: pressed, disabled or
  // normal tint. Not authored.
  Color stateTint = Color::White();

  // The colour to draw with: colour times the state tint.
  Color drawColor() const { return Multiply(color, stateTint); }

  // Whether a point inside this graphic's rect counts as a hit. `local` is relative to the rect's
  // bottom-left corner, `size` the rect's size. The whole rect by default.
  virtual bool HitTest(Vec2 local, Vec2 size) const {
    (void)local;
    (void)size;
    return true;
  }

  TC_COMPONENT(Graphic)
};

}  // namespace engine
