// The pointer event the UI layer hands to components: where the primary pointer is, where it went
// down, how far it moved this frame, in canvas units. Components that follow a drag (scroll views,
// sliders) also implement DragHandler.
#pragma once

#include "platform/core/math.h"

namespace engine {

class Object;

struct PointerEvent {
  Vec2 position{0, 0};        // canvas units, origin bottom left, y up
  Vec2 pressPosition{0, 0};   // where the pointer went down
  Vec2 delta{0, 0};           // movement since the last frame
  bool dragging = false;      // the pointer has moved past the drag threshold since it went down
  Object* pressed = nullptr;  // the object that received the press (may be null)
};

// Implemented by components that follow a drag that began on them or on a child. The UI system
// finds the first object up from the pressed one that has a drag handler; once the pointer moves
// past the drag threshold that handler takes over and the press no longer counts as a click.
class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void OnBeginDrag(const PointerEvent&) {}
  virtual void OnDrag(const PointerEvent& e) = 0;
  virtual void OnEndDrag(const PointerEvent&) {}
};

}  // namespace engine
