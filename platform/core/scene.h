// The scene: owns the root objects and runs the frame. A frame runs, in order: input hooks, first-
// frame handlers (Start) of components shown since the last frame, per-frame handlers (Update),
// routines, tweens, late hooks (2D triggers, layout), end-of-frame routines, deferred destruction,
// then end hooks (the preferences commit). Objects built inside a BuildScope get their creation and
// when-shown handlers when the outermost scope closes, so builders can set fields first.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/core/time.h"

namespace engine {

struct TweenData;

enum class FramePhase { Input = 0, Late = 1, Render = 2, End = 3 };

class Scene {
 public:
  Scene();
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  Time time;

  // The scene of the installed context.
  static Scene& Current();

  const std::vector<std::unique_ptr<Object>>& roots() const { return roots_; }
  // Finds by a path from the scene root ("Canvas/Shop/Title"); a leading '/' is allowed.
  Object* Find(std::string_view path) const;

  // Runs one frame of `realSeconds` of real time.
  void RunFrame(float realSeconds);

  // Hooks the engine layers and backends register (UI input, layout, triggers, drawing, commit).
  int AddHook(FramePhase phase, std::function<void()> fn);
  void RemoveHook(int id);

  // Destroys everything now (end of a run or of a test), calling OnDisable/OnDestroy.
  void Clear();

  // Components queued for their creation handler (inside a build scope).
  bool building() const { return buildDepth_ > 0; }

  // Runtime statistics for tests and benchmarks.
  std::size_t objectCount() const { return objectCount_; }
  std::size_t componentCount() const { return componentCount_; }
  // Moves on whenever the shape of the tree changes: objects or components made, destroyed,
  // moved, reordered, shown, hidden, enabled or disabled. Passes that cache what they found in the
  // tree (the UI layout) rebuild it when this has moved.
  std::uint64_t structureVersion() const { return structureVersion_; }
  void NoteStructureChanged() { ++structureVersion_; }
  // Moves on whenever a transform's position, rotation or scale is set through its methods (rect
  // transforms' plain fields are read afresh by every pass and need no note).
  std::uint64_t transformVersion() const { return transformVersion_; }
  void NoteTransformChanged() { ++transformVersion_; }
  std::size_t routineCount() const { return routines_.size(); }

  // ---- used by Object, Component, routines and tweens
  Object* CreateObject(std::string name, Object* parent, bool ui);
  void Register(Component* c);
  void Unregister(Component* c);
  void BirthIfReady(Component* c);
  void EnableComponent(Component* c);
  void DisableComponent(Component* c);
  void QueueDestroy(Object* o);
  void QueueDestroy(Component* c);
  void NoteObjectCreated() { ++objectCount_; }
  // Rect transforms live side by side in blocks rather than one allocation each, so the layout
  // pass reads and writes them as a stream.
  RectTransform* AcquireRect();
  void ReleaseRect(RectTransform* rect) { freeRects_.push_back(rect); }
  void NoteObjectFreed() { --objectCount_; }
  void AdoptRoot(std::unique_ptr<Object> o);
  std::unique_ptr<Object> ReleaseRoot(Object* o);
  void InsertRoot(std::unique_ptr<Object> o, int index);
  int StartRoutine(Component* owner, Routine routine);
  void StopRoutine(Component* owner, int id);
  void StopRoutines(Component* owner);
  void StopRoutinesUnder(Object* object);
  void AddTween(std::shared_ptr<TweenData> t);
  int KillTweens(Object* target, bool complete);
  std::size_t tweenCount() const { return tweens_.size(); }
  void ActivateSubtree(Object* o);
  void DeactivateSubtree(Object* o);
  void BeginBuild() { ++buildDepth_; }
  void EndBuild();

 private:
  struct RoutineEntry {
    int id;
    Component* owner;
    Routine::Handle root;
    bool running = false;
    bool dead = false;
  };
  void RunStarts();
  void RunUpdates();
  void StepRoutines(bool endOfFrame);
  void StepTweens();
  void Sweep();
  void DestroyNow(Object* o);
  void DestroyTogether(const std::vector<Object*>& roots);
  void EndRoutine(RoutineEntry& e);
  void RunHooks(FramePhase phase);
  static Routine::Handle Leaf(Routine::Handle h);
  bool ResumeEntry(RoutineEntry& e);

  std::vector<std::unique_ptr<RectTransform[]>> rectBlocks_;
  std::vector<RectTransform*> freeRects_;
  std::size_t rectBlockUsed_ = 0;  // slots handed out of the newest block
  std::vector<std::unique_ptr<Object>> roots_;
  // The live components whose class overrides Update, in creation order (null = freed).
  std::vector<Component*> updaters_;
  std::size_t componentCount_ = 0;
  std::uint64_t structureVersion_ = 0;
  std::uint64_t transformVersion_ = 0;
  std::vector<Ref<Component>> pendingBirth_;
  std::vector<Ref<Component>> startQueue_;
  std::vector<Ref<Object>> destroyObjects_;
  std::vector<Ref<Component>> destroyComponents_;
  // A deque: a running routine may start others, which must not move the entry being resumed.
  std::deque<RoutineEntry> routines_;
  std::vector<std::shared_ptr<TweenData>> tweens_;
  struct Hook {
    int id;
    FramePhase phase;
    std::function<void()> fn;
  };
  std::vector<Hook> hooks_;
  int nextHookId_ = 0;
  int nextRoutineId_ = 0;
  int buildDepth_ = 0;
  std::size_t objectCount_ = 0;
  bool compactUpdaters_ = false;
  bool clearing_ = false;
};

// While alive, new components wait for their creation and when-shown handlers until the outermost
// scope ends; layout builders and template instantiation run inside one.
class BuildScope {
 public:
  explicit BuildScope(Scene& s = Scene::Current()) : scene_(s) { scene_.BeginBuild(); }
  ~BuildScope() { scene_.EndBuild(); }
  BuildScope(const BuildScope&) = delete;
  BuildScope& operator=(const BuildScope&) = delete;

 private:
  Scene& scene_;
};

}  // namespace engine
