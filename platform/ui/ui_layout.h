// The layout pass's working state, shared by the UI system (which owns it) and the layout pass
// (platform/ui/ui_layout.cpp, which fills and runs it). Private to the UI layer.
//
// Sizes are worked out per axis, first x then y, as two sweeps over the shown UI objects: a
// bottom-up sweep computes the minimum, preferred and flexible size of every layout group from its
// children; a top-down sweep applies content size fitters and lets each group place its children.
// Heights come after widths so that wrapped text and flexible grids see their final width.

#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/object.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_flags.h"
#include "platform/ui/ui_system.h"

namespace engine {

struct UISystem::LayoutScratch {
  // The settings of a node's group, fitter and layout element, copied from the components once a
  // pass so that the sweeps read them from here rather than from each component again.
  struct GroupCommon {
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
  };
  struct LineSettings : GroupCommon {
    float spacing = 0;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;
    bool reverseArrangement = false;
  };
  struct GridSettings : GroupCommon {
    GridCorner startCorner = GridCorner::UpperLeft;
    GridAxis startAxis = GridAxis::Horizontal;
    Vec2 cellSize{0, 0};
    Vec2 spacing{0, 0};
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 1;
  };
  struct Extra {
    LayoutGroup* group = nullptr;
    ContentSizeFitter* fitter = nullptr;
    LayoutElement* element = nullptr;
    LineSettings line;
    GridSettings grid;
    float elementMin[2] = {-1, -1};
    float elementPref[2] = {-1, -1};
    float elementFlex[2] = {-1, -1};
  };
  struct Node {
    Object* obj = nullptr;
    RectTransform* rt = nullptr;
    int parent = -1;  // -1 for roots and children of non-UI objects
    int kidBegin = 0;
    int kidCount = 0;
    unsigned group = 0;  // kUIHorizontalGroup, kUIVerticalGroup or kUIGridGroup
    int extra = -1;      // index of its Extra when it has a group, fitter or layout element
    FitMode fit[2] = {FitMode::Unconstrained, FitMode::Unconstrained};
    const Text* text = nullptr;
    bool ignore = false;
    // The rect transform's values, read once; written back when a fitter or group changes them.
    float anchorMin[2] = {0, 0};
    float anchorMax[2] = {0, 0};
    float sizeDelta[2] = {0, 0};
    float size[2] = {0, 0};
    float min[2] = {0, 0};
    float pref[2] = {0, 0};
    float flex[2] = {0, 0};
  };
  std::vector<Node> nodes;
  std::vector<Extra> extras;
  std::vector<int> kids;
  std::vector<int> fill;
  std::vector<Selectable*> frameRefresh;  // widgets whose looks follow plain fields
  // The tree's shape the nodes were collected from; while it holds, a pass re-reads only the
  // rect transforms and layout settings of the kept nodes.
  std::uint64_t version = 0;
  bool collected = false;

  void Collect(const UISystem& ui, Object& o, int parent, const float parentSize[2]);
  // Keeps only the nodes the pass reads or writes: groups, fitters, layout elements, the
  // children of groups and every ancestor of those. Others would be sized and then forgotten.
  void Prune();
  void BuildKids();
  // Re-reads the kept nodes' rect transforms (which game code changes freely) and whether layout
  // elements ignore layout; returns whether the latter changed.
  bool Reload();
  void Calc(int axis);
  void Set(int axis);

 private:
  float ParentSize(const Node& n, int axis) const {
    return n.parent >= 0 ? nodes[static_cast<std::size_t>(n.parent)].size[axis]
                         : (axis == 0 ? kCanvasWidth : kCanvasHeight);
  }
  void Values(const Node& n, int axis, float* mn, float* pf, float* fx) const;
  FitMode Fit(const Node& n, int axis) const { return n.fit[axis]; }
  const Extra& X(const Node& n) const { return extras[static_cast<std::size_t>(n.extra)]; }
  // Copies the settings of the node's components; returns whether it ignores layout.
  bool CopySettings(Node& n);
  float CurrentSize(const Node& n, int axis) const;
  void ChildSizes(const Node& child, int axis, bool control, bool expand, float* mn, float* pf,
                  float* fx) const;
  void SetChild(Node& child, int axis, float pos, float size);
  void SetChildKeepSize(Node& child, int axis, float pos);
  float StartOffset(const Node& g, int axis, float requiredWithoutPadding) const;
  const GroupCommon& Common(const Node& g) const {
    const Extra& x = X(g);
    return g.group == kUIGridGroup ? static_cast<const GroupCommon&>(x.grid) : x.line;
  }
  float Alignment(const Node& g, int axis) const {
    const int a = static_cast<int>(Common(g).childAlignment);
    return static_cast<float>(axis == 0 ? a % 3 : a / 3) * 0.5f;
  }
  static float Padding(const GroupCommon& g, int axis) {
    return axis == 0 ? g.padding.horizontal() : g.padding.vertical();
  }
  void CalcLine(Node& g, int axis, bool isVertical);
  void CalcGrid(Node& g, int axis);
  void SetLine(Node& g, int axis, bool isVertical);
  void SetGrid(Node& g, int axis);
};

}  // namespace engine
