// The UI system of a scene: frame hooks, hit-testing and queries, pointer delivery, 2D triggers
// and text-input focus. The layout pass is in ui_layout.cpp.
//
// [SECTION] Registry and hooks   [SECTION] Queries   [SECTION] Pointer delivery
// [SECTION] Triggers             [SECTION] Focus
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
#include "platform/ui/pooled_list.h"
#include "platform/ui/rect_mask_2d.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_flags.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_walk.h"

namespace engine {

// [SECTION] Registry and hooks --------------------------------------------------------------------

namespace {

// Each engine makes one UI system for its scene; widgets find it through their scene.
struct Registration {
  // Serves purely as a lookup key: For compares its address and reads nothing through it.
  const Scene* scene;
  UISystem* ui;
};
// The list is a local static, so it exists from the first call on, whatever order other statics
// are built in.
std::vector<Registration>& Registry() {
  static std::vector<Registration> list;
  return list;
}

}  // namespace

// Searches linearly by address. A scene whose UI system has been destroyed gives null again,
// because the destructor removes the entry.
UISystem* UISystem::For(const Scene& scene) {
  for (const Registration& r : Registry()) {
    if (r.scene == &scene) return r.ui;
  }
  return nullptr;
}

// The classifier goes in first because a component's flags are worked out when it is attached. In
// the late phase layout runs before triggers, so collider bounds are read after the pass has
// placed everything.
UISystem::UISystem(Scene& scene, Input& input) : scene_(scene), input_(input) {
  Component::SetClassifier(&ComputeUIFlags);
  Registry().push_back({&scene, this});
  hooks_.push_back(scene_.AddHook(FramePhase::Input, [this] { ProcessInput(); }));
  hooks_.push_back(scene_.AddHook(FramePhase::Late, [this] {
    UpdateLayout();
    UpdateTriggers();
  }));
}

// The hooks capture `this`, so they must be gone before the object is; the registry entry goes
// with them so that For stops returning this system.
UISystem::~UISystem() {
  for (int id : hooks_) scene_.RemoveHook(id);
  std::erase_if(Registry(), [this](const Registration& r) { return r.ui == this; });
}

// Null and repeated registrations are ignored, so a list is held at most once.
void UISystem::RegisterPooledList(PooledList* list) {
  if (!list) return;
  for (const auto& r : pooledLists_) {
    if (r.get() == list) return;
  }
  pooledLists_.emplace_back(list);
}

// Also sweeps out references whose list no longer exists.
void UISystem::UnregisterPooledList(PooledList* list) {
  std::erase_if(pooledLists_, [list](const Ref<PooledList>& r) { return !r || r.get() == list; });
}

namespace {

// Gives FlagsOf the plain function pointer and context shape that NodeOf takes.
unsigned FlagsThunk(const Component& c, const void* ui) {
  return static_cast<const UISystem*>(ui)->FlagsOf(c);
}

}  // namespace

// [SECTION] Queries -------------------------------------------------------------------------------

struct UISystem::ShownTree {
  struct Entry {
    Object* object = nullptr;
    int depth = 0;
    int end = 0;  // one past the last entry of its subtree
    // Kept apart from allFlags because a disabled raycaster differs from an absent one: the first
    // switches hits off for its subtree, the second leaves the inherited setting alone.
    unsigned enabledFlags = 0;
    unsigned allFlags = 0;
  };
  std::vector<Entry> entries;
  std::vector<UINode> stack;  // the node of each depth along the walk
  std::uint64_t structure = 0;
  // Needed besides the version number, since a fresh cache's 0 could equal the scene's current
  // version.
  bool built = false;

  // Appends the object and its shown descendants in pre-order. An inactive or dying object drops
  // its whole subtree, so every entry has only shown ancestors.
  void Add(const UISystem& ui, Object& o, int depth) {
    if (!o.activeSelf() || o.destroying()) return;
    const std::size_t index = entries.size();
    Entry e;
    e.object = &o;
    e.depth = depth;
    for (const auto& c : o.components()) {
      const unsigned f = ui.FlagsOf(*c);
      e.allFlags |= f;
      if (c->enabled()) e.enabledFlags |= f;
    }
    entries.push_back(e);
    const auto need = static_cast<std::size_t>(depth) + 1;
    // The stack grows only here, while the list is built. WalkShown holds references into it and
    // relies on it not being resized during a walk.
    if (stack.size() < need) stack.resize(need);
    const int n = o.childCount();
    for (int i = 0; i < n; ++i) Add(ui, *o.GetChild(i), depth + 1);
    // Goes through the index because the recursion may have reallocated the vector. For a root
    // with two leaf children the ends are 3, 2 and 3.
    entries[index].end = static_cast<int>(entries.size());
  }
};

// Entries also hold active state and enabled flags, so the cache is right only as long as changes
// to those move structureVersion too.
const UISystem::ShownTree& UISystem::Shown() const {
  if (!shown_) shown_ = std::make_unique<ShownTree>();
  ShownTree& t = *shown_;
  // Keyed on the tree's shape only: moving, scrolling or turning objects changes rectangles,
  // which every walk works out afresh from the live transforms, not which objects are shown.
  if (!t.built || t.structure != scene_.structureVersion()) {
    t.entries.clear();
    for (const auto& root : scene_.roots()) t.Add(*this, *root, 0);
    t.structure = scene_.structureVersion();
    t.built = true;
  }
  return t;
}

template <class Visit>
void UISystem::WalkShown(Visit&& visit) const {
  // Shown must run before shown_ is used, as it creates the cache on the first query.
  const ShownTree& t = Shown();
  // The walk's scratch belongs to the cache; queries do not nest, so one stack serves.
  std::vector<UINode>& stack = shown_->stack;
  const std::size_t n = t.entries.size();
  for (std::size_t i = 0; i < n;) {
    const ShownTree::Entry& e = t.entries[i];
    const auto depth = static_cast<std::size_t>(e.depth);
    UINode& node = stack[depth];
    // In pre-order the slot one level up still holds this entry's parent, already worked out, so
    // one node per depth is enough.
    ChildNodeFrom(depth > 0 ? &stack[depth - 1] : nullptr, SourceOf(*e.object), e.enabledFlags,
                  e.allFlags, &node);
    node.object = e.object;
    node.shown = true;
    // A refused descent jumps to the end of the subtree: an entry at 4 whose end is 9 continues at
    // 9, the next object outside it.
    i = visit(static_cast<const UINode&>(node)) ? i + 1 : static_cast<std::size_t>(e.end);
  }
}

// Collects hits in drawing order and reverses them at the end, since what is drawn later lies on
// top.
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
      // The point handed to HitTest is measured from the rect's lower corner, not from the pivot.
      // One accepting graphic is enough, so an object is listed once however many it has.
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

// Touches counts shared edges, so a rect that just meets the clip or the canvas border is still
// visible.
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
    // Returning false skips only a subtree; this check makes the remaining siblings fall through
    // without work once the label is found.
    if (found) return false;
    if (!(n.flags & kUIText) || !NodeVisible(n)) return true;
    for (const auto& c : n.object->components()) {
      if (!c->enabled() || !(FlagsOf(*c) & kUIText)) continue;
      if (static_cast<const Text*>(c.get())->PlainText() == plain) {
        // The break counts an object once even if several of its texts match. With nth = 2 the
        // first matching object only raises seen to 1.
        if (++seen == nth) found = n.object;
        break;
      }
    }
    return !found;
  });
  return found;
}

// Works out just this object's chain of ancestors, without the cached list, so it can also answer
// for objects that are not shown.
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
      // A mask with its graphic hidden drops every graphic on its own object, while its children
      // are still walked and clipped by it.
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

// Snapshots the press state at the time of the call, so callers that clear or change that state
// must mind when they build the event.
PointerEvent UISystem::MakeEvent(Vec2 pos, Vec2 delta) const {
  PointerEvent e;
  e.position = pos;
  e.pressPosition = pressPosition_;
  e.delta = delta;
  e.dragging = dragging_;
  e.pressed = pressTarget_.get();
  return e;
}

// Expects exactly one handler bit, as the calls below compare with ==. Receivers are gathered
// first because a handler may change the component list while it runs.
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
    // Checked again for each receiver, since an earlier handler may have destroyed or disabled it.
    if (!c || !c->isActiveAndEnabled()) continue;
    if (bit == kHandlesPointerDown) c->OnPointerDown(e);
    if (bit == kHandlesPointerUp) c->OnPointerUp(e);
    if (bit == kHandlesPointerClick) c->OnPointerClick(e);
  }
}

// Settles every target from one raycast before any handler runs, so whatever OnPointerDown does to
// the tree cannot change who receives the rest of the press.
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
  // An object that handles only clicks still gets OnPointerUp and the pointer-inside updates
  // through this fallback.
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
  // The distance is from the press point, not from the last frame, and must exceed the threshold:
  // with 16, a move of (12, 12) is about 16.97 and starts a drag, a move of (16, 0) does not.
  if (!dragging_ && dragComponent_ && glm::length(pos - pressPosition_) > dragThreshold) {
    dragging_ = true;
    // A drag handler other than the pressed object takes the pointer over from it.
    if (dragTarget_.get() != upTarget_.get()) {
      Deliver(upTarget_.get(), kHandlesPointerUp, MakeEvent(pos, delta));
      upTarget_.reset();
      pressTarget_.reset();
    }
    // An object that is both drag and click target keeps its click; dragging any other object
    // gives it up.
    if (dragTarget_.get() != clickTarget_.get()) eligibleForClick_ = false;
    // Fetched only now because the OnPointerUp delivered above may have destroyed the component.
    if (Component* c = dragComponent_.get()) {
      // DragHandler is reached by a cross-cast from Component; the kUIDragHandler flag checked at
      // the press stands for the cast succeeding.
      dynamic_cast<DragHandler*>(c)->OnBeginDrag(MakeEvent(pos, delta));
    }
  }
  // Runs in the frame the drag begins too, so OnBeginDrag can be followed at once by an OnDrag
  // with the same delta.
  if (dragging_ && (delta.x != 0 || delta.y != 0)) {
    if (Component* c = dragComponent_.get()) {
      if (c->isActiveAndEnabled()) dynamic_cast<DragHandler*>(c)->OnDrag(MakeEvent(pos, delta));
    }
  }
  // Pressed widgets show their tint only while the pointer is over them.
  if (Object* t = upTarget_.get()) {
    Vec2 local;
    const UINode node = NodeOf(*t, &FlagsThunk, this);
    // NodeContains also tests the clip, so a widget scrolled out of its mask counts as not under
    // the pointer.
    const bool inside = node.shown && NodeContains(node, pos, &local);
    for (const auto& c : t->components()) {
      if (FlagsOf(*c) & kUISelectable) static_cast<Selectable*>(c.get())->SetPointerInside(inside);
    }
  }
}

void UISystem::HandleRelease(Vec2 pos) {
  // Built before the members are cleared, so handlers still see the pressed object and whether a
  // drag was running.
  const PointerEvent e = MakeEvent(pos, {0, 0});
  Ref<Object> up = upTarget_;
  Ref<Object> click = clickTarget_;
  const bool eligible = eligibleForClick_;
  const bool wasDragging = dragging_;
  Ref<Component> drag = dragComponent_;
  // All press state is copied out and cleared before any handler runs, so a handler that calls
  // back into this system finds no press in progress.
  pressActive_ = false;
  dragging_ = false;
  upTarget_.reset();
  pressTarget_.reset();
  clickTarget_.reset();
  dragTarget_.reset();
  dragComponent_.reset();

  Deliver(up.get(), kHandlesPointerUp, e);
  if (eligible && click) {
    // Hits are taken again after OnPointerUp. Handlers are compared rather than raw hits, so
    // releasing over another child of the same button still clicks it.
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

// Ends the press through the normal release path with the click ruled out, so targets still get
// OnPointerUp and a running drag its OnEndDrag.
void UISystem::CancelPress() {
  if (!pressActive_) return;
  eligibleForClick_ = false;
  HandleRelease(lastPosition_);
}

void UISystem::ProcessInput() {
  const Vec2 pos = input_.pointerPosition();
  if (input_.pointerDown()) {
    // A new press can arrive while the last one is still open; closing it first keeps its targets
    // from being overwritten without a release.
    CancelPress();
    // Hit-test against this frame's tree: it may have changed since the last layout pass.
    UpdateLayout();
    HandlePress(pos);
  }
  if (pressActive_) {
    // On the press frame the delta is zero, because HandlePress has just set lastPosition_.
    HandleHeld(pos, pos - lastPosition_);
    lastPosition_ = pos;
  }
  // The held test ends a press whose up event did not arrive. A press and release within one frame
  // pass through all three steps.
  if (pressActive_ && (input_.pointerUp() || !input_.pointerHeld())) HandleRelease(pos);

  // Comes after the pointer, so a press that moves or ends focus decides where this frame's typing
  // goes.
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
  // Serial 0 means not registered, so a second registration does nothing. Counting starts at 1 to
  // keep that value free.
  if (!c || c->serial_ != 0) return;
  c->serial_ = ++nextColliderSerial_;
  colliders_.emplace_back(c);
}

void UISystem::UnregisterCollider(Collider2D* c) {
  if (!c || c->serial_ == 0) return;
  // A collider registered again gets a new serial, so overlaps it had before count as new entries.
  c->serial_ = 0;
  std::erase_if(colliders_, [c](const Ref<Collider2D>& r) { return !r || r.get() == c; });
}

void UISystem::UpdateTriggers() {
  // Must come first: the loop below uses each reference without a null test.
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
      // Ordering the serials makes the key the same from either side: 3 and 7 give 3 * 2^32 + 7 =
      // 12884901895.
      const std::uint64_t key = (static_cast<std::uint64_t>(lo) << 32) | hi;
      now.insert(key);
      // Entry means overlapping now but not in the last pass. A pair that parts and meets again is
      // reported again.
      if (!overlapping_.contains(key)) entered.emplace_back(a, b);
    }
  }
  // Stored before anyone is told, so the new set is already in place while the callbacks run.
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
    // Tested again because the first callback may have destroyed either collider.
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
  // Set before the callbacks so that they see the new focus. If losing focus makes the old field
  // move it elsewhere, the test below keeps `field` from being told it has it.
  focused_ = field;
  if (old) old->SetFocusedState(false);
  if (field && focused_.get() == field) field->SetFocusedState(true);
}

}  // namespace engine
