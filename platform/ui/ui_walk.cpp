// Rect geometry of the UI walk. The placement rules mirror the core's rect transform (anchors and
// pivot inside the parent's rect; the canvas stands in for a parent that is not a UI object).
#include "platform/ui/ui_walk.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

namespace engine {

// Turns the rect transforms of an object and its ancestors into canvas-space matrices, bounds and
// clip rects, and tests points and rects against them. SourceOf reads an object's own values,
// ChildNodeFrom combines them with the parent's finished node, and NodeOf repeats this from the
// root down for a single object. A parent must be worked out before its children, because matrix,
// clip and raycast state all pass down through its node.
Rect TransformBounds(const Mat4& m, const Rect& r) {
  const float xs[2] = {r.x, r.xMax()};
  const float ys[2] = {r.y, r.yMax()};
  float lx = 1e30f;
  float ly = 1e30f;
  float hx = -1e30f;
  float hy = -1e30f;
  for (float x : xs) {
    for (float y : ys) {
      // Columns come first in glm and column 3 is the translation; rect points have z = 0, so
      // column 2 drops out. A quarter turn of a 10 by 4 rect at the origin gives {-4, 0, 4, 10}.
      const float wx = m[0][0] * x + m[1][0] * y + m[3][0];
      const float wy = m[0][1] * x + m[1][1] * y + m[3][1];
      lx = std::min(lx, wx);
      ly = std::min(ly, wy);
      hx = std::max(hx, wx);
      hy = std::max(hy, wy);
    }
  }
  return {lx, ly, hx - lx, hy - ly};
}

Rect Intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.x, b.x);
  const float y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.xMax(), b.xMax());
  const float y1 = std::min(a.yMax(), b.yMax());
  // Rects that do not meet give a zero size, not a negative one: spans 0 to 10 and 20 to 30 yield
  // x 20, width 0.
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool Touches(const Rect& a, const Rect& b) {
  return a.x <= b.xMax() && b.x <= a.xMax() && a.y <= b.yMax() && b.y <= a.yMax();
}

// Tries the cheap clip and bounds tests first, then the exact one that a turned rect needs.
// `local` is written only on success and may be null.
bool NodeContains(const UINode& n, Vec2 p, Vec2* local) {
  if (n.clipped && !n.clip.Contains(p)) return false;
  if (!n.bounds.Contains(p)) return false;
  // Solve the 2D affine part for the point in rect space.
  const float a = n.world[0][0];
  const float b = n.world[0][1];
  const float c = n.world[1][0];
  const float d = n.world[1][1];
  const float det = a * d - b * c;
  // A zero scale flattens the rect and leaves no inverse to divide by, so nothing hits it.
  if (std::fabs(det) < 1e-12f) return false;
  const float px = p.x - n.world[3][0];
  const float py = p.y - n.world[3][1];
  // Inverts the 2x2 part. With scale 2 and origin (100, 50), the point (120, 60) becomes (10, 5).
  const float lx = (d * px - c * py) / det;
  const float ly = (-b * px + a * py) / det;
  // Slack for rounding in the inverse, so points right on an edge are not lost.
  const float eps = 1e-3f;
  if (lx < n.local.x - eps || lx > n.local.xMax() + eps || ly < n.local.y - eps ||
      ly > n.local.yMax() + eps) {
    return false;
  }
  if (local) *local = {lx - n.local.x, ly - n.local.y};
  return true;
}

NodeSource SourceOf(const Object& o) {
  NodeSource src;
  src.rect = o.rectTransform();
  src.parentIsUI = o.parent() && o.parent()->isUI();
  const Transform& t = o.transform();
  // Objects with a rect get their position from anchors and pivot in ChildNodeFrom instead.
  if (!src.rect) src.localPosition = t.localPosition();
  src.localRotation = t.localRotation();
  src.localScale = t.localScale();
  return src;
}

void ChildNodeFrom(const UINode* parent, const NodeSource& src, unsigned enabledFlags,
                   unsigned allFlags, UINode* out) {
  out->flags = enabledFlags;
  out->ui = src.rect != nullptr;
  Vec3 position{0, 0, 0};
  if (const RectTransform* rt = src.rect) {
    // The parent's rect (relative to its pivot), or the canvas for roots and non-UI parents.
    Rect pr = kCanvasRect;
    if (parent && src.parentIsUI) pr = parent->local;
    // Anchors take a share of the parent and sizeDelta adds to it: width 200, anchors 0.25 to 0.75
    // and a delta of -20 give 80.
    const Vec2 size = Vec2(pr.width, pr.height) * (rt->anchorMax - rt->anchorMin) + rt->sizeDelta;
    const Vec2 anchorPoint = rt->anchorMin + (rt->anchorMax - rt->anchorMin) * rt->pivot;
    const Vec2 p =
        Vec2(pr.x, pr.y) + Vec2(pr.width, pr.height) * anchorPoint + rt->anchoredPosition;
    position = {p.x, p.y, 0};
    // Relative to the pivot, which is the local origin: width 80 with pivot 0.5 starts at -40.
    out->local = {-rt->pivot.x * size.x, -rt->pivot.y * size.y, size.x, size.y};
  } else {
    position = src.localPosition;
    out->local = {};
  }
  const Quat& q = src.localRotation;
  const Vec3& s = src.localScale;
  // An exact comparison is enough, as a nearly unturned object just takes the general path to the
  // same kind of result.
  if (parent && q == Quat(1, 0, 0, 0)) {
    // Most UI objects are not turned: scale the parent's axes and move its origin.
    const Mat4& pw = parent->world;
    out->world[0] = pw[0] * s.x;
    out->world[1] = pw[1] * s.y;
    out->world[2] = pw[2] * s.z;
    out->world[3] = pw[0] * position.x + pw[1] * position.y + pw[2] * position.z + pw[3];
  } else {
    Mat4 m = glm::mat4_cast(q);
    m[0] *= s.x;
    m[1] *= s.y;
    m[2] *= s.z;
    m[3] = Vec4(position, 1.0f);
    out->world = parent ? parent->world * m : m;
  }
  out->bounds = TransformBounds(out->world, out->local);

  out->clip = parent ? parent->clip : kCanvasRect;
  out->clipped = parent ? parent->clipped : false;
  out->raycastOn = parent ? parent->raycastOn : true;
  // The masks and raycaster of the parent govern this object: apply them from the parent's side.
  if (parent && (parent->flags & kUIMask) && parent->ui) {
    // Set on the children, so a mask is not clipped by its own rect. Nested masks intersect, and a
    // turned mask clips to its axis-aligned bounds.
    out->clip = parent->clipped ? Intersect(parent->clip, parent->bounds) : parent->bounds;
    out->clipped = true;
  }
  // An object's own raycaster overrides the inherited state for itself and its descendants;
  // without one the parent's value stands.
  if (allFlags & kUIRaycaster) out->raycastOn = (enabledFlags & kUIRaycaster) != 0;
}

namespace ui_walk_detail {

void ChildNode(const UINode* parent, Object& o, unsigned enabledFlags, unsigned allFlags,
               UINode* out) {
  out->object = &o;
  ChildNodeFrom(parent, SourceOf(o), enabledFlags, allFlags, out);
}

}  // namespace ui_walk_detail

UINode NodeOf(const Object& o, unsigned (*flagsOf)(const Component&, const void*),
              const void* ctx) {
  std::vector<Object*> chain;
  for (const Object* p = &o; p; p = p->parent()) chain.push_back(const_cast<Object*>(p));
  UINode node;
  UINode parentNode;
  bool shown = true;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    Object& cur = **it;
    // Stays false once any ancestor is inactive or being destroyed, yet the geometry is still
    // worked out to the end.
    shown = shown && cur.activeSelf() && !cur.destroying();
    unsigned enabledFlags = 0;
    unsigned allFlags = 0;
    for (const auto& c : cur.components()) {
      const unsigned f = flagsOf(*c, ctx);
      allFlags |= f;
      if (c->enabled()) enabledFlags |= f;
    }
    ui_walk_detail::ChildNode(it == chain.rbegin() ? nullptr : &parentNode, cur, enabledFlags,
                              allFlags, &node);
    node.shown = shown;
    // Copied to a second variable because the next step reads the parent while it writes `node`.
    parentNode = node;
  }
  return node;
}

}  // namespace engine
