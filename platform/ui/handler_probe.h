// Which pointer handlers a component's class overrides. Pointer delivery bubbles up the tree to
// the first object whose components handle the event, so the UI layer must tell a handler from
// the base class's empty default; the object model records it when the component is added.
#pragma once

#include "platform/core/object.h"

namespace engine {

inline unsigned OverriddenPointerHandlers(const Component& c) {
  return c.pointerHandlers();
}

}  // namespace engine
