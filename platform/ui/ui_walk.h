// A walk over the scene's object tree that works out, top-down and once per object, what the UI
// queries need: each object's rect in canvas space, the clip rect of the masks above it, whether it
// is shown and whether hit-testing is switched on for it. Linear in the number of objects visited
// (the core's per-object worldRect walks the parents each time).
#pragma once

#include <vector>

#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/ui/ui_flags.h"

namespace engine {

struct UINode {
  Object* object = nullptr;
  bool ui = false;        // a UI object (has a rect transform)
  bool shown = false;     // active in hierarchy and not being destroyed
  Mat4 world{1.0f};       // rect space (pivot at the origin) to canvas
  Rect local;             // the rect relative to the pivot (empty for non-UI objects)
  Rect bounds;            // axis-aligned canvas bounds of the rect
  Rect clip;              // intersection of the masks above (the canvas when none)
  bool clipped = false;   // some mask is above
  bool raycastOn = true;  // no disabled GraphicRaycaster governs this object
  unsigned flags = 0;     // UIFlag bits of the object's enabled components
};

inline constexpr Rect kCanvasRect{0, 0, kCanvasWidth, kCanvasHeight};

// The canvas bounds of `r` transformed by `m` (only x and y are used).
Rect TransformBounds(const Mat4& m, const Rect& r);
// Intersection of two rects (zero size when they do not meet).
Rect Intersect(const Rect& a, const Rect& b);
// Overlap that counts touching edges and zero-size rects inside the other.
bool Touches(const Rect& a, const Rect& b);
// Whether a canvas point lies inside the node's rect (rotation and scale honoured) and its clip;
// `local` receives the point relative to the rect's bottom-left corner.
bool NodeContains(const UINode& n, Vec2 canvasPoint, Vec2* local);

// The node of one object, worked out along its parent chain.
UINode NodeOf(const Object& o, unsigned (*flagsOf)(const Component&, const void*), const void* ctx);

// What a node is worked out from, besides its parent's node.
struct NodeSource {
  const RectTransform* rect = nullptr;  // null for objects that are not UI objects
  bool parentIsUI = false;
  Vec3 localPosition{0, 0, 0};  // used for objects that are not UI objects
  Quat localRotation{1, 0, 0, 0};
  Vec3 localScale{1, 1, 1};
};
NodeSource SourceOf(const Object& o);

// The node from its parent's (null for roots); sets everything but `object` and `shown`.
void ChildNodeFrom(const UINode* parent, const NodeSource& src, unsigned enabledFlags,
                   unsigned allFlags, UINode* out);

namespace ui_walk_detail {

// The child's node from its parent's; `parent` is null for roots.
void ChildNode(const UINode* parent, Object& o, unsigned enabledFlags, unsigned allFlags,
               UINode* out);

template <class FlagsOf, class Visit>
void WalkObject(Object& o, const UINode* parent, bool includeHidden, FlagsOf& flagsOf,
                Visit& visit) {
  const bool shown = (parent ? parent->shown : true) && o.activeSelf() && !o.destroying();
  if (!shown && !includeHidden) return;
  unsigned enabledFlags = 0;
  unsigned allFlags = 0;
  for (const auto& c : o.components()) {
    const unsigned f = flagsOf(*c);
    allFlags |= f;
    if (c->enabled()) enabledFlags |= f;
  }
  UINode node;
  ChildNode(parent, o, enabledFlags, allFlags, &node);
  node.shown = shown;
  if (!visit(static_cast<const UINode&>(node))) return;
  const int n = o.childCount();
  for (int i = 0; i < n; ++i) WalkObject(*o.GetChild(i), &node, includeHidden, flagsOf, visit);
}

}  // namespace ui_walk_detail

// Visits objects in drawing order (pre-order, siblings in order, roots in order). `visit` returns
// whether to descend into the node's children. Hidden subtrees are skipped unless includeHidden.
template <class FlagsOf, class Visit>
void WalkUI(const Scene& scene, bool includeHidden, FlagsOf&& flagsOf, Visit&& visit) {
  for (const auto& root : scene.roots()) {
    ui_walk_detail::WalkObject(*root, nullptr, includeHidden, flagsOf, visit);
  }
}

}  // namespace engine
