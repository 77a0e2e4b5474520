// The UI layer's view of a component type.
#include "platform/ui/ui_flags.h"

#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "platform/ui/graphic_raycaster.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/pointer_event.h"
#include "platform/ui/rect_mask_2d.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace engine {

// Turns a component's dynamic type into a bit mask, so that later passes can test bits instead of
// repeating the casts. The bits add up along the class hierarchy: a Text sets both kUIText and
// kUIGraphic.
unsigned ComputeUIFlags(const Component& c) {
  // The handler bits lie below bit 4, where the UIFlag values start, so the two sets never
  // collide.
  unsigned f = OverriddenPointerHandlers(c);
  const Component* p = &c;
  if (dynamic_cast<const Graphic*>(p)) f |= kUIGraphic;
  if (dynamic_cast<const Text*>(p)) f |= kUIText;
  if (dynamic_cast<const HorizontalLayoutGroup*>(p)) f |= kUIHorizontalGroup;
  if (dynamic_cast<const VerticalLayoutGroup*>(p)) f |= kUIVerticalGroup;
  if (dynamic_cast<const GridLayoutGroup*>(p)) f |= kUIGridGroup;
  if (dynamic_cast<const ContentSizeFitter*>(p)) f |= kUIFitter;
  if (dynamic_cast<const LayoutElement*>(p)) f |= kUILayoutElement;
  // Both mask types share one bit, so the flag alone cannot tell them apart.
  if (dynamic_cast<const RectMask2D*>(p) || dynamic_cast<const Mask*>(p)) f |= kUIMask;
  if (dynamic_cast<const GraphicRaycaster*>(p)) f |= kUIRaycaster;
  if (dynamic_cast<const DragHandler*>(p)) f |= kUIDragHandler;
  if (dynamic_cast<const Selectable*>(p)) f |= kUISelectable;
  if (dynamic_cast<const Button*>(p)) f |= kUIButton;
  if (dynamic_cast<const Slider*>(p)) f |= kUISlider;
  return f;
}

}  // namespace engine
