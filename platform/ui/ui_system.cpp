// The UI system of a scene: frame hooks, the layout pass, hit-testing and queries, pointer
// delivery, 2D triggers and text-input focus.
//
// [SECTION] Registry and hooks   [SECTION] Layout pass   [SECTION] Queries
// [SECTION] Pointer delivery     [SECTION] Triggers      [SECTION] Focus
#include "platform/ui/ui_system.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/core/scene.h"
#include "platform/ui/collider_2d.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input.h"
#include "platform/ui/input_field.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_mask_2d.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_flags.h"
#include "platform/ui/ui_walk.h"

namespace engine {

// [SECTION] Registry and hooks --------------------------------------------------------------------

namespace {

// Each engine makes one UI system for its scene; widgets find it through their scene.
struct Registration {
  const Scene* scene;
  UISystem* ui;
};
std::vector<Registration>& Registry() {
  static std::vector<Registration> list;
  return list;
}

}  // namespace

UISystem* UISystem::For(const Scene& scene) {
  for (const Registration& r : Registry()) {
    if (r.scene == &scene) return r.ui;
  }
  return nullptr;
}

UISystem::UISystem(Scene& scene, Input& input) : scene_(scene), input_(input) {
  Registry().push_back({&scene, this});
  hooks_.push_back(scene_.AddHook(FramePhase::Input, [this] { ProcessInput(); }));
  hooks_.push_back(scene_.AddHook(FramePhase::Late, [this] {
    UpdateLayout();
    UpdateTriggers();
  }));
}

UISystem::~UISystem() {
  for (int id : hooks_) scene_.RemoveHook(id);
  std::erase_if(Registry(), [this](const Registration& r) { return r.ui == this; });
}

unsigned UISystem::FlagsOf(const Component& c) const {
  const std::type_info* type = &typeid(c);
  if (typeFlags_.empty()) typeFlags_.resize(256);
  const std::size_t mask = typeFlags_.size() - 1;
  std::size_t i = (reinterpret_cast<std::uintptr_t>(type) >> 4) & mask;
  while (typeFlags_[i].type) {
    // A type seen through two type_info objects (possible across shared libraries) just takes two
    // slots with the same bits.
    if (typeFlags_[i].type == type) return typeFlags_[i].flags;
    i = (i + 1) & mask;
  }
  const unsigned f = ComputeUIFlags(c);
  typeFlags_[i] = {type, f};
  if (++typeCount_ * 2 > typeFlags_.size()) {
    std::vector<TypeSlot> old;
    old.swap(typeFlags_);
    typeFlags_.resize(old.size() * 2);
    typeCount_ = 0;
    for (const TypeSlot& s : old) {
      if (!s.type) continue;
      std::size_t j = (reinterpret_cast<std::uintptr_t>(s.type) >> 4) & (typeFlags_.size() - 1);
      while (typeFlags_[j].type) j = (j + 1) & (typeFlags_.size() - 1);
      typeFlags_[j] = s;
      ++typeCount_;
    }
  }
  return f;
}

namespace {

unsigned FlagsThunk(const Component& c, const void* ui) {
  return static_cast<const UISystem*>(ui)->FlagsOf(c);
}

}  // namespace

// [SECTION] Layout pass ---------------------------------------------------------------------------
//
// Sizes are worked out per axis, first x then y, as two sweeps over the shown UI objects: a
// bottom-up sweep computes the minimum, preferred and flexible size of every layout group from its
// children; a top-down sweep applies content size fitters and lets each group place its children.
// Heights come after widths so that wrapped text and flexible grids see their final width.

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
      if (!c->enabled()) continue;
      const unsigned f = ui.FlagsOf(*c);
      if (f & kUISlider) frameRefresh.push_back(static_cast<Selectable*>(c.get()));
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
      n.ignore = CopySettings(n);
    }
    for (int a = 0; a < 2; ++a) {
      n.anchorMin[a] = rt->anchorMin[a];
      n.anchorMax[a] = rt->anchorMax[a];
      n.sizeDelta[a] = rt->sizeDelta[a];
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
      p = n.text->PreferredSize(wraps ? std::max(1.0f, n.size[0]) : 0.0f).y;
    }
  }
  if (n.extra >= 0 && X(n).element) {
    const Extra& x = X(n);
    const float em = x.elementMin[axis];
    const float ep = x.elementPref[axis];
    const float ef = x.elementFlex[axis];
    if (em >= 0) m = em;
    if (ep >= 0) p = ep;
    if (ef >= 0) f = ef;
  }
  *mn = m;
  *pf = std::max(m, p);
  *fx = f;
}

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
  rt.anchorMin[axis] = rt.anchorMax[axis] = child.anchorMin[axis] = child.anchorMax[axis] = edge;
  rt.sizeDelta[axis] = child.sizeDelta[axis] = size;
  rt.anchoredPosition[axis] = axis == 0 ? pos + size * rt.pivot.x : -pos - size * (1 - rt.pivot.y);
  child.size[axis] = size;
}

void UISystem::LayoutScratch::SetChildKeepSize(Node& child, int axis, float pos) {
  SetChild(child, axis, pos, CurrentSize(child, axis));
}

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
  if (!across && g.kidCount > 0) {
    totalMin -= lg.spacing;
    totalPref -= lg.spacing;
  }
  g.min[axis] = totalMin;
  g.pref[axis] = std::max(totalMin, totalPref);
  g.flex[axis] = totalFlex;
}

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
        SetChild(c, axis, start + (required - current) * alignment, current);
      }
    }
    return;
  }
  float pos = axis == 0 ? lg.padding.left : lg.padding.top;
  float flexMultiplier = 0;
  const float surplus = size - g.pref[axis];
  if (surplus > 0) {
    if (g.flex[axis] == 0) {
      pos = StartOffset(g, axis, g.pref[axis] - Padding(lg, axis));
    } else if (g.flex[axis] > 0) {
      flexMultiplier = surplus / g.flex[axis];
    }
  }
  float minMaxLerp = 0;
  if (g.min[axis] != g.pref[axis]) {
    minMaxLerp = std::clamp((size - g.min[axis]) / (g.pref[axis] - g.min[axis]), 0.0f, 1.0f);
  }
  for (int k = 0; k < g.kidCount; ++k) {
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
    pos += childSize + lg.spacing;
  }
}

namespace {

int CeilCount(int n, int per) {
  return per <= 0 ? 0 : (n + per - 1) / per;
}

}  // namespace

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
      prefCols = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    }
    auto width = [&](int cols) {
      if (cols <= 0) return lg.padding.horizontal();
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
    rows = cc;
  } else {
    const float step = lg.cellSize.x + lg.spacing.x;
    int cols = INT_MAX;
    if (step > 0) {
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
  const int cornerX = static_cast<int>(lg.startCorner) % 2;
  const int cornerY = static_cast<int>(lg.startCorner) / 2;
  const long long count = std::max(1, n);
  long long perMain = 1;
  long long actualX = 1;
  long long actualY = 1;
  if (lg.startAxis == GridAxis::Horizontal) {
    perMain = cellsX;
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
      px = k % perMain;
      py = k / perMain;
    } else {
      py = k % perMain;
      px = k / perMain;
    }
    if (cornerX == 1) px = actualX - 1 - px;
    if (cornerY == 1) py = actualY - 1 - py;
    SetChild(c, 0, startX + (lg.cellSize.x + lg.spacing.x) * static_cast<float>(px), lg.cellSize.x);
    SetChild(c, 1, startY + (lg.cellSize.y + lg.spacing.y) * static_cast<float>(py), lg.cellSize.y);
  }
}

void UISystem::LayoutScratch::Calc(int axis) {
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
  for (Node& n : nodes) {
    const FitMode fit = Fit(n, axis);
    const float parentSize = ParentSize(n, axis);
    const float stretch = n.anchorMax[axis] - n.anchorMin[axis];
    if (fit != FitMode::Unconstrained) {
      float m = 0;
      float p = 0;
      float f = 0;
      Values(n, axis, &m, &p, &f);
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
    if (node.parent >= 0) node.parent = index[static_cast<std::size_t>(node.parent)];
    index[i] = static_cast<int>(kept);
    nodes[kept++] = node;
  }
  nodes.resize(kept);
}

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
  for (auto& node : nodes) node.kidCount = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const auto& node = nodes[i];
    if (node.parent >= 0 && !node.ignore && nodes[static_cast<std::size_t>(node.parent)].group) {
      ++nodes[static_cast<std::size_t>(node.parent)].kidCount;
    }
  }
  int total = 0;
  for (auto& node : nodes) {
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
    kids[static_cast<std::size_t>(
        parent.kidBegin + fill[static_cast<std::size_t>(node.parent)]++)] = static_cast<int>(i);
  }
}

bool UISystem::LayoutScratch::Reload() {
  bool ignoreChanged = false;
  for (Node& node : nodes) {
    const RectTransform& rt = *node.rt;
    for (int a = 0; a < 2; ++a) {
      node.anchorMin[a] = rt.anchorMin[a];
      node.anchorMax[a] = rt.anchorMax[a];
      node.sizeDelta[a] = rt.sizeDelta[a];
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
  if (!layout_) layout_ = std::make_unique<LayoutScratch>();
  LayoutScratch& s = *layout_;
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
    if (widget->isActiveAndEnabled()) widget->Refresh();
  }
  for (int axis = 0; axis < 2; ++axis) {
    s.Calc(axis);
    s.Set(axis);
  }
}

// [SECTION] Queries -------------------------------------------------------------------------------

struct UISystem::ShownTree {
  struct Entry {
    NodeSource source;
    Object* object = nullptr;
    int depth = 0;
    int end = 0;  // one past the last entry of its subtree
    unsigned enabledFlags = 0;
    unsigned allFlags = 0;
  };
  std::vector<Entry> entries;
  std::vector<UINode> stack;  // the node of each depth along the walk
  std::uint64_t structure = 0;
  std::uint64_t transforms = 0;
  bool built = false;

  void Add(const UISystem& ui, Object& o, int depth) {
    if (!o.activeSelf() || o.destroying()) return;
    const std::size_t index = entries.size();
    Entry e;
    e.source = SourceOf(o);
    e.object = &o;
    e.depth = depth;
    for (const auto& c : o.components()) {
      const unsigned f = ui.FlagsOf(*c);
      e.allFlags |= f;
      if (c->enabled()) e.enabledFlags |= f;
    }
    entries.push_back(e);
    if (stack.size() <= static_cast<std::size_t>(depth)) stack.resize(depth + 1);
    const int n = o.childCount();
    for (int i = 0; i < n; ++i) Add(ui, *o.GetChild(i), depth + 1);
    entries[index].end = static_cast<int>(entries.size());
  }
};

const UISystem::ShownTree& UISystem::Shown() const {
  if (!shown_) shown_ = std::make_unique<ShownTree>();
  ShownTree& t = *shown_;
  if (!t.built || t.structure != scene_.structureVersion() ||
      t.transforms != scene_.transformVersion()) {
    t.entries.clear();
    for (const auto& root : scene_.roots()) t.Add(*this, *root, 0);
    t.structure = scene_.structureVersion();
    t.transforms = scene_.transformVersion();
    t.built = true;
  }
  return t;
}

template <class Visit>
void UISystem::WalkShown(Visit&& visit) const {
  const ShownTree& t = Shown();
  // The walk's scratch belongs to the cache; queries do not nest, so one stack serves.
  std::vector<UINode>& stack = shown_->stack;
  const std::size_t n = t.entries.size();
  for (std::size_t i = 0; i < n;) {
    const ShownTree::Entry& e = t.entries[i];
    const auto depth = static_cast<std::size_t>(e.depth);
    UINode& node = stack[depth];
    ChildNodeFrom(depth > 0 ? &stack[depth - 1] : nullptr, e.source, e.enabledFlags, e.allFlags,
                  &node);
    node.object = e.object;
    node.shown = true;
    i = visit(static_cast<const UINode&>(node)) ? i + 1 : static_cast<std::size_t>(e.end);
  }
}

std::vector<Object*> UISystem::RaycastAll(Vec2 p) const {
  std::vector<Object*> hits;
  WalkShown([&](const UINode& n) {
    if (!n.ui) return true;
    // Nothing below a mask is hit outside it: skip the whole subtree.
    if (n.clipped && !n.clip.Contains(p)) return false;
    if (!(n.flags & kUIGraphic) || !n.raycastOn) return true;
    Vec2 local;
    if (!NodeContains(n, p, &local)) return true;
    const Vec2 size{n.local.width, n.local.height};
    for (const auto& c : n.object->components()) {
      if (!c->enabled() || !(FlagsOf(*c) & kUIGraphic)) continue;
      const auto* g = static_cast<const Graphic*>(c.get());
      if (g->raycastTarget && g->HitTest(local, size)) {
        hits.push_back(n.object);
        break;
      }
    }
    return true;
  });
  std::reverse(hits.begin(), hits.end());
  return hits;
}

namespace {

bool NodeVisible(const UINode& n) {
  if (!n.shown) return false;
  if (n.clipped && !Touches(n.bounds, n.clip)) return false;
  return Touches(n.bounds, kCanvasRect);
}

}  // namespace

Object* UISystem::FindVisibleText(std::string_view plain, int nth) const {
  if (nth < 1) return nullptr;
  Object* found = nullptr;
  int seen = 0;
  WalkShown([&](const UINode& n) {
    if (found) return false;
    if (!(n.flags & kUIText) || !NodeVisible(n)) return true;
    for (const auto& c : n.object->components()) {
      if (!c->enabled() || !(FlagsOf(*c) & kUIText)) continue;
      if (static_cast<const Text*>(c.get())->PlainText() == plain) {
        if (++seen == nth) found = n.object;
        break;
      }
    }
    return !found;
  });
  return found;
}

bool UISystem::IsVisible(const Object& o) const {
  return NodeVisible(NodeOf(o, &FlagsThunk, this));
}

Rect UISystem::CanvasRect(const Object& o) const {
  return NodeOf(o, &FlagsThunk, this).bounds;
}

std::vector<UIDrawItem> UISystem::CollectDrawList() const {
  std::vector<UIDrawItem> items;
  WalkShown([&](const UINode& n) {
    if (!n.ui) return true;
    if (n.clipped && !Touches(n.bounds, n.clip) && !(n.flags & kUIMask)) {
      // Fully clipped; children are clipped at least as much unless they reach outside the rect,
      // so keep walking them.
      return true;
    }
    if (!(n.flags & kUIGraphic)) return true;
    if (!Touches(n.bounds, kCanvasRect) || (n.clipped && !Touches(n.bounds, n.clip))) return true;
    if (n.flags & kUIMask) {
      const Mask* mask = n.object->GetComponent<Mask>();
      if (mask && mask->enabled() && !mask->showMaskGraphic) return true;
    }
    for (const auto& c : n.object->components()) {
      if (!c->enabled() || !(FlagsOf(*c) & kUIGraphic)) continue;
      UIDrawItem item;
      item.graphic = static_cast<const Graphic*>(c.get());
      item.world = n.world;
      item.local = n.local;
      item.bounds = n.bounds;
      item.clip = n.clipped ? n.clip : kCanvasRect;
      item.clipped = n.clipped;
      items.push_back(item);
    }
    return true;
  });
  return items;
}

// [SECTION] Pointer delivery ----------------------------------------------------------------------

Object* UISystem::FindHandler(Object* from, unsigned bit) const {
  for (Object* o = from; o; o = o->parent()) {
    for (const auto& c : o->components()) {
      if (c->isActiveAndEnabled() && !c->destroying() && (FlagsOf(*c) & bit)) return o;
    }
  }
  return nullptr;
}

PointerEvent UISystem::MakeEvent(Vec2 pos, Vec2 delta) const {
  PointerEvent e;
  e.position = pos;
  e.pressPosition = pressPosition_;
  e.delta = delta;
  e.dragging = dragging_;
  e.pressed = pressTarget_.get();
  return e;
}

void UISystem::Deliver(Object* target, unsigned bit, const PointerEvent& e) {
  if (!target) return;
  std::vector<Ref<Component>> receivers;
  for (const auto& c : target->components()) {
    if (c->isActiveAndEnabled() && !c->destroying() && (FlagsOf(*c) & bit)) {
      receivers.emplace_back(c.get());
    }
  }
  for (auto& ref : receivers) {
    Component* c = ref.get();
    if (!c || !c->isActiveAndEnabled()) continue;
    if (bit == kHandlesPointerDown) c->OnPointerDown(e);
    if (bit == kHandlesPointerUp) c->OnPointerUp(e);
    if (bit == kHandlesPointerClick) c->OnPointerClick(e);
  }
}

void UISystem::HandlePress(Vec2 pos) {
  const std::vector<Object*> hits = RaycastAll(pos);
  Object* top = hits.empty() ? nullptr : hits.front();
  pressActive_ = true;
  dragging_ = false;
  eligibleForClick_ = true;
  pressPosition_ = pos;
  lastPosition_ = pos;
  pressTarget_ = top ? FindHandler(top, kHandlesPointerDown) : nullptr;
  clickTarget_ = top ? FindHandler(top, kHandlesPointerClick) : nullptr;
  dragTarget_ = top ? FindHandler(top, kUIDragHandler) : nullptr;
  upTarget_ = pressTarget_ ? pressTarget_ : clickTarget_;
  dragComponent_.reset();
  if (Object* d = dragTarget_.get()) {
    for (const auto& c : d->components()) {
      if (c->isActiveAndEnabled() && (FlagsOf(*c) & kUIDragHandler)) {
        dragComponent_ = c.get();
        break;
      }
    }
  }
  // A press anywhere but on the focused text input ends its edit.
  if (InputField* f = focused_.get()) {
    if (clickTarget_.get() != &f->gameObject()) SetFocus(nullptr);
  }
  Deliver(pressTarget_.get(), kHandlesPointerDown, MakeEvent(pos, {0, 0}));
}

void UISystem::HandleHeld(Vec2 pos, Vec2 delta) {
  if (!dragging_ && dragComponent_ && glm::length(pos - pressPosition_) > dragThreshold) {
    dragging_ = true;
    // A drag handler other than the pressed object takes the pointer over from it.
    if (dragTarget_.get() != upTarget_.get()) {
      Deliver(upTarget_.get(), kHandlesPointerUp, MakeEvent(pos, delta));
      upTarget_.reset();
      pressTarget_.reset();
    }
    if (dragTarget_.get() != clickTarget_.get()) eligibleForClick_ = false;
    if (Component* c = dragComponent_.get()) {
      dynamic_cast<DragHandler*>(c)->OnBeginDrag(MakeEvent(pos, delta));
    }
  }
  if (dragging_ && (delta.x != 0 || delta.y != 0)) {
    if (Component* c = dragComponent_.get()) {
      if (c->isActiveAndEnabled()) dynamic_cast<DragHandler*>(c)->OnDrag(MakeEvent(pos, delta));
    }
  }
  // Pressed widgets show their tint only while the pointer is over them.
  if (Object* t = upTarget_.get()) {
    Vec2 local;
    const UINode node = NodeOf(*t, &FlagsThunk, this);
    const bool inside = node.shown && NodeContains(node, pos, &local);
    for (const auto& c : t->components()) {
      if (FlagsOf(*c) & kUISelectable) static_cast<Selectable*>(c.get())->SetPointerInside(inside);
    }
  }
}

void UISystem::HandleRelease(Vec2 pos) {
  const PointerEvent e = MakeEvent(pos, {0, 0});
  Ref<Object> up = upTarget_;
  Ref<Object> click = clickTarget_;
  const bool eligible = eligibleForClick_;
  const bool wasDragging = dragging_;
  Ref<Component> drag = dragComponent_;
  pressActive_ = false;
  dragging_ = false;
  upTarget_.reset();
  pressTarget_.reset();
  clickTarget_.reset();
  dragTarget_.reset();
  dragComponent_.reset();

  Deliver(up.get(), kHandlesPointerUp, e);
  if (eligible && click) {
    const std::vector<Object*> hits = RaycastAll(pos);
    Object* top = hits.empty() ? nullptr : hits.front();
    if (top && FindHandler(top, kHandlesPointerClick) == click.get()) {
      Deliver(click.get(), kHandlesPointerClick, e);
    }
  }
  if (wasDragging) {
    if (Component* c = drag.get()) dynamic_cast<DragHandler*>(c)->OnEndDrag(e);
  }
}

void UISystem::CancelPress() {
  if (!pressActive_) return;
  eligibleForClick_ = false;
  HandleRelease(lastPosition_);
}

void UISystem::ProcessInput() {
  const Vec2 pos = input_.pointerPosition();
  if (input_.pointerDown()) {
    CancelPress();
    // Hit-test against this frame's tree: it may have changed since the last layout pass.
    UpdateLayout();
    HandlePress(pos);
  }
  if (pressActive_) {
    HandleHeld(pos, pos - lastPosition_);
    lastPosition_ = pos;
  }
  if (pressActive_ && (input_.pointerUp() || !input_.pointerHeld())) HandleRelease(pos);

  if (InputField* f = focused_.get()) {
    if (!f->IsInteractable()) {
      SetFocus(nullptr);
    } else {
      f->ProcessTyping(input_.textThisFrame(), input_.keysThisFrame());
    }
  }
}

// [SECTION] Triggers ------------------------------------------------------------------------------

void UISystem::RegisterCollider(Collider2D* c) {
  if (!c || c->serial_ != 0) return;
  c->serial_ = ++nextColliderSerial_;
  colliders_.emplace_back(c);
}

void UISystem::UnregisterCollider(Collider2D* c) {
  if (!c || c->serial_ == 0) return;
  c->serial_ = 0;
  std::erase_if(colliders_, [c](const Ref<Collider2D>& r) { return !r || r.get() == c; });
}

void UISystem::UpdateTriggers() {
  std::erase_if(colliders_, [](const Ref<Collider2D>& r) { return !r; });
  struct Live {
    Collider2D* c;
    Rect box;
  };
  std::vector<Live> live;
  live.reserve(colliders_.size());
  for (const auto& r : colliders_) {
    Collider2D* c = r.get();
    if (c->isActiveAndEnabled() && !c->destroying()) live.push_back({c, c->worldBounds()});
  }
  // Only pairs with a trigger report, so each trigger is tested against every collider.
  std::unordered_set<std::uint64_t> now;
  std::vector<std::pair<Ref<Collider2D>, Ref<Collider2D>>> entered;
  for (std::size_t i = 0; i < live.size(); ++i) {
    if (!live[i].c->isTrigger) continue;
    for (std::size_t j = 0; j < live.size(); ++j) {
      if (i == j) continue;
      Collider2D* a = live[i].c;
      Collider2D* b = live[j].c;
      // A pair of two triggers is seen from both sides; count it once.
      if (b->isTrigger && j < i) continue;
      if (!live[i].box.Overlaps(live[j].box)) continue;
      const std::uint32_t lo = std::min(a->serial_, b->serial_);
      const std::uint32_t hi = std::max(a->serial_, b->serial_);
      const std::uint64_t key = (static_cast<std::uint64_t>(lo) << 32) | hi;
      now.insert(key);
      if (!overlapping_.contains(key)) entered.emplace_back(a, b);
    }
  }
  overlapping_.swap(now);

  auto tell = [](Object& o, Collider2D& other) {
    std::vector<Ref<Component>> receivers;
    for (const auto& c : o.components()) receivers.emplace_back(c.get());
    for (auto& r : receivers) {
      Component* c = r.get();
      if (c && c->isActiveAndEnabled() && !c->destroying()) c->OnTriggerEnter2D(other);
    }
  };
  for (auto& [a, b] : entered) {
    if (a && b) tell(a->gameObject(), *b);
    if (a && b) tell(b->gameObject(), *a);
  }
}

// [SECTION] Focus ---------------------------------------------------------------------------------

InputField* UISystem::focusedInput() const {
  return focused_.get();
}

void UISystem::SetFocus(InputField* field) {
  InputField* old = focused_.get();
  if (old == field) return;
  focused_ = field;
  if (old) old->SetFocusedState(false);
  if (field && focused_.get() == field) field->SetFocusedState(true);
}

}  // namespace engine
