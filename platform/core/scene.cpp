// The scene's frame loop and the lifecycle of objects, components, routines and tweens.
#include "platform/core/scene.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/core/context.h"
#include "platform/core/log.h"
#include "platform/core/tween_data.h"

namespace engine {

// Owns the object tree and drives it one frame at a time. Components are born with Awake, then
// enabled, queued for Start and updated, while their routines and tweens are stepped from shared
// lists. Handlers may create, hide or destroy almost anything, so the loops here work on
// swapped-out queues, weak handles, fixed counts or indices instead of iterators. Destruction is
// only marked when asked for; Sweep later runs the teardown handlers and frees the memory.
// RunFrame fixes the order of all these steps.
Scene::Scene() = default;

// Clearing here, not in member destructors, lets OnDisable and OnDestroy run while the scene's
// lists still exist.
Scene::~Scene() {
  Clear();
}

// Aborts instead of returning null, so callers such as BeginWait can use the result unchecked.
Scene& Scene::Current() {
  Scene* s = Ctx().scene;
  if (!s) {
    std::fprintf(stderr, "engine: no scene is installed in the current context\n");
    std::abort();
  }
  return *s;
}

// The parent's child list, or roots_, takes ownership; the returned pointer is only a view. A new
// object has its own flag on, so its hierarchy flag is simply the parent's.
Object* Scene::CreateObject(std::string name, Object* parent, bool ui) {
  std::unique_ptr<Object> o(new Object(*this, std::move(name), ui));
  Object* raw = o.get();
  if (parent) {
    raw->parent_ = parent;
    raw->activeInHierarchy_ = parent->activeInHierarchy_;
    if (parent->children_.empty()) parent->children_.reserve(4);
    parent->children_.push_back(std::move(o));
  } else {
    roots_.push_back(std::move(o));
  }
  ++structureVersion_;
  return raw;
}

// Rects live in fixed blocks that never move, so the pointers objects hold stay valid as the store
// grows. Freed slots are used first. With none free, request 1025 finds the first block full,
// opens a second and takes its slot 0. A reused slot still holds its old layout, hence the reset
// before it is returned.
RectTransform* Scene::AcquireRect() {
  constexpr std::size_t kBlock = 1024;
  RectTransform* r = nullptr;
  if (!freeRects_.empty()) {
    r = freeRects_.back();
    freeRects_.pop_back();
  } else {
    if (rectBlocks_.empty() || rectBlockUsed_ == kBlock) {
      rectBlocks_.push_back(std::make_unique<RectTransform[]>(kBlock));
      rectBlockUsed_ = 0;
    }
    r = &rectBlocks_.back()[rectBlockUsed_++];
  }
  *r = RectTransform{};
  return r;
}

// "/Canvas/Shop/Title" looks for a root named "Canvas" and hands "Shop/Title" to that object. The
// first root with the name decides: if the rest is not below it, the result is null even when a
// later root has the same name.
Object* Scene::Find(std::string_view path) const {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  const std::size_t slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  for (const auto& r : roots_) {
    if (r->name == first) {
      if (slash == std::string_view::npos) return r.get();
      return r->Find(path.substr(slash + 1));
    }
  }
  return nullptr;
}

void Scene::AdoptRoot(std::unique_ptr<Object> o) {
  ++structureVersion_;
  roots_.push_back(std::move(o));
}

// Ownership passes to the caller, so dropping the result destroys the object. Null means that it
// was not a root.
std::unique_ptr<Object> Scene::ReleaseRoot(Object* o) {
  auto it = std::find_if(roots_.begin(), roots_.end(), [o](const auto& r) { return r.get() == o; });
  if (it == roots_.end()) return nullptr;
  ++structureVersion_;
  auto self = std::move(*it);
  roots_.erase(it);
  return self;
}

void Scene::InsertRoot(std::unique_ptr<Object> o, int index) {
  ++structureVersion_;
  // Out-of-range indices go to the nearest end: with three roots, -1 becomes 0 and 9 becomes 3,
  // which appends.
  index = std::clamp(index, 0, static_cast<int>(roots_.size()));
  roots_.insert(roots_.begin() + index, std::move(o));
}

// ---- components
// ----------------------------------------------------------------------------------

void Scene::Register(Component* c) {
  ++componentCount_;
  ++structureVersion_;
  // wantsUpdate_ must be settled before this call, as AddComponent does; a component skipped here
  // is not updated later.
  if (!c->wantsUpdate_) return;
  c->updateIndex_ = updaters_.size();
  updaters_.push_back(c);
}

// The slot is nulled, not erased, because erasing would shift later entries under a running
// RunUpdates and make their updateIndex_ wrong. RunFrame closes the gaps.
void Scene::Unregister(Component* c) {
  --componentCount_;
  ++structureVersion_;
  // A component that never joined the list still has index 0, which may be another's slot, so the
  // pointer is compared too.
  if (c->updateIndex_ < updaters_.size() && updaters_[c->updateIndex_] == c) {
    updaters_[c->updateIndex_] = nullptr;
    compactUpdaters_ = true;
  }
}

// Calls Awake at most once. During a build the component waits in pendingBirth_ until EndBuild; on
// a hidden object it stays unborn until ActivateSubtree reaches it.
void Scene::BirthIfReady(Component* c) {
  if (c->born_ || c->destroying()) return;
  if (buildDepth_ > 0) {
    pendingBirth_.emplace_back(c);
    return;
  }
  if (!c->object_->activeInHierarchy()) return;
  Ref<Component> ref(c);
  c->born_ = true;
  c->Awake();
  // Awake may have destroyed the component, so the handle is tested before c is touched again.
  if (!ref) return;
  if (c->enabled_ && c->object_->activeInHierarchy() && !c->destroying()) EnableComponent(c);
}

void Scene::EnableComponent(Component* c) {
  if (c->enabledState_ || !c->born_) return;
  // Set before the handler runs, so an OnEnable that hides its own object gets a matching
  // OnDisable.
  c->enabledState_ = true;
  // Queued on each enable until Start has run; RunStarts drops the duplicates.
  if (!c->started_) startQueue_.emplace_back(c);
  c->OnEnable();
}

void Scene::DisableComponent(Component* c) {
  if (!c->enabledState_) return;
  c->enabledState_ = false;
  c->OnDisable();
}

// Builds nest, and only the outermost end births anything. The list is swapped out first because
// an Awake may open another build and append to pendingBirth_ during the loop.
void Scene::EndBuild() {
  if (--buildDepth_ > 0) return;
  std::vector<Ref<Component>> pending;
  pending.swap(pendingBirth_);
  for (auto& ref : pending) {
    if (Component* c = ref.get()) BirthIfReady(c);
  }
}

namespace {
void CollectActive(Object* o, std::vector<Object*>& out) {
  out.push_back(o);
  for (int i = 0; i < o->childCount(); ++i) {
    Object* c = o->GetChild(i);
    // A child switched off by its own flag stays hidden whatever its parent does, so its whole
    // branch is left out.
    if (c->activeSelf()) CollectActive(c, out);
  }
}
}  // namespace

void Scene::ActivateSubtree(Object* root) {
  ++structureVersion_;
  std::vector<Object*> list;
  CollectActive(root, list);
  // All flags change before any handler runs, so a handler that looks at another object of the
  // subtree sees its final state.
  for (Object* o : list) o->activeInHierarchy_ = true;
  std::vector<Ref<Object>> refs(list.begin(), list.end());
  for (auto& ref : refs) {
    Object* o = ref.get();
    // An earlier handler may have destroyed this object or hidden it again.
    if (!o || !o->activeInHierarchy_) continue;
    // Indexed with the size read afresh, since a handler may add components to this object.
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      if (!c->born_) {
        if (buildDepth_ == 0) BirthIfReady(c);
      } else if (c->enabled_ && !c->destroying()) {
        EnableComponent(c);
      }
      if (!ref || !o->activeInHierarchy_) break;
    }
  }
}

void Scene::DeactivateSubtree(Object* root) {
  ++structureVersion_;
  std::vector<Object*> list;
  CollectActive(root, list);
  // As in activation, the flags change first; an object that a handler shows again meanwhile is
  // skipped below.
  for (Object* o : list) o->activeInHierarchy_ = false;
  std::vector<Ref<Object>> refs(list.begin(), list.end());
  for (auto& ref : refs) {
    Object* o = ref.get();
    if (!o || o->activeInHierarchy_) continue;
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      // Routines stop before OnDisable, so none of the component's routines is still live when the
      // handler runs.
      StopRoutines(c);
      DisableComponent(c);
      if (!ref) break;
    }
  }
}

// ---- destruction
// ---------------------------------------------------------------------------------

namespace {
void CollectAll(Object* o, std::vector<Object*>& out) {
  out.push_back(o);
  for (int i = 0; i < o->childCount(); ++i) CollectAll(o->GetChild(i), out);
}
}  // namespace

void Scene::QueueDestroy(Object* o) {
  std::vector<Object*> list;
  CollectAll(o, list);
  // The whole subtree reads as destroying at once, which keeps its components out of Start and
  // Update until Sweep, but only the top is queued.
  for (Object* each : list) each->destroying_ = true;
  destroyObjects_.emplace_back(o);
  ++structureVersion_;
}

void Scene::QueueDestroy(Component* c) {
  c->destroying_ = true;
  destroyComponents_.emplace_back(c);
  ++structureVersion_;
}

void Scene::DestroyNow(Object* root) {
  DestroyTogether({root});
}

// Destroys the subtrees of `roots` as one: every handler of every object first (each subtree in
// pre-order), then each parent drops all its doomed children in one pass, so destroying many
// siblings costs time in proportion to their number.
void Scene::DestroyTogether(const std::vector<Object*>& roots) {
  // Every object once, each subtree in pre-order (parents before children, siblings in order).
  std::vector<Object*> all;
  std::vector<Object*> tops;
  std::vector<Object*> stack;
  for (Object* root : roots) {
    // Each object is taken once whatever the order of the roots. If child B comes before its
    // parent A, B is already marked when A is walked and is not pushed again; B stays in tops but
    // is passed over below because its parent is marked.
    if (root->sweeping_) continue;  // inside a subtree already taken
    tops.push_back(root);
    stack.push_back(root);
    while (!stack.empty()) {
      Object* o = stack.back();
      stack.pop_back();
      o->sweeping_ = true;
      all.push_back(o);
      // Pushed last to first so that the stack yields the first child first.
      for (std::size_t i = o->children_.size(); i-- > 0;) {
        Object* child = o->children_[i].get();
        if (!child->sweeping_) stack.push_back(child);
      }
    }
  }
  for (Object* o : all) {
    o->destroying_ = true;
    // Nothing of its components would run: leave them unvisited (they read as destroying through
    // their object).
    if (o->teardownComponents_ == 0 && o->liveRoutines_ == 0) continue;
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      c->destroying_ = true;
      StopRoutines(c);
      DisableComponent(c);
      if (c->born_) c->OnDestroy();
    }
  }
  // Each token expires as its holder is freed below, children before parents' components: a
  // destructor that tests a Ref to an object of the batch sees it alive only while it still is.
  // A root inside another doomed subtree goes with it.
  std::vector<Object*> parents;
  bool fromRoots = false;
  for (Object* top : tops) {
    Object* p = top->parent_;
    if (p && p->sweeping_) continue;
    if (p) {
      parents.push_back(p);
    } else {
      fromRoots = true;
    }
  }
  // Sorting brings equal parents together, so each child list is compacted once however many
  // children it loses.
  std::sort(parents.begin(), parents.end());
  parents.erase(std::unique(parents.begin(), parents.end()), parents.end());
  std::vector<std::unique_ptr<Object>> doomed;
  // Compacts in place and keeps sibling order: [a, X, b, Y] with X and Y marked becomes [a, b],
  // and X and Y move to doomed. Nothing is freed until the lists are whole again, so destructors
  // do not meet a half-edited list.
  auto drop = [&doomed](std::vector<std::unique_ptr<Object>>& list) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (list[i]->sweeping_) {
        doomed.push_back(std::move(list[i]));
      } else {
        if (kept != i) list[kept] = std::move(list[i]);
        ++kept;
      }
    }
    list.resize(kept);
  };
  for (Object* p : parents) drop(p->children_);
  if (fromRoots) drop(roots_);
  ++structureVersion_;
  doomed.clear();
}

void Scene::Sweep() {
  // Handlers run during the sweep may destroy more; keep going until nothing is queued.
  for (int pass = 0; pass < 16 && (!destroyComponents_.empty() || !destroyObjects_.empty());
       ++pass) {
    // Components go before objects, so the owner of each is still alive here.
    std::vector<Ref<Component>> comps;
    comps.swap(destroyComponents_);
    for (auto& ref : comps) {
      Component* c = ref.get();
      if (!c) continue;
      StopRoutines(c);
      DisableComponent(c);
      if (c->born_) c->OnDestroy();
      Object* o = c->object_;
      // Expired before it is freed: a second queued handle to the same component now tests empty
      // and is skipped.
      c->ExpireToken();
      auto it = std::find_if(o->components_.begin(), o->components_.end(),
                             [c](const auto& p) { return p.get() == c; });
      if (it != o->components_.end()) {
        // DestroyTogether skips objects whose count is zero, so the count must follow the
        // component out.
        if (c->handlesTeardown_) --o->teardownComponents_;
        // Held until after the erase, so its destructor runs when the list no longer contains it.
        std::unique_ptr<Component> dead = std::move(*it);
        o->components_.erase(it);
      }
    }
    std::vector<Ref<Object>> objs;
    objs.swap(destroyObjects_);
    std::vector<Object*> roots;
    roots.reserve(objs.size());
    for (auto& ref : objs) {
      if (Object* o = ref.get()) roots.push_back(o);
    }
    if (!roots.empty()) DestroyTogether(roots);
  }
}

// Destroys at once instead of at the end of a frame. The roots are read again on each turn because
// handlers may create new ones; the queues are emptied last, once nothing they name remains.
void Scene::Clear() {
  clearing_ = true;
  while (!roots_.empty()) DestroyNow(roots_.back().get());
  destroyObjects_.clear();
  destroyComponents_.clear();
  startQueue_.clear();
  pendingBirth_.clear();
  for (auto& e : routines_) {
    if (e.root && !e.running) e.root.destroy();
  }
  routines_.clear();
  tweens_.clear();
  updaters_.clear();
  ++structureVersion_;
  clearing_ = false;
}

// ---- routines
// ------------------------------------------------------------------------------------

void BeginWait(WaitState& state, WaitKind kind, double seconds) {
  Scene& s = Scene::Current();
  state.kind = kind;
  state.frame = s.time.frameCount;
  state.predicate = nullptr;
  if (kind == WaitKind::GameSeconds) state.until = s.time.time + seconds;
  if (kind == WaitKind::RealSeconds) state.until = s.time.unscaledTime + seconds;
}

// Follows the links set when one routine awaits another; the innermost one holds the wait that
// matters.
Routine::Handle Scene::Leaf(Routine::Handle h) {
  while (h.promise().child) h = h.promise().child;
  return h;
}

// Resumes the innermost routine of an entry; returns false when the entry has ended.
bool Scene::ResumeEntry(RoutineEntry& e) {
  Routine::Handle leaf = Leaf(e.root);
  // Cleared so that the finished wait is not read again; the next co_await on a wait records a new
  // one.
  leaf.promise().wait.kind = WaitKind::None;
  e.running = true;
  leaf.resume();
  e.running = false;
  // An ending child hands control straight back to its parent, so one resume can finish the whole
  // chain. The entry may also have been stopped from inside its own code, in which case the frame
  // is freed only now that it is off the stack.
  if (e.dead || e.root.done()) {
    EndRoutine(e);
    e.root.destroy();
    e.root = {};
    return false;
  }
  return true;
}

// Returns 0 when nothing is started; the unused routine then frees its own frame. The id may
// belong to a routine that has already ended if it never waited.
int Scene::StartRoutine(Component* owner, Routine routine) {
  if (!routine.valid()) return 0;
  if (!owner || !owner->gameObject().activeInHierarchy() || owner->destroying()) {
    LogWarning("a routine was not started because its object \"" +
               (owner ? owner->gameObject().name : std::string("?")) + "\" is hidden or destroyed");
    return 0;
  }
  const int id = ++nextRoutineId_;
  routines_.push_back(RoutineEntry{id, owner, routine.release()});
  ++owner->routineCount_;
  ++owner->object_->liveRoutines_;
  // Runs at once up to its first wait. The entry is addressed by id since the list may grow.
  for (auto& e : routines_) {
    if (e.id == id) {
      ResumeEntry(e);
      break;
    }
  }
  return id;
}

// Marks an entry ended; its owner is still alive whenever an entry ends (destruction stops the
// owner's routines before the owner goes).
void Scene::EndRoutine(RoutineEntry& e) {
  if (e.dead) return;
  e.dead = true;
  --e.owner->routineCount_;
  --e.owner->object_->liveRoutines_;
}

void Scene::StopRoutine(Component* owner, int id) {
  if (owner->routineCount_ == 0) return;
  for (auto& e : routines_) {
    if (e.id == id && e.owner == owner && !e.dead) {
      EndRoutine(e);
      // A running routine cannot free its own frame, so it is only marked dead and ResumeEntry
      // destroys it after control returns.
      if (!e.running) {
        e.root.destroy();
        e.root = {};
      }
    }
  }
}

void Scene::StopRoutines(Component* owner) {
  if (owner->routineCount_ == 0) return;
  for (auto& e : routines_) {
    if (e.owner == owner && !e.dead) {
      EndRoutine(e);
      if (!e.running) {
        e.root.destroy();
        e.root = {};
      }
    }
  }
}

void Scene::StopRoutinesUnder(Object* object) {
  std::vector<Object*> list;
  CollectAll(object, list);
  for (Object* o : list) {
    for (auto& c : o->components_) StopRoutines(c.get());
  }
}

// Called twice a frame: the first pass serves every wait but EndOfFrame, the second only that one.
void Scene::StepRoutines(bool endOfFrame) {
  // Routines started during the pass have already run to their first wait and are left for a later
  // pass.
  const std::size_t n = routines_.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (routines_[i].dead) continue;
    const WaitState& w = Leaf(routines_[i].root).promise().wait;
    bool ready = false;
    switch (w.kind) {
      case WaitKind::None:
        ready = !endOfFrame;
        break;
      case WaitKind::GameSeconds:
        // The slack absorbs rounding in summed frame times, which could otherwise delay a wait by
        // a frame.
        ready = !endOfFrame && time.time + 1e-9 >= w.until;
        break;
      case WaitKind::RealSeconds:
        ready = !endOfFrame && time.unscaledTime + 1e-9 >= w.until;
        break;
      case WaitKind::NextFrame:
        // A routine started from Update in frame 10 is passed over by that frame's step, since 10
        // > 10 is false, and resumes in frame 11.
        ready = !endOfFrame && time.frameCount > w.frame;
        break;
      case WaitKind::EndOfFrame:
        ready = endOfFrame;
        break;
      case WaitKind::Until:
        ready = !endOfFrame && (!w.predicate || w.predicate());
        break;
    }
    if (ready) ResumeEntry(routines_[i]);
  }
  // Ended entries are removed only here, so indices hold while the pass runs.
  std::erase_if(routines_, [](const RoutineEntry& e) { return e.dead && !e.running; });
}

// ---- tweens
// --------------------------------------------------------------------------------------

void Scene::AddTween(std::shared_ptr<TweenData> t) {
  // StepTweens skips a tween in the frame that made it, so time that passed before it existed is
  // not counted.
  t->createdFrame = time.frameCount;
  tweens_.push_back(std::move(t));
}

int Scene::KillTweens(Object* target, bool complete) {
  int n = 0;
  const std::size_t count = tweens_.size();
  for (std::size_t i = 0; i < count; ++i) {
    // The copied pointer keeps the tween alive if the list changes during Kill.
    std::shared_ptr<TweenData> t = tweens_[i];
    if (t->active && t->hasTarget && t->target.get() == target) {
      Tween(t).Kill(complete);
      ++n;
    }
  }
  return n;
}

void Scene::StepTweens() {
  const std::size_t n = tweens_.size();
  for (std::size_t i = 0; i < n; ++i) {
    std::shared_ptr<TweenData> t = tweens_[i];
    if (!t->active || t->createdFrame == time.frameCount) continue;
    // A tween whose target is gone ends quietly, without onComplete.
    if (t->hasTarget && !t->target) {
      t->active = false;
      continue;
    }
    t->elapsed += t->unscaled ? time.unscaledDeltaTime : time.deltaTime;
    // A little slack so that a whole number of frames ends a tween of that length exactly.
    const bool done = t->elapsed + 1e-6 >= t->duration;
    // A finished tween gets exactly 1, so it lands on its end value; this also avoids dividing by
    // a zero duration.
    t->Apply(done || t->duration <= 0 ? 1.0f : static_cast<float>(t->elapsed / t->duration));
    if (done) {
      // Set before the callback, which therefore sees the tween as ended.
      t->active = false;
      if (t->onComplete) t->onComplete();
    }
  }
  std::erase_if(tweens_, [](const auto& t) { return !t->active; });
}

// ---- the frame
// -----------------------------------------------------------------------------------

int Scene::AddHook(FramePhase phase, std::function<void()> fn) {
  hooks_.push_back(Hook{++nextHookId_, phase, std::move(fn)});
  return nextHookId_;
}

void Scene::RemoveHook(int id) {
  std::erase_if(hooks_, [id](const Hook& h) { return h.id == id; });
}

// A hook added during a phase first runs the next time that phase comes; one removed during it may
// still run once more.
void Scene::RunHooks(FramePhase phase) {
  // Copy: a hook may add or remove hooks.
  std::vector<Hook> copy = hooks_;
  for (auto& h : copy) {
    if (h.phase == phase) h.fn();
  }
}

void Scene::RunStarts() {
  std::vector<Ref<Component>> queue;
  queue.swap(startQueue_);
  for (auto& ref : queue) {
    Component* c = ref.get();
    // A component hidden before its first frame is dropped here, but its next enable queues it
    // again because started_ is still false.
    if (!c || c->started_ || !c->enabledState_ || c->destroying()) continue;
    c->started_ = true;
    c->Start();
  }
}

void Scene::RunUpdates() {
  // Components added during the loop wait for the next frame, and the started_ test keeps Update
  // from preceding Start.
  const std::size_t n = updaters_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = updaters_[i];
    if (!c || !c->wantsUpdate_ || !c->started_ || !c->enabledState_ || c->destroying()) continue;
    c->Update();
  }
}

// Starts come before updates, and routines and tweens move after them. Late hooks and end-of-frame
// waits can still see objects marked for destruction; Render hooks run after the sweep.
void Scene::RunFrame(float realSeconds) {
  time.Advance(realSeconds);
  RunHooks(FramePhase::Input);
  RunStarts();
  RunUpdates();
  StepRoutines(false);
  StepTweens();
  RunHooks(FramePhase::Late);
  StepRoutines(true);
  Sweep();
  if (compactUpdaters_) {
    std::erase(updaters_, nullptr);
    // Positions are renumbered so Unregister still finds its slot: [A, null, B] becomes [A, B] and
    // B's index goes from 2 to 1.
    for (std::size_t i = 0; i < updaters_.size(); ++i) updaters_[i]->updateIndex_ = i;
    compactUpdaters_ = false;
  }
  RunHooks(FramePhase::Render);
  RunHooks(FramePhase::End);
}

}  // namespace engine
