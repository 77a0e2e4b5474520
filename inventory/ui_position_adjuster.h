// UIPositionAdjuster: places a tile's action menu where it has room. A tile in the lower half of
// the screen gets its buttons packed from the top, raised a little; a tile in the upper half gets
// them packed from the bottom in reverse order.
#pragma once

#include "platform/core/object.h"
#include "platform/ui/layout_group.h"

namespace Inventory {

class UIPositionAdjuster : public engine::Component {
 public:
  engine::Ref<engine::Object> rectTransform;                     // the menu's rectangle
  engine::Ref<engine::VerticalLayoutGroup> verticalLayoutGroup;  // arranges its buttons

  // Arranges the menu for where its object stands on the screen now. The argument does not
  // change the result.
  void SetInspected(bool inspected);

  // The vertical screen coordinate of the menu's position. The UI is drawn straight onto the
  // screen, whose coordinates are the canvas units, so this is the position's canvas y.
  float ScreenY() const;

  TC_COMPONENT(UIPositionAdjuster)
};

}  // namespace Inventory
