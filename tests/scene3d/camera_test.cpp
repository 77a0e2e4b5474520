// Cameras: projection conventions (x right, y up, z forward), world-to-screen and back for turned
// and moved cameras in both projections, rays through screen points hitting colliders where they
// should, model viewports as a camera's screen, and the drag plane's intersection.
#include "platform/scene3d/camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/scene.h"
#include "platform/scene3d/collider.h"
#include "platform/scene3d/model_viewport.h"
#include "platform/scene3d/physics.h"
#include "test_engine.h"

namespace engine {
namespace {

using testing_support::TestEngine;

void ExpectNear(const Vec3& a, const Vec3& b, float eps, const char* what) {
  EXPECT_NEAR(a.x, b.x, eps) << what;
  EXPECT_NEAR(a.y, b.y, eps) << what;
  EXPECT_NEAR(a.z, b.z, eps) << what;
}

Camera* MakeCamera(Vec3 position, Vec3 euler) {
  Object* o = Object::Create("Camera");
  o->transform().SetPosition(position);
  o->transform().SetEulerAngles(euler);
  return o->AddComponent<Camera>();
}

TEST(Camera, AxesFollowTheEngineConvention) {
  TestEngine t;
  Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0});
  const Vec3 centre = cam->WorldToScreenPoint({0, 0, 10});
  ExpectNear(centre, {540, 960, 10}, 1e-3f, "straight ahead");
  EXPECT_GT(cam->WorldToScreenPoint({1, 0, 10}).x, 540.0f);  // +x is right
  EXPECT_GT(cam->WorldToScreenPoint({0, 1, 10}).y, 960.0f);  // +y is up
  // A 60 degree vertical field: a point at tan(30) * depth above the axis is on the top edge.
  EXPECT_NEAR(cam->WorldToScreenPoint({0, std::tan(glm::radians(30.0f)) * 10, 10}).y, 1920, 1e-2f);

  // Turned 90 degrees about Y the camera looks along +x, and its right is -z.
  cam->transform().SetEulerAngles({0, 90, 0});
  ExpectNear(cam->WorldToScreenPoint({10, 0, 0}), {540, 960, 10}, 1e-3f, "turned");
  EXPECT_LT(cam->WorldToScreenPoint({10, 0, 5}).x, 540.0f);
  // Pitched down 90 degrees about X it looks along -y.
  cam->transform().SetEulerAngles({90, 0, 0});
  ExpectNear(cam->WorldToScreenPoint({0, -4, 0}), {540, 960, 4}, 1e-3f, "pitched");
}

TEST(Camera, ScreenPointsRoundTripForTurnedCameras) {
  TestEngine t;
  struct Pose {
    Vec3 position;
    Vec3 euler;
    bool orthographic;
  };
  const std::vector<Pose> poses = {
      {{0, 0, -10}, {0, 0, 0}, false},     {{3, -2, 5}, {20, 135, 0}, false},
      {{-1, 4, 2}, {-35, 250, 30}, false}, {{0, 0, 0}, {10, 40, 75}, true},
      {{5, 5, 5}, {45, 225, 0}, true},
  };
  const std::vector<Vec3> cameraSpace = {
      {0, 0, 5}, {1.5f, -0.7f, 3}, {-2, 2.5f, 12}, {0.2f, 3, 40}};
  for (const Pose& pose : poses) {
    Camera* cam = MakeCamera(pose.position, pose.euler);
    cam->orthographic = pose.orthographic;
    cam->orthographicSize = 4;
    for (const Vec3& local : cameraSpace) {
      // A point placed in front of the camera through its own rotation.
      const Vec3 world = pose.position + QuatFromEuler(pose.euler) * local;
      const Vec3 screen = cam->WorldToScreenPoint(world);
      EXPECT_NEAR(screen.z, local.z, 1e-3f);
      ExpectNear(cam->ScreenToWorldPoint(screen), world, 2e-3f, "screen to world");
      const Ray ray = cam->ScreenPointToRay(Vec2(screen));
      const Vec3 toPoint = world - ray.origin;
      const Vec3 closest = ray.GetPoint(glm::dot(toPoint, ray.direction));
      ExpectNear(closest, world, 2e-3f, "ray passes the point");
      EXPECT_GT(glm::dot(toPoint, ray.direction), 0.0f) << "ray points at it";
    }
    Object::Destroy(&cam->gameObject());
  }
}

TEST(Camera, RayThroughScreenPointHitsBoxWhereExpected) {
  TestEngine t;
  Camera* cam = MakeCamera({0, 0, -10}, {0, 0, 0});
  Object* box = Object::Create("Box");
  auto* collider = box->AddComponent<BoxCollider>();
  collider->size = {2, 2, 2};

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(cam->ScreenPointToRay(Vec2(540, 960)), hit));
  ExpectNear(hit.point, {0, 0, -1}, 1e-4f, "front face");
  ExpectNear(hit.normal, {0, 0, -1}, 1e-4f, "normal");
  EXPECT_NEAR(hit.distance, 9.0f - cam->nearClipPlane, 1e-4f);
  EXPECT_EQ(hit.collider, collider);
  EXPECT_EQ(hit.transform(), &box->transform());

  // A screen point over the box's upper right part hits it at the projected point.
  const Vec2 p = Vec2(cam->WorldToScreenPoint({0.5f, 0.8f, -1}));
  ASSERT_TRUE(Physics::Raycast(cam->ScreenPointToRay(p), hit));
  ExpectNear(hit.point, {0.5f, 0.8f, -1}, 1e-3f, "projected point");

  // Turned 45 degrees the box meets the ray with its edge, sqrt(2) in front of its centre; scaled
  // along its own z it reaches further.
  box->transform().SetEulerAngles({0, 45, 0});
  ASSERT_TRUE(Physics::Raycast(cam->ScreenPointToRay(Vec2(540, 960)), hit));
  EXPECT_NEAR(hit.point.z, -std::sqrt(2.0f), 1e-3f);
  box->transform().SetEulerAngles({0, 0, 0});
  box->transform().SetLocalScale({1, 1, 3});
  ASSERT_TRUE(Physics::Raycast(cam->ScreenPointToRay(Vec2(540, 960)), hit));
  EXPECT_NEAR(hit.point.z, -3.0f, 1e-3f);
  ExpectNear(hit.normal, {0, 0, -1}, 1e-4f, "scaled normal");

  // Off the box, too short, hidden or disabled: no hit.
  EXPECT_FALSE(Physics::Raycast(cam->ScreenPointToRay(Vec2(10, 10)), hit));
  EXPECT_FALSE(Physics::Raycast(cam->ScreenPointToRay(Vec2(540, 960)), hit, 5.0f));
  collider->SetEnabled(false);
  EXPECT_FALSE(Physics::Raycast(cam->ScreenPointToRay(Vec2(540, 960)), hit));
  collider->SetEnabled(true);
  box->SetActive(false);
  EXPECT_FALSE(Physics::Raycast(cam->ScreenPointToRay(Vec2(540, 960)), hit));
}

TEST(Physics, RaycastReturnsTheNearestColliderAndCanBeLimitedToASubtree) {
  TestEngine t;
  Object* far = Object::Create("Far");
  far->transform().SetPosition({0, 0, 10});
  far->AddComponent<BoxCollider>();
  Object* nearRoot = Object::Create("NearRoot");
  Object* near = Object::Create("Near", nearRoot);
  near->transform().SetPosition({0, 0, 4});
  near->AddComponent<BoxCollider>();

  const Ray ray({0, 0, 0}, {0, 0, 1});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(ray, hit));
  EXPECT_EQ(&hit.collider->gameObject(), near);
  EXPECT_NEAR(hit.distance, 3.5f, 1e-4f);
  ASSERT_TRUE(Physics::Raycast(ray, hit, kInfinity, far));
  EXPECT_EQ(&hit.collider->gameObject(), far);
  Object::Destroy(near);
  t.Frames(1);
  ASSERT_TRUE(Physics::Raycast(ray, 100.0f, hit));
  EXPECT_EQ(&hit.collider->gameObject(), far);
  // A ray starting inside a box does not hit that box.
  EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 10}, {0, 0, 1}), hit));
}

TEST(ModelViewport, CameraScreenIsTheWidgetRect) {
  TestEngine t;
  Object* canvas = Object::CreateUI("Canvas");
  canvas->rectTransform()->anchorMin = {0, 0};
  canvas->rectTransform()->anchorMax = {0, 0};
  canvas->rectTransform()->pivot = {0, 0};
  canvas->SetSize({kCanvasWidth, kCanvasHeight});
  Object* widget = Object::CreateUI("View", canvas);
  RectTransform* rt = widget->rectTransform();
  rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
  rt->anchoredPosition = {100, 200};
  rt->sizeDelta = {400, 300};

  Camera* cam = MakeCamera({0, 0, -10}, {0, 0, 0});
  Object* model = Object::Create("Model");
  model->AddComponent<BoxCollider>()->size = {2, 2, 2};
  ModelViewport* vp = nullptr;
  {
    BuildScope scope;
    vp = widget->AddComponent<ModelViewport>();
    vp->camera = cam;
    vp->root = model;
  }
  t.Frames(1);
  EXPECT_EQ(cam->targetViewport.get(), vp);
  EXPECT_EQ(cam->pixelRect(), (Rect{100, 200, 400, 300}));
  EXPECT_NEAR(cam->aspect(), 400.0f / 300.0f, 1e-5f);
  EXPECT_EQ(Camera::main(), nullptr);  // it draws into the widget, not the screen

  // The widget's centre looks straight ahead and hits the model's front.
  const std::optional<Ray> ray = vp->CanvasPointToRay({300, 350});
  ASSERT_TRUE(ray);
  ExpectNear(ray->direction, {0, 0, 1}, 1e-5f, "centre ray");
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(*ray, hit, kInfinity, vp->root.get()));
  ExpectNear(hit.point, {0, 0, -1}, 1e-4f, "model front");
  // World to screen lands inside the widget; points outside it give no ray.
  const Vec3 s = cam->WorldToScreenPoint({0, 0, 0});
  EXPECT_NEAR(s.x, 300, 1e-3f);
  EXPECT_NEAR(s.y, 350, 1e-3f);
  EXPECT_FALSE(vp->CanvasPointToRay({50, 350}));
  EXPECT_FALSE(vp->CanvasPointToRay({300, 600}));
}

TEST(Plane, RaycastGivesTheDistanceAheadOrNothing) {
  const Plane plane({0, 0, 1}, Vec3(0, 0, 5));
  struct Case {
    Ray ray;
    bool hit;
    float enter;
  };
  const std::vector<Case> cases = {
      {Ray({1, 2, 0}, {0, 0, 1}), true, 5.0f},
      {Ray({0, 0, 0}, {0, 0.6f, 0.8f}), true, 6.25f},
      {Ray({0, 0, 8}, {0, 0, 1}), false, -3.0f},  // behind the origin
      {Ray({0, 0, 0}, {1, 0, 0}), false, 0.0f},   // parallel
  };
  for (const Case& c : cases) {
    float enter = 99;
    EXPECT_EQ(plane.Raycast(c.ray, enter), c.hit);
    EXPECT_NEAR(enter, c.enter, 1e-4f);
  }
}

}  // namespace
}  // namespace engine
