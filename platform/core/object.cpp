// Objects, transforms and rect layout; components' enable and destroy entry points.
#include "platform/core/object.h"

#include <algorithm>
#include <cstdlib>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/log.h"
#include "platform/core/scene.h"

namespace engine {

// ---- Lifetimes
// -----------------------------------------------------------------------------------

namespace detail {

// Only the main thread makes and destroys objects and components.
constinit Lifetimes gLifetimes;

namespace {

// Grows `*data` (holding `count` entries) to room for at least one more; aborts when memory is out,
// as a failed container growth would.
void Grow(std::uint32_t** data, std::uint32_t* capacity) {
  // Capacity doubles from 1024 entries, so repeated growth costs little per slot.
  const std::uint32_t next = *capacity == 0 ? 1024u : *capacity * 2u;
  void* grown = std::realloc(*data, std::size_t{next} * sizeof(std::uint32_t));
  if (!grown) {
    LogError("objects: out of memory for the lifetime table");
    std::abort();
  }
  *data = static_cast<std::uint32_t*>(grown);
  *capacity = next;
}

}  // namespace

std::uint32_t Lifetimes::Acquire() {
  // Released slots are reused last in, first out. Their generation is kept, not reset, because it
  // is what tells the new holder from the earlier ones.
  if (unusedCount > 0) return unused[--unusedCount];
  if (slots == slotCapacity) Grow(&generation, &slotCapacity);
  generation[slots] = 0;
  return slots++;
}

void Lifetimes::Release(std::uint32_t slot) {
  // Advancing the generation at release makes a number recorded for the old holder stop matching
  // at once, before the slot is handed out again.
  ++generation[slot];
  if (unusedCount == unusedCapacity) Grow(&unused, &unusedCapacity);
  unused[unusedCount++] = slot;
}

}  // namespace detail

// ---- Transform
// -----------------------------------------------------------------------------------

void Transform::NoteChanged() {
  owner_.scene_->NoteTransformChanged();
}

void Transform::SetLocalRotation(const Quat& q) {
  localRotation_ = q;
  NoteChanged();
}

void Transform::SetLocalScale(const Vec3& s) {
  localScale_ = s;
  NoteChanged();
}

Vec3 Transform::localPosition() const {
  // A UI object's x and y follow from its anchors, pivot and parent rectangle, so only z is read
  // from the stored position.
  if (!owner_.isUI()) return localPosition_;
  const Vec2 p = owner_.LocalPivotPositionInParent();
  return {p.x, p.y, localPosition_.z};
}

void Transform::SetLocalPosition(const Vec3& p) {
  NoteChanged();
  if (!owner_.isUI()) {
    localPosition_ = p;
    return;
  }
  const Vec2 current = owner_.LocalPivotPositionInParent();
  // anchoredPosition is a plain addend of the pivot position, so adding the difference lands
  // exactly on p: with the pivot at x 540 and a target of 600, it grows by 60.
  owner_.rect_->anchoredPosition += Vec2(p.x, p.y) - current;
  localPosition_.z = p.z;
}

// Nothing is cached: each call multiplies the matrices up to the root, so its cost grows with
// depth. A point is scaled first, then rotated, then moved, and after that goes through the
// parent's matrix.
Mat4 Transform::localToWorld() const {
  Mat4 local = glm::translate(Mat4(1.0f), localPosition()) * glm::mat4_cast(localRotation_) *
               glm::scale(Mat4(1.0f), localScale_);
  if (owner_.parent_) return owner_.parent_->transform_.localToWorld() * local;
  return local;
}

Mat4 Transform::worldToLocal() const {
  // The inverse exists only while no scale on the way to the root is zero on an axis.
  return glm::inverse(localToWorld());
}

Vec3 Transform::position() const {
  if (!owner_.parent_) return localPosition();
  // The local position is already expressed in the parent's space, so this object's own rotation
  // and scale play no part.
  return Vec3(owner_.parent_->transform_.localToWorld() * Vec4(localPosition(), 1.0f));
}

void Transform::SetPosition(const Vec3& p) {
  if (!owner_.parent_) {
    SetLocalPosition(p);
    return;
  }
  SetLocalPosition(Vec3(owner_.parent_->transform_.worldToLocal() * Vec4(p, 1.0f)));
}

Quat Transform::rotation() const {
  if (!owner_.parent_) return localRotation_;
  return owner_.parent_->transform_.rotation() * localRotation_;
}

void Transform::SetRotation(const Quat& q) {
  if (!owner_.parent_) {
    SetLocalRotation(q);
    return;
  }
  // Solves parent * local = q for the local rotation; normalizing keeps rounding errors from
  // building up over repeated calls.
  SetLocalRotation(glm::normalize(glm::inverse(owner_.parent_->transform_.rotation()) * q));
}

// Multiplies the scales axis by axis and ignores rotations, so under a rotated parent with uneven
// scale it only approximates the true world scale.
Vec3 Transform::lossyScale() const {
  if (!owner_.parent_) return localScale_;
  return owner_.parent_->transform_.lossyScale() * localScale_;
}

Vec3 Transform::TransformPoint(const Vec3& p) const {
  return Vec3(localToWorld() * Vec4(p, 1.0f));
}

Vec3 Transform::InverseTransformPoint(const Vec3& p) const {
  return Vec3(worldToLocal() * Vec4(p, 1.0f));
}

// Applies rotation alone, so position and scale leave the direction's length unchanged.
Vec3 Transform::TransformDirection(const Vec3& d) const {
  return rotation() * d;
}

// ---- Object
// --------------------------------------------------------------------------------------

Object::Object(Scene& scene, std::string n, bool ui)
    : name(std::move(n)), scene_(&scene), transform_(*this) {
  if (ui) rect_ = scene.AcquireRect();
  scene_->NoteObjectCreated();
}

Object::~Object() {
  // Children first, then components, so that components see a consistent tree while they go.
  children_.clear();
  components_.clear();
  // The rect is released after the components, so their destructors can still read the object's
  // layout.
  if (rect_) scene_->ReleaseRect(rect_);
  scene_->NoteObjectFreed();
}

namespace {
Object* CreateImpl(std::string name, Object* parent, bool ui);
}

Object* Object::Create(std::string name, Object* parent) {
  return CreateImpl(std::move(name), parent, false);
}
Object* Object::CreateUI(std::string name, Object* parent) {
  return CreateImpl(std::move(name), parent, true);
}

namespace {
Object* CreateImpl(std::string name, Object* parent, bool ui) {
  // A child belongs to its parent's scene; only an object without a parent goes to the current
  // one.
  Scene& scene = parent ? parent->scene() : Scene::Current();
  return scene.CreateObject(std::move(name), parent, ui);
}
}  // namespace

void Object::Destroy(Object* object) {
  // Null and an object already being destroyed are ignored, so callers may ask twice.
  if (!object || object->destroying_) return;
  object->scene_->QueueDestroy(object);
}

void Object::Destroy(Component* component) {
  if (!component || component->destroying_) return;
  component->object_->scene_->QueueDestroy(component);
}

// Returns a copy of the list, so a caller can reparent or reorder children while looping over it.
// The pointers do not own the objects.
std::vector<Object*> Object::children() const {
  std::vector<Object*> out;
  out.reserve(children_.size());
  for (const auto& c : children_) out.push_back(c.get());
  return out;
}

// An object does not count as its own child, which is why SetParent compares newParent with this
// separately.
bool Object::IsChildOf(const Object* ancestor) const {
  for (const Object* o = parent_; o; o = o->parent_) {
    if (o == ancestor) return true;
  }
  return false;
}

void Object::SetParent(Object* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  // A cycle would leave the subtree owning itself, with no root above it, and the walks up through
  // parent_ would not end.
  if (newParent == this || (newParent && newParent->IsChildOf(this))) {
    LogError("SetParent: \"" + name + "\" cannot become a child of its own subtree");
    return;
  }
  scene_->NoteStructureChanged();
  // The world values are read before unlinking because they are computed through the old parent_.
  const Vec3 worldPos = transform_.position();
  const Quat worldRot = transform_.rotation();
  const Vec3 worldScale = transform_.lossyScale();

  // Holds ownership between the two lists; without it, erasing the entry from the old parent would
  // destroy this object.
  std::unique_ptr<Object> self;
  if (parent_) {
    auto it = std::find_if(parent_->children_.begin(), parent_->children_.end(),
                           [this](const auto& c) { return c.get() == this; });
    self = std::move(*it);
    parent_->children_.erase(it);
  } else {
    self = scene_->ReleaseRoot(this);
  }
  parent_ = newParent;
  if (newParent) {
    newParent->children_.push_back(std::move(self));
  } else {
    scene_->AdoptRoot(std::move(self));
  }
  if (worldPositionStays) {
    transform_.SetPosition(worldPos);
    transform_.SetRotation(worldRot);
    const Vec3 ps = newParent ? newParent->transform_.lossyScale() : Vec3(1, 1, 1);
    // Divides the parent's scale out again: world scale 2 under a parent of 4 gives local 0.5. On
    // an axis where the parent's scale is zero, the world value is kept to avoid dividing by zero.
    transform_.localScale_ = {ps.x != 0 ? worldScale.x / ps.x : worldScale.x,
                              ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                              ps.z != 0 ? worldScale.z / ps.z : worldScale.z};
  }
  // This comes last, once the object is linked and placed, since the new parent may differ from
  // the old one in being active.
  PropagateActive(newParent ? newParent->activeInHierarchy_ : true);
}

void Object::PropagateActive(bool parentActive) {
  const bool should = parentActive && activeSelf_;
  // When the effective state is unchanged the subtree needs no work. Switching on an object under
  // an inactive parent ends here, with only activeSelf_ changed.
  if (should == activeInHierarchy_) return;
  if (should) {
    scene_->ActivateSubtree(this);
  } else {
    scene_->DeactivateSubtree(this);
  }
}

void Object::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  scene_->NoteStructureChanged();
  PropagateActive(parent_ ? parent_->activeInHierarchy_ : true);
}

int Object::GetSiblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : scene_->roots();
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].get() == this) return static_cast<int>(i);
  }
  return -1;
}

void Object::SetSiblingIndex(int index) {
  // The scene owns the root objects, so it does the reordering for them.
  if (!parent_) {
    auto self = scene_->ReleaseRoot(this);
    scene_->InsertRoot(std::move(self), index);
    return;
  }
  auto& list = parent_->children_;
  const int current = GetSiblingIndex();
  const int last = static_cast<int>(list.size()) - 1;
  // The object itself is counted in the list, so the highest index is size - 1. SetAsLastSibling
  // relies on this clamp when it passes a huge index.
  index = std::clamp(index, 0, last);
  if (current == index) return;
  scene_->NoteStructureChanged();
  auto self = std::move(list[static_cast<std::size_t>(current)]);
  list.erase(list.begin() + current);
  // The index is the final position even when moving forward: taking A from A, B, C leaves B, C,
  // and inserting at 2 gives B, C, A.
  list.insert(list.begin() + index, std::move(self));
}

void Object::SetAsLastSibling() {
  SetSiblingIndex(1 << 30);
}

// Descends one level per part, taking the first child with that name. Empty parts are skipped, so
// "a//b" equals "a/b" and an empty path gives this object; a missing name gives null.
Object* Object::Find(std::string_view path) const {
  const Object* cur = this;
  std::size_t start = 0;
  while (cur && start <= path.size()) {
    std::size_t slash = path.find('/', start);
    if (slash == std::string_view::npos) slash = path.size();
    const std::string_view part = path.substr(start, slash - start);
    start = slash + 1;
    if (part.empty()) {
      if (slash >= path.size()) break;
      continue;
    }
    const Object* next = nullptr;
    for (const auto& c : cur->children_) {
      if (c->name == part) {
        next = c.get();
        break;
      }
    }
    cur = next;
    if (slash >= path.size()) break;
  }
  return const_cast<Object*>(cur);
}

std::string Object::Path() const {
  // The path starts with the root's own name, whereas Find expects one relative to the object it
  // is called on.
  if (!parent_) return name;
  return parent_->Path() + "/" + name;
}

// ---- rect layout
// ---------------------------------------------------------------------------------

namespace {
Vec2 ParentSize(const Object* parent) {
  // A root, or a child of an object that is not UI, is laid out against the whole canvas.
  if (parent && parent->isUI()) return parent->size();
  return {kCanvasWidth, kCanvasHeight};
}
}  // namespace

Vec2 Object::size() const {
  if (!rect_) return {0, 0};
  // The anchors span a fraction of the parent and sizeDelta is added: anchors 0 to 1 with -40 on a
  // width of 1080 give 1040. With equal anchors the size is sizeDelta alone.
  return ParentSize(parent_) * (rect_->anchorMax - rect_->anchorMin) + rect_->sizeDelta;
}

void Object::SetSize(Vec2 s) {
  if (!rect_) return;
  // Solves size() for sizeDelta and leaves the anchors alone, so a stretched object still follows
  // later changes of its parent's size.
  rect_->sizeDelta = s - ParentSize(parent_) * (rect_->anchorMax - rect_->anchorMin);
}

Rect Object::localRect() const {
  if (!rect_) return {};
  const Vec2 s = size();
  // The pivot is the origin of local space: a width of 200 with pivot 0.5 starts at x = -100.
  return {-rect_->pivot.x * s.x, -rect_->pivot.y * s.y, s.x, s.y};
}

Vec2 Object::LocalPivotPositionInParent() const {
  Rect pr{0, 0, kCanvasWidth, kCanvasHeight};
  if (parent_ && parent_->isUI()) pr = parent_->localRect();
  // The pivot picks a point between the two anchors, as a fraction of the parent's rectangle.
  // rect_ is used without a check, so this is only for UI objects.
  const Vec2 anchorPoint = rect_->anchorMin + (rect_->anchorMax - rect_->anchorMin) * rect_->pivot;
  return Vec2(pr.x, pr.y) + Vec2(pr.width, pr.height) * anchorPoint + rect_->anchoredPosition;
}

Rect Object::worldRect() const {
  const Rect r = localRect();
  const Mat4 m = transform_.localToWorld();
  // The bounds start inverted so that the first corner replaces both. The result is the upright
  // box around the corners: a 100 by 100 square turned by 45 degrees gives about 141 by 141.
  Vec2 lo{1e30f, 1e30f};
  Vec2 hi{-1e30f, -1e30f};
  const Vec2 corners[4] = {{r.x, r.y}, {r.xMax(), r.y}, {r.x, r.yMax()}, {r.xMax(), r.yMax()}};
  for (const Vec2& c : corners) {
    const Vec4 w = m * Vec4(c, 0.0f, 1.0f);
    lo = glm::min(lo, Vec2(w));
    hi = glm::max(hi, Vec2(w));
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

namespace {
Component::Classifier g_classifier = nullptr;
}  // namespace

void Component::SetClassifier(Classifier classifier) {
  g_classifier = classifier;
}

unsigned Component::classFlags() const {
  // The answer is cached per component. While no classifier is set nothing is marked as
  // classified, so a later call tries again.
  if (!classified_ && g_classifier) {
    classFlags_ = g_classifier(*this);
    classified_ = true;
  }
  return classFlags_;
}

Component* Object::AttachComponent(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  // The owner is set first because the classifier and the scene calls below receive this component
  // and may look at its object.
  raw->object_ = this;
  raw->classFlags();  // the class is complete now
  if (raw->handlesTeardown_) ++teardownComponents_;
  if (components_.empty()) components_.reserve(4);
  components_.push_back(std::move(c));
  scene_->Register(raw);
  scene_->BirthIfReady(raw);
  return raw;
}

// ---- Component
// -----------------------------------------------------------------------------------

Component::~Component() {
  // A component that was never attached has no object, and so no scene to leave.
  if (object_) object_->scene_->Unregister(this);
}

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  object_->scene_->NoteStructureChanged();
  // Before birth only the flag is recorded, and no enable or disable call is made.
  if (!born_) return;
  if (on) {
    // Under an inactive object the component is marked as enabled but not started up.
    if (object_->activeInHierarchy()) object_->scene_->EnableComponent(this);
  } else {
    object_->scene_->DisableComponent(this);
  }
}

int Component::StartCoroutine(Routine routine) {
  return object_->scene_->StartRoutine(this, std::move(routine));
}
void Component::StopCoroutine(int id) {
  // The component is passed along with the id, as the scene keeps the routines of all components.
  object_->scene_->StopRoutine(this, id);
}
void Component::StopAllCoroutines() {
  object_->scene_->StopRoutines(this);
}

}  // namespace engine
