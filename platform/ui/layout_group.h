// Layout groups arrange the shown children of their object, in sibling order, each layout pass:
// horizontal and vertical rows (spacing, padding, child alignment, reverse arrangement, optional
// control of the children's size with expansion into free room) and grids of fixed cells. A
// disabled group leaves its children where they are. Children with a LayoutElement that ignores
// layout, and hidden children, are skipped. Laid-out children are anchored to the group's top
// left corner on the axes the group drives.
#pragma once

#include "platform/core/object.h"
#include "platform/ui/text.h"

namespace engine {

struct RectOffset {
  float left = 0;
  float right = 0;
  float top = 0;
  float bottom = 0;
  float horizontal() const { return left + right; }
  float vertical() const { return top + bottom; }
};

class LayoutGroup : public Component {
 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  TC_COMPONENT(LayoutGroup)
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  // Control: the group sets the children's size from their preferred size (LayoutElement, text,
  // nested group); otherwise children keep their own size.
  bool childControlWidth = false;
  bool childControlHeight = false;
  // Expand: children share the free room (controlled size), or are spread over it.
  bool childForceExpandWidth = false;
  bool childForceExpandHeight = false;
  bool reverseArrangement = false;  // last child first

  TC_COMPONENT(HorizontalOrVerticalLayoutGroup)
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
 public:
  TC_COMPONENT(HorizontalLayoutGroup)
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
 public:
  TC_COMPONENT(VerticalLayoutGroup)
};

enum class GridCorner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
enum class GridAxis { Horizontal = 0, Vertical = 1 };
enum class GridConstraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

class GridLayoutGroup final : public LayoutGroup {
 public:
  GridCorner startCorner = GridCorner::UpperLeft;
  GridAxis startAxis = GridAxis::Horizontal;  // fill rows first
  Vec2 cellSize{100, 100};
  Vec2 spacing{0, 0};
  GridConstraint constraint = GridConstraint::Flexible;
  int constraintCount = 2;

  TC_COMPONENT(GridLayoutGroup)
};

// Overrides what a layout group reads from a child. Negative values are unset.
class LayoutElement final : public Component {
 public:
  bool ignoreLayout = false;
  float minWidth = -1;
  float minHeight = -1;
  float preferredWidth = -1;
  float preferredHeight = -1;
  float flexibleWidth = -1;
  float flexibleHeight = -1;

  TC_COMPONENT(LayoutElement)
};

enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

// Sizes its object to the preferred size of its content: the layout group on the same object, or
// the text label on it. A scroll list's content grows with its children this way.
class ContentSizeFitter final : public Component {
 public:
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  TC_COMPONENT(ContentSizeFitter)
};

}  // namespace engine
