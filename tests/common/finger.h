// A finger on the screen for tests: it goes down in one frame and comes up in the next through the
// engine's input, so the UI's hit-testing decides what receives the tap, as on a phone.
#pragma once

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/engine.h"
#include "platform/ui/input.h"
#include "platform/ui/ui_system.h"

namespace testing_support {

inline constexpr float FINGER_FRAME = 1.0f / 60.0f;

// Down at canvas point `p` in one frame, up at the same point in the next.
inline void TapAt(engine::Engine& eng, engine::Vec2 p) {
  eng.input().PointerPress(p);
  eng.Frame(FINGER_FRAME);
  eng.input().PointerRelease(p);
  eng.Frame(FINGER_FRAME);
}

// Taps the centre of `o`. One frame first lays the tree out, so the rect is current.
inline void TapCentre(engine::Engine& eng, const engine::Object& o) {
  eng.Frame(FINGER_FRAME);
  TapAt(eng, eng.ui().CanvasRect(o).center());
}

}  // namespace testing_support
