// What the UI layer needs to know about a component's type, as bits kept on each component.
#pragma once

#include "platform/ui/handler_probe.h"

namespace engine {

enum UIFlag : unsigned {
  // kHandlesPointerDown/Up/Click occupy the low bits (handler_probe.h).
  kUIGraphic = 1u << 4,
  kUIText = 1u << 5,
  kUIHorizontalGroup = 1u << 6,
  kUIVerticalGroup = 1u << 7,
  kUIGridGroup = 1u << 8,
  kUIFitter = 1u << 9,
  kUILayoutElement = 1u << 10,
  kUIMask = 1u << 11,
  kUIRaycaster = 1u << 12,
  kUIDragHandler = 1u << 13,
  kUISelectable = 1u << 14,
  kUIButton = 1u << 15,
  kUISlider = 1u << 16,
};

inline constexpr unsigned kUILayoutGroupBits = kUIHorizontalGroup | kUIVerticalGroup | kUIGridGroup;
inline constexpr unsigned kUIPointerBits =
    kHandlesPointerDown | kHandlesPointerUp | kHandlesPointerClick;

class Component;

// Computes the UIFlag bits of a component's type; the UI system installs it as the components'
// classifier, so each component is classified once, when it is attached.
unsigned ComputeUIFlags(const Component& c);

}  // namespace engine
