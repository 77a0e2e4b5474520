// The object model: a tree of named objects, each with an active flag, an ordered list of children,
// a transform (a rect transform for UI objects) and components. Components are the game's code; the
// scene calls their handlers. References between them are weak handles (Ref) that test empty once
// the object or component has been destroyed; destruction takes effect at the end of the frame.
//
// [SECTION] Tracked and Ref   [SECTION] Transform and RectTransform   [SECTION] Object
// [SECTION] Component
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/math.h"

namespace engine {

class Object;
class Component;
class Scene;
class Routine;
struct PointerEvent;
class Collider2D;

// [SECTION] Tracked and Ref ---------------------------------------------------------------------

// Lifetimes of everything a Ref can point at: one slot per live object or component, whose
// generation moves on when its holder is destroyed. A Ref keeps the slot and the generation it saw,
// so testing it costs a table read and copying it costs nothing (no shared counts, no allocation).
namespace detail {
inline constexpr std::uint32_t kNoSlot = 0xFFFFFFFFu;
// The table is a plain aggregate of pointers and counts, constant-initialised on every toolchain
// (a standard container need not be), so objects made during static initialisation find it ready.
// Its storage lives as long as the program.
struct Lifetimes {
  std::uint32_t* generation = nullptr;  // per slot
  std::uint32_t slots = 0;
  std::uint32_t slotCapacity = 0;
  std::uint32_t* unused = nullptr;  // slots free for reuse, a stack
  std::uint32_t unusedCount = 0;
  std::uint32_t unusedCapacity = 0;
  std::uint32_t Acquire();
  void Release(std::uint32_t slot);
};
extern constinit Lifetimes gLifetimes;
}  // namespace detail

// Base of everything a Ref can point at: holds the lifetime slot that expires on destruction.
class Tracked {
 public:
  Tracked() : slot_(detail::gLifetimes.Acquire()) {}
  virtual ~Tracked() { ExpireToken(); }
  Tracked(const Tracked&) = delete;
  Tracked& operator=(const Tracked&) = delete;

  // The slot and its generation, or kNoSlot once expired.
  std::uint32_t lifetimeSlot() const { return slot_; }
  std::uint32_t lifetimeGeneration() const {
    return slot_ == detail::kNoSlot ? 0 : detail::gLifetimes.generation[slot_];
  }

 protected:
  void ExpireToken() {
    if (slot_ == detail::kNoSlot) return;
    detail::gLifetimes.Release(slot_);
    slot_ = detail::kNoSlot;
  }

 private:
  std::uint32_t slot_;
};

// A weak reference to an object or component. get() is null once the target has been destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) {
    if (!p) return;
    const auto* t = static_cast<const Tracked*>(p);
    slot_ = t->lifetimeSlot();
    if (slot_ == detail::kNoSlot) return;
    generation_ = t->lifetimeGeneration();
    ptr_ = p;
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

  T* get() const {
    return slot_ != detail::kNoSlot && detail::gLifetimes.generation[slot_] == generation_
               ? ptr_
               : nullptr;
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  void reset() { *this = Ref(); }

 private:
  T* ptr_ = nullptr;
  std::uint32_t slot_ = detail::kNoSlot;
  std::uint32_t generation_ = 0;
};

// [SECTION] Transform and RectTransform ----------------------------------------------------------

// Rect layout of a UI object, in canvas units. The parent's rect, the anchors and the pivot decide
// where anchoredPosition is measured from, exactly as component engines lay out UI.
struct RectTransform {
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0.0f, 0.0f};
  Vec2 sizeDelta{100.0f, 100.0f};

  // Stretch to fill the parent (anchors 0..1, no size delta).
  void Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    anchoredPosition = {0, 0};
  }
};

class Transform {
 public:
  explicit Transform(Object& owner) : owner_(owner) {}

  Vec3 localPosition() const;
  void SetLocalPosition(const Vec3& p);
  Quat localRotation() const { return localRotation_; }
  void SetLocalRotation(const Quat& q);
  Vec3 localEulerAngles() const { return EulerFromQuat(localRotation_); }
  void SetLocalEulerAngles(const Vec3& e) { SetLocalRotation(QuatFromEuler(e)); }
  Vec3 localScale() const { return localScale_; }
  void SetLocalScale(const Vec3& s);

  // World space: canvas units for UI objects, scene units for 3D objects.
  Vec3 position() const;
  void SetPosition(const Vec3& p);
  Quat rotation() const;
  void SetRotation(const Quat& q);
  Vec3 eulerAngles() const { return EulerFromQuat(rotation()); }
  void SetEulerAngles(const Vec3& e) { SetRotation(QuatFromEuler(e)); }
  Vec3 lossyScale() const;

  Mat4 localToWorld() const;
  Mat4 worldToLocal() const;
  Vec3 TransformPoint(const Vec3& p) const;
  Vec3 InverseTransformPoint(const Vec3& p) const;
  Vec3 TransformDirection(const Vec3& d) const;
  Vec3 forward() const { return TransformDirection({0, 0, 1}); }
  Vec3 right() const { return TransformDirection({1, 0, 0}); }
  Vec3 up() const { return TransformDirection({0, 1, 0}); }

 private:
  friend class Object;
  void NoteChanged();
  Object& owner_;
  Vec3 localPosition_{0, 0, 0};  // for UI objects only z is used; x and y come from the rect
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1, 1, 1};
};

// [SECTION] Object -------------------------------------------------------------------------------

class Object final : public Tracked {
 public:
  // Creates an object under `parent` (a scene root when null). UI objects carry a rect transform.
  static Object* Create(std::string name, Object* parent = nullptr);
  static Object* CreateUI(std::string name, Object* parent = nullptr);
  // Marks for destruction at the end of the frame (children included).
  static void Destroy(Object* object);
  static void Destroy(Component* component);

  ~Object() override;

  std::string name;

  Scene& scene() const { return *scene_; }

  // Tree and sibling order (the drawing and layout order).
  Object* parent() const { return parent_; }
  void SetParent(Object* newParent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Object* GetChild(int index) const {
    return index < 0 || index >= childCount() ? nullptr
                                              : children_[static_cast<std::size_t>(index)].get();
  }
  std::vector<Object*> children() const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  // A '/'-separated path of child names below this object; the first match at each step.
  Object* Find(std::string_view path) const;
  // The path from the scene root, starting with the root's name ("Canvas/Shop/Title").
  std::string Path() const;
  bool IsChildOf(const Object* ancestor) const;

  // Active flags: hiding an object hides its subtree.
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  // True from Destroy until the end of the frame, when the object goes away.
  bool destroying() const { return destroying_; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  bool isUI() const { return rect_ != nullptr; }
  RectTransform* rectTransform() { return rect_; }
  const RectTransform* rectTransform() const { return rect_; }
  // The rect relative to the pivot, in the object's own units, and its size.
  Rect localRect() const;
  Vec2 size() const;
  void SetSize(Vec2 s);
  // Axis-aligned bounds of the rect in canvas space.
  Rect worldRect() const;

  // Components.
  template <class T, class... Args>
  T* AddComponent(Args&&... args);
  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class Scene;
  friend class Transform;
  friend class Component;
  Object(Scene& scene, std::string n, bool ui);
  Component* AttachComponent(std::unique_ptr<Component> c);
  void PropagateActive(bool parentActive);
  Vec2 LocalPivotPositionInParent() const;

  Scene* scene_;
  Object* parent_ = nullptr;
  std::vector<std::unique_ptr<Object>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Transform transform_;
  RectTransform* rect_ = nullptr;  // UI objects: a slot of the scene's rect store
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroying_ = false;
  bool sweeping_ = false;  // being freed with the frame's destructions
  // Components whose class overrides OnDisable or OnDestroy, and routines of its components that
  // have not ended: an object with neither is destroyed without visiting its components.
  std::uint32_t teardownComponents_ = 0;
  std::uint32_t liveRoutines_ = 0;
};

// [SECTION] Component ----------------------------------------------------------------------------

// Base of every component. Handlers, in the order the scene calls them: Awake (creation), OnEnable
// (shown), OnDisable (hidden), Start (first frame), Update (per frame), OnDestroy (destroyed), and
// the pointer and trigger handlers delivered by the UI layer.
class Component : public Tracked {
 public:
  ~Component() override;

  Object& gameObject() const { return *object_; }
  Transform& transform() const { return object_->transform(); }
  RectTransform* rectTransform() const { return object_->rectTransform(); }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  bool isActiveAndEnabled() const { return enabled_ && object_->activeInHierarchy() && born_; }
  bool destroying() const { return destroying_ || object_->destroying(); }

  // Runs a routine owned by this component: it runs at once up to its first wait, then from the
  // frame loop; it stops when the object is hidden or destroyed. Returns an id for StopCoroutine.
  int StartCoroutine(Routine routine);
  void StopCoroutine(int id);
  void StopAllCoroutines();

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void Update() { wantsUpdate_ = false; }
  virtual void OnDestroy() {}
  virtual void OnPointerDown(const PointerEvent&) {}
  virtual void OnPointerUp(const PointerEvent&) {}
  virtual void OnPointerClick(const PointerEvent&) {}
  virtual void OnTriggerEnter2D(Collider2D&) {}

  // The type name shown in UI dumps.
  virtual const char* TypeName() const { return "Component"; }

  // Which pointer handlers the component's class overrides (PointerHandlerBit), known from its
  // type when it is added, so pointer delivery can bubble past objects that ignore the pointer.
  unsigned pointerHandlers() const { return pointerHandlers_; }

  // Bits a higher layer derives from the component's class (the UI layer's kinds: graphic, text,
  // layout group and so on), worked out by the classifier that layer installs when the component
  // is attached, so walks over many objects read a field instead of asking the type each time.
  using Classifier = unsigned (*)(const Component&);
  static void SetClassifier(Classifier classifier);
  // The class bits; a component attached before the classifier was installed is classified now.
  unsigned classFlags() const;

 protected:
  Component() = default;

 private:
  friend class Object;
  friend class Scene;
  Object* object_ = nullptr;
  bool enabled_ = true;
  bool born_ = false;          // Awake has been called
  bool enabledState_ = false;  // OnEnable called and not yet matched by OnDisable
  bool started_ = false;
  bool wantsUpdate_ = true;  // the class overrides Update (known when the component is added)
  bool destroying_ = false;
  bool handlesTeardown_ = true;     // the class overrides OnDisable or OnDestroy
  std::size_t updateIndex_ = 0;     // position in the scene's list of components to update
  std::uint32_t routineCount_ = 0;  // routines it owns that have not ended
  unsigned pointerHandlers_ = 0;
  mutable unsigned classFlags_ = 0;
  mutable bool classified_ = false;
};

enum PointerHandlerBit : unsigned {
  kHandlesPointerDown = 1u << 0,
  kHandlesPointerUp = 1u << 1,
  kHandlesPointerClick = 1u << 2,
};

// Gives a component class its dump name: TC_COMPONENT(Image) inside the class body.
#define TC_COMPONENT(Name)                \
  const char* TypeName() const override { \
    return #Name;                         \
  }

// ---- templates ----------------------------------------------------------------------------------

template <class T, class... Args>
T* Object::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
  auto c = std::make_unique<T>(std::forward<Args>(args)...);
  using Handler = void (Component::*)(const PointerEvent&);
  unsigned bits = 0;
  if constexpr (!std::is_same_v<decltype(&T::OnPointerDown), Handler>) bits |= kHandlesPointerDown;
  if constexpr (!std::is_same_v<decltype(&T::OnPointerUp), Handler>) bits |= kHandlesPointerUp;
  if constexpr (!std::is_same_v<decltype(&T::OnPointerClick), Handler>)
    bits |= kHandlesPointerClick;
  c->pointerHandlers_ = bits;
  using Plain = void (Component::*)();
  c->wantsUpdate_ = !std::is_same_v<decltype(&T::Update), Plain>;
  c->handlesTeardown_ = !std::is_same_v<decltype(&T::OnDisable), Plain> ||
                        !std::is_same_v<decltype(&T::OnDestroy), Plain>;
  return static_cast<T*>(AttachComponent(std::move(c)));
}

template <class T>
T* Object::GetComponent() const {
  for (const auto& c : components_) {
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  }
  return nullptr;
}

template <class T>
T* Object::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (const auto& child : children_) {
    if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> Object::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy_) return out;
  for (const auto& c : components_) {
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  for (const auto& child : children_) {
    auto sub = child->GetComponentsInChildren<T>(includeInactive);
    out.insert(out.end(), sub.begin(), sub.end());
  }
  return out;
}

template <class T>
T* Object::GetComponentInParent() const {
  for (const Object* o = this; o; o = o->parent_) {
    if (T* t = o->GetComponent<T>()) return t;
  }
  return nullptr;
}

}  // namespace engine
