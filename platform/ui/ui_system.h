// UISystem: the UI layer of one scene. It installs the frame hooks that deliver the pointer to
// components (input phase), lay out rect transforms and report 2D trigger entries (late phase);
// it hit-tests (RaycastAll), keeps the focused text input, finds visible labels by their text for
// the automation driver, and lists what the renderer draws. The engine owns one.
//
// Pointer delivery: on a press, the topmost element under the pointer and then its ancestors are
// searched; the first object with a component handling OnPointerDown gets the press (and later
// OnPointerUp), the first with OnPointerClick is the click target, the first with a DragHandler
// the drag target. A release over the same click target clicks it, unless the pointer moved past
// the drag threshold and a drag handler took over.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/ui/pointer_event.h"

namespace engine {

class Scene;
class Input;
class Graphic;
class InputField;
class Collider2D;
class PooledList;

// One graphic to draw, in drawing order (back to front).
struct UIDrawItem {
  const Graphic* graphic = nullptr;
  Mat4 world{1.0f};      // the object's rect space (pivot at 0, 0) to canvas space
  Rect local;            // the object's rect in its own space (relative to the pivot)
  Rect bounds;           // axis-aligned canvas bounds of the rect
  Rect clip;             // canvas rect to scissor to (the whole canvas without masks)
  bool clipped = false;  // a mask applies
};

class UISystem {
 public:
  UISystem(Scene& scene, Input& input);
  ~UISystem();
  UISystem(const UISystem&) = delete;
  UISystem& operator=(const UISystem&) = delete;

  // The UI system of a scene (null when none was made for it).
  static UISystem* For(const Scene& scene);

  Scene& scene() const { return scene_; }

  // Movement (canvas units) after which a press becomes a drag.
  float dragThreshold = 16.0f;

  // ---- the frame (installed as hooks; callable directly from tests and tools)
  void ProcessInput();
  // Lays out every shown UI object: content size fitters and layout groups, top-down.
  void UpdateLayout();
  void UpdateTriggers();

  // ---- queries over the current rects (run UpdateLayout first after building a tree)
  // Every shown raycast-target graphic's object under the point, topmost first.
  std::vector<Object*> RaycastAll(Vec2 canvasPoint) const;
  // The nth (1-based) visible label whose text without tags equals `plain`, in drawing order.
  Object* FindVisibleText(std::string_view plain, int nth = 1) const;
  // Shown (active in hierarchy, not being destroyed), not clipped away by a mask and at least
  // partly on the canvas.
  bool IsVisible(const Object& o) const;
  // The object's rect in canvas space (axis-aligned bounds).
  Rect CanvasRect(const Object& o) const;
  // Every graphic to draw this frame, back to front.
  std::vector<UIDrawItem> CollectDrawList() const;

  // ---- focus of text input
  InputField* focusedInput() const;
  void SetFocus(InputField* field);

  // ---- used by the widgets
  void RegisterCollider(Collider2D* c);
  void UnregisterCollider(Collider2D* c);

  // Pooled lists are bound to their scroll position at the start of each layout pass.
  void RegisterPooledList(PooledList* list);
  void UnregisterPooledList(PooledList* list);

  // What the UI layer knows about a component's type (UIFlag bits, worked out when the component
  // was attached).
  static unsigned FlagsOf(const Component& c) { return c.classFlags(); }

 private:
  void HandlePress(Vec2 pos);
  void HandleHeld(Vec2 pos, Vec2 delta);
  void HandleRelease(Vec2 pos);
  void CancelPress();
  Object* FindHandler(Object* from, unsigned bit) const;
  void Deliver(Object* target, unsigned bit, const PointerEvent& e);
  PointerEvent MakeEvent(Vec2 pos, Vec2 delta) const;

  Scene& scene_;
  Input& input_;
  std::vector<int> hooks_;

  // The pointer from press to release.
  bool pressActive_ = false;
  bool dragging_ = false;
  bool eligibleForClick_ = false;
  Vec2 pressPosition_{0, 0};
  Vec2 lastPosition_{0, 0};
  Ref<Object> pressTarget_;
  Ref<Object> clickTarget_;
  Ref<Object> upTarget_;  // gets OnPointerUp: the press target, else the click target
  Ref<Object> dragTarget_;
  Ref<Component> dragComponent_;

  Ref<InputField> focused_;

  std::vector<Ref<Collider2D>> colliders_;
  std::unordered_set<std::uint64_t> overlapping_;
  std::uint32_t nextColliderSerial_ = 0;

  std::vector<Ref<PooledList>> pooledLists_;

  // Scratch of the layout pass, kept between frames to avoid reallocating.
  struct LayoutScratch;
  std::unique_ptr<LayoutScratch> layout_;

  // The shown objects in drawing order with what the queries need of each, kept while the tree's
  // shape stays as it was (a scroll or a move changes rectangles, not what is shown); the queries
  // then walk a flat list and work the rectangles out from the live transforms, instead of
  // visiting every object and component.
  struct ShownTree;
  mutable std::unique_ptr<ShownTree> shown_;
  const ShownTree& Shown() const;
  // Visits the shown objects as WalkUI does (pre-order; `visit` returns whether to descend).
  template <class Visit>
  void WalkShown(Visit&& visit) const;
};

}  // namespace engine
