// The layout pass: content size fitters and layout groups over the shown UI objects, top-down,
// with the pooled lists bound first to what their scroll shows.
#include "platform/ui/ui_layout.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/core/scene.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/pooled_list.h"
#include "platform/ui/ui_system.h"

namespace engine {

// Sizes and places the shown UI objects, working on a flat array of nodes in which parents come
// before their children. UpdateLayout refreshes the pooled lists, then either collects the tree
// anew or, when its structure is unchanged, rereads the rects and settings. For each axis, Calc
// runs backwards so that groups total up their children, and Set runs forwards so that parents
// hand out final sizes and write them to the RectTransforms. Width is finished before height
// begins, because wrapped text and flexible grids need their final width to know their height.
void UISystem::LayoutScratch::Collect(const UISystem& ui, Object& o, int parent,
                                      const float parentSize[2]) {
  if (!o.activeSelf() || o.destroying()) return;
  RectTransform* rt = o.rectTransform();
  const int index = static_cast<int>(nodes.size());
  if (rt) {
    Node n;
    n.obj = &o;
    n.rt = rt;
    n.parent = parent;
    Extra x;
    for (const auto& c : o.components()) {
      // The enabled state is read only here; Reload does not look at it again.
      if (!c->enabled()) continue;
      const unsigned f = ui.FlagsOf(*c);
      if (f & kUISlider) frameRefresh.push_back(static_cast<Selectable*>(c.get()));
      // Of several groups on one object only the first enabled one counts; the fitter, element and
      // text below follow the same rule.
      if ((f & kUILayoutGroupBits) && !x.group) {
        n.group = f & kUILayoutGroupBits;
        x.group = static_cast<LayoutGroup*>(c.get());
      }
      if ((f & kUIFitter) && !x.fitter) x.fitter = static_cast<ContentSizeFitter*>(c.get());
      if ((f & kUILayoutElement) && !x.element) x.element = static_cast<LayoutElement*>(c.get());
      if ((f & kUIText) && !n.text) n.text = static_cast<const Text*>(c.get());
    }
    if (x.group || x.fitter || x.element) {
      n.extra = static_cast<int>(extras.size());
      extras.push_back(x);
      // Must follow the push_back, since CopySettings finds the record through n.extra.
      n.ignore = CopySettings(n);
    }
    for (int a = 0; a < 2; ++a) {
      n.anchorMin[a] = rt->anchorMin[a];
      n.anchorMax[a] = rt->anchorMax[a];
      n.sizeDelta[a] = rt->sizeDelta[a];
      // The anchors take a share of the parent and sizeDelta is added to it: a parent of 400,
      // anchors 0.25 and 0.75 and a delta of -20 give 180.
      n.size[a] = parentSize[a] * (n.anchorMax[a] - n.anchorMin[a]) + n.sizeDelta[a];
    }
    nodes.push_back(n);
  }
  // Children of a non-UI object are placed in the canvas, as the core does.
  static constexpr float kCanvas[2] = {kCanvasWidth, kCanvasHeight};
  const float* childParentSize = rt ? nodes[static_cast<std::size_t>(index)].size : kCanvas;
  const int childParent = rt ? index : -1;
  // The node vector may grow while children are collected; copy the size first.
  const float ps[2] = {childParentSize[0], childParentSize[1]};
  const int count = o.childCount();
  // The walk is bound by memory latency (every object and component is its own allocation):
  // start loading the children and their components before visiting them one by one.
  for (int i = 0; i < count; ++i) __builtin_prefetch(o.GetChild(i));
  for (int i = 0; i < count; ++i) {
    for (const auto& c : o.GetChild(i)->components()) __builtin_prefetch(c.get());
  }
  for (int i = 0; i < count; ++i) Collect(ui, *o.GetChild(i), childParent, ps);
}

// Gives the minimum, preferred and flexible size a node asks for. A group answers with the totals
// Calc stored, so its children must have been calculated first; otherwise a text is measured, and
// a LayoutElement may override either.
void UISystem::LayoutScratch::Values(const Node& n, int axis, float* mn, float* pf,
                                     float* fx) const {
  float m = 0;
  float p = 0;
  float f = 0;
  if (n.group) {
    m = n.min[axis];
    p = n.pref[axis];
    f = n.flex[axis];
  } else if (n.text) {
    if (axis == 0) {
      p = n.text->PreferredSize(0).x;
    } else {
      const bool wraps = n.text->horizontalOverflow == HorizontalWrapMode::Wrap;
      // Uses the width settled by the first axis pass. It is kept at 1 or more because
      // PreferredSize takes zero or less to mean unwrapped.
      p = n.text->PreferredSize(wraps ? std::max(1.0f, n.size[0]) : 0.0f).y;
    }
  }
  if (n.extra >= 0 && X(n).element) {
    const Extra& x = X(n);
    const float em = x.elementMin[axis];
    const float ep = x.elementPref[axis];
    const float ef = x.elementFlex[axis];
    // A negative element value means "not set" and leaves the figure alone, while zero does
    // override it.
    if (em >= 0) m = em;
    if (ep >= 0) p = ep;
    if (ef >= 0) f = ef;
  }
  *mn = m;
  *pf = std::max(m, p);
  *fx = f;
}

// The size a node has when its group does not control it. The fitter is asked first because Set
// reaches a child after its parent, so the child's sizeDelta may not hold the fitted size yet.
float UISystem::LayoutScratch::CurrentSize(const Node& n, int axis) const {
  const FitMode fit = Fit(n, axis);
  if (fit != FitMode::Unconstrained) {
    float m = 0;
    float p = 0;
    float f = 0;
    Values(n, axis, &m, &p, &f);
    return fit == FitMode::MinSize ? m : p;
  }
  return ParentSize(n, axis) * (n.anchorMax[axis] - n.anchorMin[axis]) + n.sizeDelta[axis];
}

// An uncontrolled child reports its current size as both minimum and preferred. Force expand still
// gives it a flex of at least 1, so its slot can grow while the child itself keeps its size.
void UISystem::LayoutScratch::ChildSizes(const Node& child, int axis, bool control, bool expand,
                                         float* mn, float* pf, float* fx) const {
  if (control) {
    Values(child, axis, mn, pf, fx);
  } else {
    *mn = CurrentSize(child, axis);
    *pf = *mn;
    *fx = 0;
  }
  if (expand) *fx = std::max(*fx, 1.0f);
}

// Anchors the child to the group's left (x) or top (y) edge and places it `pos` from that edge.
void UISystem::LayoutScratch::SetChild(Node& child, int axis, float pos, float size) {
  RectTransform& rt = *child.rt;
  const float edge = axis == 0 ? 0.0f : 1.0f;
  // Written to the node as well as the RectTransform: with equal anchors the stretch is zero, so
  // Set later arrives at exactly this size for the child.
  rt.anchorMin[axis] = rt.anchorMax[axis] = child.anchorMin[axis] = child.anchorMax[axis] = edge;
  rt.sizeDelta[axis] = child.sizeDelta[axis] = size;
  // Converts an edge distance to a pivot position, with y growing upwards: pos 10, size 100 and
  // pivot 0.5 give 60 on x and -60 on y.
  rt.anchoredPosition[axis] = axis == 0 ? pos + size * rt.pivot.x : -pos - size * (1 - rt.pivot.y);
  child.size[axis] = size;
}

void UISystem::LayoutScratch::SetChildKeepSize(Node& child, int axis, float pos) {
  SetChild(child, axis, pos, CurrentSize(child, axis));
}

// Finds where the content begins, measured from the left or top edge. With size 300, content 180,
// a total padding of 20 (10 of it leading) and alignment 0.5, the surplus is 100 and the start is
// 10 + 50 = 60.
float UISystem::LayoutScratch::StartOffset(const Node& g, int axis,
                                           float requiredWithoutPadding) const {
  const GroupCommon& lg = Common(g);
  const float required = requiredWithoutPadding + Padding(lg, axis);
  const float surplus = g.size[axis] - required;
  return (axis == 0 ? lg.padding.left : lg.padding.top) + surplus * Alignment(g, axis);
}

void UISystem::LayoutScratch::CalcLine(Node& g, int axis, bool isVertical) {
  const LineSettings& lg = X(g).line;
  const float padding = Padding(lg, axis);
  const bool control = axis == 0 ? lg.childControlWidth : lg.childControlHeight;
  const bool expand = axis == 0 ? lg.childForceExpandWidth : lg.childForceExpandHeight;
  // True when this axis is not the one the children are lined up on, such as the width of a
  // vertical group.
  const bool across = isVertical != (axis == 1);
  float totalMin = padding;
  float totalPref = padding;
  float totalFlex = 0;
  for (int k = 0; k < g.kidCount; ++k) {
    const Node& c = nodes[static_cast<std::size_t>(kids[static_cast<std::size_t>(g.kidBegin + k)])];
    float m = 0;
    float p = 0;
    float f = 0;
    ChildSizes(c, axis, control, expand, &m, &p, &f);
    // Across the line the largest child decides; along it the sizes and gaps add up.
    if (across) {
      totalMin = std::max(m + padding, totalMin);
      totalPref = std::max(p + padding, totalPref);
      totalFlex = std::max(f, totalFlex);
    } else {
      totalMin += m + lg.spacing;
      totalPref += p + lg.spacing;
      totalFlex += f;
    }
  }
  // The loop added one gap per child, but n children have n - 1 gaps. Three children of 50 with
  // spacing 10 and padding 20 come to 20 + 180 - 10 = 190.
  if (!across && g.kidCount > 0) {
    totalMin -= lg.spacing;
    totalPref -= lg.spacing;
  }
  g.min[axis] = totalMin;
  g.pref[axis] = std::max(totalMin, totalPref);
  g.flex[axis] = totalFlex;
}

// Hands the group's final size on this axis out to its children. It relies on the totals CalcLine
// left in the node and on g.size, which Set fills in just before the call.
void UISystem::LayoutScratch::SetLine(Node& g, int axis, bool isVertical) {
  const LineSettings& lg = X(g).line;
  const float size = g.size[axis];
  const bool control = axis == 0 ? lg.childControlWidth : lg.childControlHeight;
  const bool expand = axis == 0 ? lg.childForceExpandWidth : lg.childForceExpandHeight;
  const float alignment = Alignment(g, axis);
  const bool across = isVertical != (axis == 1);
  const float inner = size - Padding(lg, axis);
  if (across) {
    for (int k = 0; k < g.kidCount; ++k) {
      Node& c = nodes[static_cast<std::size_t>(kids[static_cast<std::size_t>(g.kidBegin + k)])];
      float m = 0;
      float p = 0;
      float f = 0;
      ChildSizes(c, axis, control, expand, &m, &p, &f);
      float required = inner;
      // A flexible child may fill the inner space, while others stop at their preferred size. With
      // 200 inside, a minimum of 50 and a preferred size of 120, the slot is 120, or 200 with
      // flex.
      const float hi = f > 0 ? size : p;
      if (required < m) {
        required = m;
      } else if (required > hi) {
        required = hi;
      }
      const float start = StartOffset(g, axis, required);
      if (control) {
        SetChild(c, axis, start, required);
      } else {
        const float current = CurrentSize(c, axis);
        // The child keeps its own size and is aligned within the slot.
        SetChild(c, axis, start + (required - current) * alignment, current);
      }
    }
    return;
  }
  float pos = axis == 0 ? lg.padding.left : lg.padding.top;
  float flexMultiplier = 0;
  // Space beyond the preferred total either shifts the whole block by the alignment, when nothing
  // is flexible, or is shared by flex weight: a size of 400, a preferred total of 300 and a total
  // flex of 2 add 50 per unit of flex.
  const float surplus = size - g.pref[axis];
  if (surplus > 0) {
    if (g.flex[axis] == 0) {
      // The preferred total includes the padding, which StartOffset adds again, so it is taken off
      // first.
      pos = StartOffset(g, axis, g.pref[axis] - Padding(lg, axis));
    } else if (g.flex[axis] > 0) {
      flexMultiplier = surplus / g.flex[axis];
    }
  }
  float minMaxLerp = 0;
  // Between the minimum and preferred totals every child moves by the same fraction: totals of 100
  // and 200 in a size of 150 give 0.5, so a child of 20 to 60 gets 40. Below the minimum total
  // children stay at their minimum and overflow. The test avoids dividing by zero.
  if (g.min[axis] != g.pref[axis]) {
    minMaxLerp = std::clamp((size - g.min[axis]) / (g.pref[axis] - g.min[axis]), 0.0f, 1.0f);
  }
  for (int k = 0; k < g.kidCount; ++k) {
    // Reversing changes only the order of placement; the kids array stays in sibling order.
    const int slot = lg.reverseArrangement ? g.kidCount - 1 - k : k;
    Node& c = nodes[static_cast<std::size_t>(kids[static_cast<std::size_t>(g.kidBegin + slot)])];
    float m = 0;
    float p = 0;
    float f = 0;
    ChildSizes(c, axis, control, expand, &m, &p, &f);
    const float childSize = m + (p - m) * minMaxLerp + f * flexMultiplier;
    if (control) {
      SetChild(c, axis, pos, childSize);
    } else {
      const float current = CurrentSize(c, axis);
      SetChild(c, axis, pos + (childSize - current) * alignment, current);
    }
    // Advances by the slot, not by the child's own size, so an uncontrolled child cannot shift the
    // ones after it.
    pos += childSize + lg.spacing;
  }
}

namespace {

// Division rounded up: 7 children at 3 per line need 3 lines.
int CeilCount(int n, int per) {
  return per <= 0 ? 0 : (n + per - 1) / per;
}

}  // namespace

// Works out a grid's size from its cell size and child count alone; the children's own wishes play
// no part.
void UISystem::LayoutScratch::CalcGrid(Node& g, int axis) {
  const GridSettings& lg = X(g).grid;
  const int n = g.kidCount;
  const int cc = std::max(1, lg.constraintCount);
  if (axis == 0) {
    int minCols = 1;
    int prefCols = 1;
    if (lg.constraint == GridConstraint::FixedColumnCount) {
      minCols = prefCols = cc;
    } else if (lg.constraint == GridConstraint::FixedRowCount) {
      minCols = prefCols = CeilCount(n, cc);
    } else {
      minCols = 1;
      // Aims for a roughly square grid: 10 children prefer 4 columns.
      prefCols = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    }
    auto width = [&](int cols) {
      if (cols <= 0) return lg.padding.horizontal();
      // The last column has no gap after it: 3 cells of 100 with spacing 10 and horizontal padding
      // 20 take 20 + 330 - 10 = 340.
      return lg.padding.horizontal() + (lg.cellSize.x + lg.spacing.x) * static_cast<float>(cols) -
             lg.spacing.x;
    };
    g.min[0] = width(minCols);
    g.pref[0] = std::max(g.min[0], width(prefCols));
    g.flex[0] = 0;
    return;
  }
  int rows = 0;
  if (lg.constraint == GridConstraint::FixedColumnCount) {
    rows = CeilCount(n, cc);
  } else if (lg.constraint == GridConstraint::FixedRowCount) {
    // The fixed number of rows is reserved even when there are fewer children.
    rows = cc;
  } else {
    const float step = lg.cellSize.x + lg.spacing.x;
    int cols = INT_MAX;
    if (step > 0) {
      // Counts the columns that fit the width set by the first axis pass. One spacing is added
      // back for the missing last gap, so 340 wide gives (340 - 20 + 10) / 110 = 3; the 0.001
      // keeps rounding from losing a column that just fits.
      cols = std::max(
          1, static_cast<int>(
                 std::floor((g.size[0] - lg.padding.horizontal() + lg.spacing.x + 0.001f) / step)));
    }
    rows = CeilCount(n, cols);
  }
  const float h = rows <= 0 ? lg.padding.vertical()
                            : lg.padding.vertical() +
                                  (lg.cellSize.y + lg.spacing.y) * static_cast<float>(rows) -
                                  lg.spacing.y;
  g.min[1] = g.pref[1] = h;
  g.flex[1] = 0;
}

void UISystem::LayoutScratch::SetGrid(Node& g, int axis) {
  const GridSettings& lg = X(g).grid;
  const int n = g.kidCount;
  if (axis == 0) {
    // Widths now, so the cells' contents lay out at the cell width; places follow with the heights.
    for (int k = 0; k < n; ++k) {
      Node& c = nodes[static_cast<std::size_t>(kids[static_cast<std::size_t>(g.kidBegin + k)])];
      SetChild(c, 0, 0, lg.cellSize.x);
    }
    return;
  }
  const int cc = std::max(1, lg.constraintCount);
  long long cellsX = 1;
  long long cellsY = 1;
  if (lg.constraint == GridConstraint::FixedColumnCount) {
    cellsX = cc;
    // While the children fit in a single row, cellsY stays 1.
    if (n > cellsX) cellsY = CeilCount(n, cc);
  } else if (lg.constraint == GridConstraint::FixedRowCount) {
    cellsY = cc;
    if (n > cellsY) cellsX = CeilCount(n, cc);
  } else {
    const float stepX = lg.cellSize.x + lg.spacing.x;
    const float stepY = lg.cellSize.y + lg.spacing.y;
    cellsX =
        stepX <= 0
            ? INT_MAX
            : std::max(1LL,
                       static_cast<long long>(std::floor(
                           (g.size[0] - lg.padding.horizontal() + lg.spacing.x + 0.001f) / stepX)));
    cellsY =
        stepY <= 0
            ? INT_MAX
            : std::max(1LL,
                       static_cast<long long>(std::floor(
                           (g.size[1] - lg.padding.vertical() + lg.spacing.y + 0.001f) / stepY)));
  }
  // An odd corner value mirrors the columns, and a value of 2 or 3 mirrors the rows.
  const int cornerX = static_cast<int>(lg.startCorner) % 2;
  const int cornerY = static_cast<int>(lg.startCorner) / 2;
  // At least 1, so that the clamps below keep a valid range when the grid is empty.
  const long long count = std::max(1, n);
  long long perMain = 1;
  long long actualX = 1;
  long long actualY = 1;
  if (lg.startAxis == GridAxis::Horizontal) {
    perMain = cellsX;
    // Only cells in use count towards the block that gets aligned. With room for 5 columns and 3
    // children, actualX is 3 and actualY is 1, so the alignment moves a block 3 cells wide.
    actualX = std::clamp(cellsX, 1LL, count);
    actualY = std::clamp(cellsY, 1LL, std::max(1LL, (count + perMain - 1) / perMain));
  } else {
    perMain = cellsY;
    actualY = std::clamp(cellsY, 1LL, count);
    actualX = std::clamp(cellsX, 1LL, std::max(1LL, (count + perMain - 1) / perMain));
  }
  const float requiredX =
      static_cast<float>(actualX) * lg.cellSize.x + static_cast<float>(actualX - 1) * lg.spacing.x;
  const float requiredY =
      static_cast<float>(actualY) * lg.cellSize.y + static_cast<float>(actualY - 1) * lg.spacing.y;
  const float startX = StartOffset(g, 0, requiredX);
  const float startY = StartOffset(g, 1, requiredY);
  for (int k = 0; k < n; ++k) {
    Node& c = nodes[static_cast<std::size_t>(kids[static_cast<std::size_t>(g.kidBegin + k)])];
    long long px = 0;
    long long py = 0;
    if (lg.startAxis == GridAxis::Horizontal) {
      // The main axis fills first: with 3 per row, child 5 goes to column 2, row 1.
      px = k % perMain;
      py = k / perMain;
    } else {
      py = k % perMain;
      px = k / perMain;
    }
    // Mirrors within the used columns: with 3 of them, column 0 becomes 2.
    if (cornerX == 1) px = actualX - 1 - px;
    if (cornerY == 1) py = actualY - 1 - py;
    // The x position is written during the height pass, after widths are final; the width is the
    // one already set, so nothing laid out from it changes.
    SetChild(c, 0, startX + (lg.cellSize.x + lg.spacing.x) * static_cast<float>(px), lg.cellSize.x);
    SetChild(c, 1, startY + (lg.cellSize.y + lg.spacing.y) * static_cast<float>(py), lg.cellSize.y);
  }
}

void UISystem::LayoutScratch::Calc(int axis) {
  // Going backwards visits children before their parent, so a nested group's totals are ready when
  // the outer group reads them.
  for (std::size_t i = nodes.size(); i-- > 0;) {
    Node& n = nodes[i];
    if (n.group == kUIGridGroup) {
      CalcGrid(n, axis);
    } else if (n.group) {
      CalcLine(n, axis, n.group == kUIVerticalGroup);
    }
  }
}

void UISystem::LayoutScratch::Set(int axis) {
  // Going forwards means the parent has its final size, and a parent group has already placed this
  // node, before its own size is worked out.
  for (Node& n : nodes) {
    const FitMode fit = Fit(n, axis);
    const float parentSize = ParentSize(n, axis);
    const float stretch = n.anchorMax[axis] - n.anchorMin[axis];
    if (fit != FitMode::Unconstrained) {
      float m = 0;
      float p = 0;
      float f = 0;
      Values(n, axis, &m, &p, &f);
      // Chosen so that stretch plus delta gives the wanted size: to be 120 in a parent of 400 with
      // a stretch of 0.5, the delta is -80.
      n.sizeDelta[axis] = n.rt->sizeDelta[axis] =
          (fit == FitMode::MinSize ? m : p) - parentSize * stretch;
    }
    n.size[axis] = parentSize * stretch + n.sizeDelta[axis];
    if (n.group == kUIGridGroup) {
      SetGrid(n, axis);
    } else if (n.group) {
      SetLine(n, axis, n.group == kUIVerticalGroup);
    }
  }
}

// Drops nodes the passes have no use for. Groups, nodes with extras and children of groups stay,
// and so do their ancestors, whose sizes feed into theirs. No node with extras is dropped, so the
// indices into extras remain valid.
void UISystem::LayoutScratch::Prune() {
  const std::size_t n = nodes.size();
  std::vector<char> keep(n, 0);
  for (std::size_t i = n; i-- > 0;) {
    const Node& node = nodes[i];
    const bool parentIsGroup =
        node.parent >= 0 && nodes[static_cast<std::size_t>(node.parent)].group != 0;
    if (node.group || node.extra >= 0 || parentIsGroup) keep[i] = 1;
    // Children come after their parent, so a kept child marks its parent before it is visited.
    if (keep[i] && node.parent >= 0) keep[static_cast<std::size_t>(node.parent)] = 1;
  }
  std::vector<int> index(n, -1);
  std::size_t kept = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (!keep[i]) continue;
    Node node = nodes[i];
    // A kept node's parent is kept too and comes earlier, so its new index is already known.
    if (node.parent >= 0) node.parent = index[static_cast<std::size_t>(node.parent)];
    index[i] = static_cast<int>(kept);
    // Compacting in place is fine because kept never runs ahead of i.
    nodes[kept++] = node;
  }
  nodes.resize(kept);
}

// Copies the components' settings into the scratch records the passes read, and returns whether
// the node is to be left out of its group. Reload calls it again, so changed settings take effect
// without a new collection.
bool UISystem::LayoutScratch::CopySettings(Node& n) {
  Extra& x = extras[static_cast<std::size_t>(n.extra)];
  if (n.group == kUIGridGroup) {
    const auto& g = *static_cast<const GridLayoutGroup*>(x.group);
    GridSettings& to = x.grid;
    to.padding = g.padding;
    to.childAlignment = g.childAlignment;
    to.startCorner = g.startCorner;
    to.startAxis = g.startAxis;
    to.cellSize = g.cellSize;
    to.spacing = g.spacing;
    to.constraint = g.constraint;
    to.constraintCount = g.constraintCount;
  } else if (n.group) {
    const auto& g = *static_cast<const HorizontalOrVerticalLayoutGroup*>(x.group);
    LineSettings& to = x.line;
    to.padding = g.padding;
    to.childAlignment = g.childAlignment;
    to.spacing = g.spacing;
    to.childControlWidth = g.childControlWidth;
    to.childControlHeight = g.childControlHeight;
    to.childForceExpandWidth = g.childForceExpandWidth;
    to.childForceExpandHeight = g.childForceExpandHeight;
    to.reverseArrangement = g.reverseArrangement;
  }
  if (const ContentSizeFitter* f = x.fitter) {
    n.fit[0] = f->horizontalFit;
    n.fit[1] = f->verticalFit;
  }
  const LayoutElement* e = x.element;
  if (!e) return false;
  x.elementMin[0] = e->minWidth;
  x.elementMin[1] = e->minHeight;
  x.elementPref[0] = e->preferredWidth;
  x.elementPref[1] = e->preferredHeight;
  x.elementFlex[0] = e->flexibleWidth;
  x.elementFlex[1] = e->flexibleHeight;
  return e->ignoreLayout;
}

void UISystem::LayoutScratch::BuildKids() {
  // The laid-out children of each group, in sibling order, as ranges of one index array.
  const std::size_t n = nodes.size();
  // Counts are cleared because Reload can lead to a rebuild on the same nodes.
  for (auto& node : nodes) node.kidCount = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const auto& node = nodes[i];
    if (node.parent >= 0 && !node.ignore && nodes[static_cast<std::size_t>(node.parent)].group) {
      ++nodes[static_cast<std::size_t>(node.parent)].kidCount;
    }
  }
  int total = 0;
  for (auto& node : nodes) {
    // Turns the counts into start positions: groups with 2 and 3 children begin at 0 and 2.
    node.kidBegin = total;
    total += node.kidCount;
  }
  kids.resize(static_cast<std::size_t>(total));
  fill.assign(n, 0);
  for (std::size_t i = 0; i < n; ++i) {
    const auto& node = nodes[i];
    if (node.parent < 0 || node.ignore) continue;
    auto& parent = nodes[static_cast<std::size_t>(node.parent)];
    if (!parent.group) continue;
    // fill counts how many children of each parent are already stored; walking the nodes in order
    // keeps siblings in order.
    kids[static_cast<std::size_t>(
        parent.kidBegin + fill[static_cast<std::size_t>(node.parent)]++)] = static_cast<int>(i);
  }
}

// Refreshes the existing nodes from their rects and settings. Returns true when a node's ignore
// state changed, since the child ranges then have to be rebuilt.
bool UISystem::LayoutScratch::Reload() {
  bool ignoreChanged = false;
  for (Node& node : nodes) {
    const RectTransform& rt = *node.rt;
    for (int a = 0; a < 2; ++a) {
      node.anchorMin[a] = rt.anchorMin[a];
      node.anchorMax[a] = rt.anchorMax[a];
      node.sizeDelta[a] = rt.sizeDelta[a];
      // Relies on parents coming first, so the parent's size has been reloaded already.
      node.size[a] =
          ParentSize(node, a) * (node.anchorMax[a] - node.anchorMin[a]) + node.sizeDelta[a];
    }
    if (node.extra >= 0) {
      const bool ignore = CopySettings(node);
      if (ignore != node.ignore) {
        node.ignore = ignore;
        ignoreChanged = true;
      }
    }
  }
  return ignoreChanged;
}

void UISystem::UpdateLayout() {
  // Pooled lists first: this frame's scroll decides which tiles exist and where they stand.
  std::erase_if(pooledLists_, [](const Ref<PooledList>& r) { return !r; });
  // Indexing with a fresh size check keeps the loop valid even if a Refresh adds to the vector.
  for (std::size_t i = 0; i < pooledLists_.size(); ++i) {
    PooledList* list = pooledLists_[i].get();
    if (list && list->isActiveAndEnabled()) list->Refresh();
  }
  if (!layout_) layout_ = std::make_unique<LayoutScratch>();
  LayoutScratch& s = *layout_;
  // Checked after the pooled lists have run, so a structure version they change is acted on in
  // this same pass.
  if (!s.collected || s.version != scene_.structureVersion()) {
    s.nodes.clear();
    s.extras.clear();
    s.frameRefresh.clear();
    static constexpr float kCanvas[2] = {kCanvasWidth, kCanvasHeight};
    for (const auto& root : scene_.roots()) s.Collect(*this, *root, -1, kCanvas);
    s.Prune();
    s.BuildKids();
    s.version = scene_.structureVersion();
    s.collected = true;
  } else if (s.Reload()) {
    s.BuildKids();
  }
  for (Selectable* widget : s.frameRefresh) {
    // A widget may have been disabled since it was collected, so its state is tested on each pass.
    if (widget->isActiveAndEnabled()) widget->Refresh();
  }
  for (int axis = 0; axis < 2; ++axis) {
    s.Calc(axis);
    s.Set(axis);
  }
}

}  // namespace engine
