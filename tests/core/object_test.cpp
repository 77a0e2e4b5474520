// The object tree, active flags, handler order, deferred destruction and weak references.
#include "platform/core/object.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/scene.h"
#include "platform/core/template_registry.h"
#include "test_engine.h"

using namespace engine;

namespace {

// Builds small object trees in a test engine, steps it frame by frame, and checks which handlers
// ran and in what order. Probe components append "tag:handler" to the vector this pointer names,
// and the fixture points it at its own log for the length of one test. A typical test builds a
// tree, runs a frame to get past the start handlers, clears the log, makes one change, and
// compares the whole log afterwards. The later tests leave the log aside and check rectangle
// placement and rotation by value.
std::vector<std::string>* g_log = nullptr;

// Records its lifecycle calls so that a test can compare them as one list. Update is counted and
// not logged, otherwise every frame would add entries and bury the order under test.
class Probe : public Component {
 public:
  TC_COMPONENT(Probe)
  std::string tag = "?";
  void Awake() override { Note("awake"); }
  void OnEnable() override { Note("enable"); }
  void OnDisable() override { Note("disable"); }
  void Start() override { Note("start"); }
  void Update() override { ++updates; }
  void OnDestroy() override { Note("destroy"); }
  int updates = 0;

 private:
  void Note(const char* what) {
    // The tag is read at the time of the call, so a handler that runs before the test sets it
    // would log "?".
    if (g_log) g_log->push_back(tag + ":" + what);
  }
};

// Members are destroyed in reverse order, so the log goes before the engine. Clearing g_log in
// TearDown keeps a handler that runs while the engine shuts down from writing to a dead vector.
class ObjectTest : public ::testing::Test {
 protected:
  void SetUp() override { g_log = &log; }
  void TearDown() override { g_log = nullptr; }
  testing_support::TestEngine t;
  std::vector<std::string> log;
};

TEST_F(ObjectTest, SiblingOrderAndPaths) {
  Object* root = Object::CreateUI("Canvas");
  Object* a = Object::CreateUI("A", root);
  Object* b = Object::CreateUI("B", root);
  Object* c = Object::CreateUI("C", root);
  Object::CreateUI("Deep", b);
  EXPECT_EQ(a->GetSiblingIndex(), 0);
  // The order goes from A B C to C A B here, then to C B A, and finally to B C A.
  c->SetAsFirstSibling();
  EXPECT_EQ(root->GetChild(0), c);
  a->SetAsLastSibling();
  EXPECT_EQ(root->GetChild(2), a);
  b->SetSiblingIndex(0);
  EXPECT_EQ(root->GetChild(0), b);
  EXPECT_EQ(root->GetChild(1), c);
  EXPECT_EQ(t.eng.scene().Find("Canvas/B/Deep")->Path(), "Canvas/B/Deep");
  // A leading slash makes no difference to a scene lookup, while Object::Find takes a path below
  // the object and leaves out the object's own name.
  EXPECT_EQ(t.eng.scene().Find("/Canvas/B/Deep"), root->Find("B/Deep"));
  EXPECT_EQ(root->Find("B/Missing"), nullptr);
  EXPECT_EQ(t.eng.scene().Find("Nope"), nullptr);
}

TEST_F(ObjectTest, ReparentingRefusesCyclesAndKeepsWorldPosition) {
  Object* a = Object::Create("A");
  Object* b = Object::Create("B", a);
  a->transform().SetLocalPosition({10, 0, 0});
  b->transform().SetLocalPosition({1, 2, 3});
  // Refusal is silent and changes nothing: A stays at the root and B stays its child.
  a->SetParent(b);  // would be a cycle
  EXPECT_EQ(a->parent(), nullptr);
  // Detaching keeps the world position, so B's local x turns from 1 into 10 + 1 = 11.
  b->SetParent(nullptr);
  EXPECT_EQ(b->parent(), nullptr);
  EXPECT_NEAR(b->transform().position().x, 11.0f, 1e-4f);
}

TEST_F(ObjectTest, BuiltLayoutRunsEveryCreationHandlerBeforeAnyStart) {
  {
    // While the scope is open, creation handlers are held back; they run when it closes, object by
    // object in creation order. This is what lets the code set tags and flags after AddComponent
    // and still have Awake see them.
    BuildScope scope;
    Object* root = Object::CreateUI("Canvas");
    for (const char* name : {"first", "second"}) {
      Object* o = Object::CreateUI(name, root);
      o->AddComponent<Probe>()->tag = name;  // the tag is set before Awake runs
    }
    Object* hidden = Object::CreateUI("hidden", root);
    // A hidden object gets neither Awake nor OnEnable when the scope closes, so its tag is missing
    // from both lists below.
    hidden->SetActive(false);
    hidden->AddComponent<Probe>()->tag = "hidden";
    EXPECT_TRUE(log.empty());
  }
  EXPECT_EQ(log, (std::vector<std::string>{"first:awake", "first:enable", "second:awake",
                                           "second:enable"}));
  // Start waits for the next frame, so the four creation entries are followed by two starts.
  t.Frames(1);
  EXPECT_EQ(log.size(), 6u);
  EXPECT_EQ(log[4], "first:start");
  EXPECT_EQ(log[5], "second:start");
}

TEST_F(ObjectTest, HidingAParentHidesTheSubtreeAndReshowingRunsShownAgain) {
  Object* panel = Object::CreateUI("Panel");
  Object* child = Object::CreateUI("Child", panel);
  Probe* p = child->AddComponent<Probe>();
  p->tag = "c";
  t.Frames(2);
  // The first frame runs both Start and Update, so two frames give two updates.
  EXPECT_EQ(p->updates, 2);
  log.clear();
  panel->SetActive(false);
  // The child keeps its own flag and is hidden through its parent, which is why showing the panel
  // again brings it back without touching the child.
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());
  t.Frames(3);
  EXPECT_EQ(p->updates, 2);  // no per-frame calls while hidden
  panel->SetActive(true);
  t.Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"c:disable", "c:enable"}));  // Start runs once only
  EXPECT_EQ(p->updates, 3);
}

TEST_F(ObjectTest, AComponentOfAHiddenObjectWakesWhenFirstShown) {
  Object* o = Object::Create("O");
  o->SetActive(false);
  o->AddComponent<Probe>()->tag = "p";
  EXPECT_TRUE(log.empty());
  // Waking happens inside SetActive itself, with no frame needed in between.
  o->SetActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"p:awake", "p:enable"}));
}

TEST_F(ObjectTest, DisabledComponentIsAwokenButNotShown) {
  Object* o = Object::Create("O");
  Probe* p = nullptr;
  {
    BuildScope scope;
    p = o->AddComponent<Probe>();
    p->tag = "p";
    // The enabled flag belongs to the component and the active flag to the object. A disabled
    // component on an active object is still awoken, but OnEnable, Start and Update wait until it
    // is enabled.
    p->SetEnabled(false);
  }
  EXPECT_EQ(log, (std::vector<std::string>{"p:awake"}));
  t.Frames(1);
  EXPECT_EQ(p->updates, 0);
  p->SetEnabled(true);
  t.Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"p:awake", "p:enable", "p:start"}));
  EXPECT_EQ(p->updates, 1);
}

TEST_F(ObjectTest, DestructionIsDeferredToTheEndOfTheFrameAndEmptiesReferences) {
  Object* parent = Object::Create("Parent");
  Object* child = Object::Create("Child", parent);
  Probe* p = child->AddComponent<Probe>();
  p->tag = "c";
  Ref<Object> parentRef(parent);
  Ref<Probe> probeRef(p);
  t.Frames(1);
  log.clear();

  // Destroy marks the whole subtree at once, as the child's flag shows, but the objects live on
  // until the frame ends. After that frame the raw pointers here dangle and must not be used; the
  // references turn empty instead.
  Object::Destroy(parent);
  EXPECT_TRUE(parentRef);  // still there until the frame ends
  EXPECT_TRUE(child->destroying());
  t.Frames(1);
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(probeRef);
  EXPECT_EQ(probeRef.get(), nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"c:disable", "c:destroy"}));
  EXPECT_EQ(t.eng.scene().Find("Parent"), nullptr);
}

TEST_F(ObjectTest, AnEmptiedReferenceStaysEmptyWhenItsPlaceIsReused) {
  // A reference has to tell its own object from a later one in the same place, so comparing the
  // place alone is not enough.
  Ref<Object> old(Object::Create("Old"));
  Object::Destroy(old.get());
  t.Frames(1);
  // New objects and components take the freed places; the old reference must not see them.
  std::vector<Ref<Object>> fresh;
  for (int i = 0; i < 8; ++i) {
    Object* o = Object::Create("New" + std::to_string(i));
    o->AddComponent<Probe>();
    fresh.emplace_back(o);
  }
  EXPECT_FALSE(old);
  for (const auto& ref : fresh) EXPECT_TRUE(ref);
  // A copy follows the object and not the reference it came from: destroying through fresh[3]
  // empties the copy too, while its neighbour stays valid.
  const Ref<Object> copy = fresh[3];
  Object::Destroy(fresh[3].get());
  t.Frames(1);
  EXPECT_FALSE(copy);
  EXPECT_TRUE(fresh[4]);
}

TEST_F(ObjectTest, ObjectsDestroyedTogetherLeaveTheRestInOrder) {
  // Every other child of one parent, plus a parent and its child queued in both orders.
  Object* list = Object::Create("List");
  std::vector<Object*> items;
  for (int i = 0; i < 10; ++i) {
    Object* item = Object::Create(std::to_string(i), list);
    Probe* p = item->AddComponent<Probe>();
    p->tag = std::to_string(i);
    items.push_back(item);
  }
  Object* inner = Object::Create("Inner", items[2]);
  inner->AddComponent<Probe>()->tag = "2.inner";
  Object* deep = Object::Create("Deep", items[4]);
  deep->AddComponent<Probe>()->tag = "4.deep";
  t.Frames(1);
  log.clear();

  // The queue becomes inner, 4, deep, 0, 2, 4, 6, 8. Item 4 is queued twice, and deep is also
  // covered by its parent, so both must be handled once. Inner goes first because it was queued
  // first, and is not repeated when item 2 goes.
  Object::Destroy(inner);     // the child before its parent
  Object::Destroy(items[4]);  // the parent before its child
  Object::Destroy(deep);
  for (int i = 0; i < 10; i += 2) Object::Destroy(items[static_cast<std::size_t>(i)]);
  t.Frames(1);

  std::vector<std::string> names;
  for (Object* o : list->children()) names.push_back(o->name);
  EXPECT_EQ(names, (std::vector<std::string>{"1", "3", "5", "7", "9"}));
  // Each subtree's handlers run parents first, each exactly once.
  EXPECT_EQ(log, (std::vector<std::string>{"2.inner:disable", "2.inner:destroy", "4:disable",
                                           "4:destroy", "4.deep:disable", "4.deep:destroy",
                                           "0:disable", "0:destroy", "2:disable", "2:destroy",
                                           "6:disable", "6:destroy", "8:disable", "8:destroy"}));
  // What remains is the list and its five odd-numbered items.
  EXPECT_EQ(t.eng.scene().objectCount(), 6u);
}

TEST_F(ObjectTest, DestroyingAComponentLeavesItsObject) {
  Object* o = Object::Create("O");
  Probe* p = o->AddComponent<Probe>();
  Ref<Probe> ref(p);
  // Passing a component removes just that component, again at the end of the frame.
  Object::Destroy(p);
  t.Frames(1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(o->GetComponent<Probe>(), nullptr);
  EXPECT_TRUE(Ref<Object>(o));
}

TEST_F(ObjectTest, TemplatesBuildFreshCopiesUnderTheParent) {
  // The builder gets the parent from Instantiate and must return the root it made. The log below
  // shows "tpl" on each awake entry, so handlers are held back during the build just as in a
  // BuildScope.
  RegisterTemplate("GameItems/probe", [](Object* parent) {
    Object* root = Object::CreateUI("ProbeItem", parent);
    root->AddComponent<Probe>()->tag = "tpl";
    Object::CreateUI("Label", root);
    return root;
  });
  Object* list = Object::CreateUI("List");
  const Template* tpl = LoadTemplate("GameItems/probe");
  // An unknown name gives null, so the test stops here rather than pass null to Instantiate.
  ASSERT_NE(tpl, nullptr);
  Object* a = Instantiate(tpl, list);
  Object* b = Instantiate(tpl, list);
  EXPECT_NE(a, b);
  EXPECT_EQ(list->childCount(), 2);
  EXPECT_EQ(a->parent(), list);
  EXPECT_NE(a->Find("Label"), nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"tpl:awake", "tpl:enable", "tpl:awake", "tpl:enable"}));
  EXPECT_EQ(LoadTemplate("GameItems/none"), nullptr);
}

// One placement case. The size is the parent's size times the anchor span, plus sizeDelta; the
// pivot then says which point of the rectangle sits at the anchor plus the anchored offset. For
// the centred case the anchor is at (540, 310), and half of 100 x 50 less gives (490, 285).
struct RectCase {
  const char* name;
  Vec2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
  Rect expected;  // world rect inside a 1000 x 500 parent whose bottom-left is at (40, 60)
};

TEST_F(ObjectTest, RectTransformsAnchorInTheParentRect) {
  const RectCase cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {490, 285, 100, 50}},
      {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {50, 80, 100, 50}},
      {"top-right pivot", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 50}, {940, 510, 100, 50}},
      {"stretched with margins",
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {0, 0},
       {-20, -40},
       {50, 80, 980, 460}},
      {"stretched horizontally", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {0, 80}, {40, 470, 1000, 80}},
  };
  Object* canvas = Object::CreateUI("Canvas");
  canvas->rectTransform()->Stretch();
  Object* parent = Object::CreateUI("Parent", canvas);
  // With both anchors on one point, sizeDelta is the size itself, and with a zero pivot the
  // anchored position is the bottom-left corner.
  parent->rectTransform()->anchorMin = parent->rectTransform()->anchorMax = {0, 0};
  parent->rectTransform()->pivot = {0, 0};
  parent->rectTransform()->anchoredPosition = {40, 60};
  parent->rectTransform()->sizeDelta = {1000, 500};
  for (const RectCase& c : cases) {
    Object* o = Object::CreateUI(c.name, parent);
    RectTransform* r = o->rectTransform();
    r->anchorMin = c.anchorMin;
    r->anchorMax = c.anchorMax;
    r->pivot = c.pivot;
    r->anchoredPosition = c.anchored;
    r->sizeDelta = c.sizeDelta;
    const Rect w = o->worldRect();
    EXPECT_NEAR(w.x, c.expected.x, 1e-3f) << c.name;
    EXPECT_NEAR(w.y, c.expected.y, 1e-3f) << c.name;
    EXPECT_NEAR(w.width, c.expected.width, 1e-3f) << c.name;
    EXPECT_NEAR(w.height, c.expected.height, 1e-3f) << c.name;
  }
  EXPECT_EQ(canvas->worldRect(), (Rect{0, 0, kCanvasWidth, kCanvasHeight}));
}

TEST_F(ObjectTest, MovingAUIObjectsWorldXMovesItsAnchoredPosition) {
  Object* canvas = Object::CreateUI("Canvas");
  canvas->rectTransform()->Stretch();
  Object* strip = Object::CreateUI("Strip", canvas);
  strip->rectTransform()->anchorMin = strip->rectTransform()->anchorMax = {0, 0.5f};
  // The anchor is on the left edge, so world x equals the anchored x. The anchor's half height
  // puts y at 960, and moving x must leave that alone.
  strip->rectTransform()->anchoredPosition = {2000, 0};
  EXPECT_NEAR(strip->transform().position().x, 2000.0f, 1e-3f);
  Vec3 p = strip->transform().position();
  p.x = 1500;
  strip->transform().SetPosition(p);
  EXPECT_NEAR(strip->rectTransform()->anchoredPosition.x, 1500.0f, 1e-3f);
  EXPECT_NEAR(strip->transform().position().y, 960.0f, 1e-3f);
}

struct EulerCase {
  Vec3 euler;
  Vec3 forward;  // where +Z ends up
};

TEST(EulerAngles, ApplyZThenXThenYAndRoundTrip) {
  // The last case fixes the order of X and Y: tilting first sends +Z to -Y, which the turn about Y
  // leaves in place. The other order would end at +X.
  const EulerCase cases[] = {
      {{0, 90, 0}, {1, 0, 0}},
      {{90, 0, 0}, {0, -1, 0}},
      {{0, 0, 90}, {0, 0, 1}},
      {{90, 90, 0}, {0, -1, 0}},
  };
  for (const EulerCase& c : cases) {
    const Quat q = QuatFromEuler(c.euler);
    const Vec3 f = q * Vec3(0, 0, 1);
    EXPECT_NEAR(f.x, c.forward.x, 1e-4f);
    EXPECT_NEAR(f.y, c.forward.y, 1e-4f);
    EXPECT_NEAR(f.z, c.forward.z, 1e-4f);
  }
  // Z is applied before X: rolling then pitching differs from pitching then rolling.
  const Quat zx = QuatFromEuler({30, 0, 40});
  // In a quaternion product the right-hand factor acts first, so this rolls about Z and then
  // pitches about X.
  const Quat manual = glm::angleAxis(glm::radians(30.0f), Vec3(1, 0, 0)) *
                      glm::angleAxis(glm::radians(40.0f), Vec3(0, 0, 1));
  // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1.
  EXPECT_NEAR(std::abs(glm::dot(zx, manual)), 1.0f, 1e-5f);
  for (const Vec3 e : {Vec3(10, 20, 30), Vec3(350, 5, 270), Vec3(45, 180, 0)}) {
    const Quat a = QuatFromEuler(e);
    // The angles themselves may come back different, such as -10 for 350, so the rotations are
    // compared instead.
    const Quat b = QuatFromEuler(EulerFromQuat(a));
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-4f) << e.x << "," << e.y << "," << e.z;
  }
  // The result is the shortest signed turn from the first angle to the second, so 350 to 10 is 20
  // and not -340.
  EXPECT_FLOAT_EQ(DeltaAngle(350, 10), 20);
  EXPECT_FLOAT_EQ(DeltaAngle(10, 350), -20);
}

}  // namespace
