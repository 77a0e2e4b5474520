// Mesh colliders: the nearest triangle under a ray, its texture coordinate and face, from either
// side, on a moved, turned and scaled object; and the triangles a decal box reaches.
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/scene.h"
#include "platform/scene3d/collider.h"
#include "platform/scene3d/decal_projector.h"
#include "platform/scene3d/mesh_filter.h"
#include "platform/scene3d/physics.h"
#include "test_engine.h"

namespace engine {
namespace {

using testing_support::TestEngine;

// Two unit quads facing -z (towards a viewer at negative z): one at z = 0, one behind it at z = 1
// and shifted right, so that rays can choose between them.
std::shared_ptr<Mesh> TwoQuads() {
  auto m = std::make_shared<Mesh>();
  for (float z : {0.0f, 1.0f}) {
    const float dx = z == 0.0f ? 0.0f : 0.5f;
    m->vertices.insert(m->vertices.end(), {{-0.5f + dx, -0.5f, z},
                                           {0.5f + dx, -0.5f, z},
                                           {0.5f + dx, 0.5f, z},
                                           {-0.5f + dx, 0.5f, z}});
    m->uv.insert(m->uv.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  }
  m->triangles = {0, 2, 1, 0, 3, 2, 4, 6, 5, 4, 7, 6};
  m->RecalculateNormals();
  m->RecalculateBounds();
  return m;
}

TEST(MeshCollider, HitsTheNearestTriangleWithItsTextureCoordinate) {
  TestEngine t;
  Object* o = Object::Create("Model");
  o->AddComponent<MeshFilter>()->mesh = TwoQuads();
  auto* collider = o->AddComponent<MeshCollider>();  // takes the filter's mesh

  RaycastHit hit;
  ASSERT_TRUE(collider->Raycast(Ray({0.25f, -0.25f, -5}, {0, 0, 1}), kInfinity, hit));
  EXPECT_NEAR(hit.distance, 5.0f, 1e-5f);
  EXPECT_NEAR(hit.textureCoord.x, 0.75f, 1e-5f);
  EXPECT_NEAR(hit.textureCoord.y, 0.25f, 1e-5f);
  EXPECT_TRUE(hit.triangleIndex == 0 || hit.triangleIndex == 1);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-5f);

  // Right of the front quad only the back one is there.
  ASSERT_TRUE(Physics::Raycast(Ray({0.8f, 0, -5}, {0, 0, 1}), hit));
  EXPECT_NEAR(hit.point.z, 1.0f, 1e-5f);
  EXPECT_GE(hit.triangleIndex, 2);
  EXPECT_NEAR(hit.textureCoord.x, 0.8f, 1e-5f);

  // From behind, the back quad is nearer and the normal faces the ray.
  ASSERT_TRUE(Physics::Raycast(Ray({0.25f, 0, 5}, {0, 0, -1}), hit));
  EXPECT_NEAR(hit.point.z, 1.0f, 1e-5f);
  EXPECT_NEAR(hit.normal.z, 1.0f, 1e-5f);

  EXPECT_FALSE(Physics::Raycast(Ray({2, 0, -5}, {0, 0, 1}), hit));
  EXPECT_FALSE(Physics::Raycast(Ray({0, 0, -5}, {0, 0, 1}), hit, 4.0f));
  EXPECT_FALSE(Physics::Raycast(Ray({0, 0, -5}, {0, 0, -1}), hit));
}

TEST(MeshCollider, FollowsItsObjectsTransform) {
  TestEngine t;
  Object* parent = Object::Create("Parent");
  parent->transform().SetPosition({10, 0, 0});
  Object* o = Object::Create("Model", parent);
  o->AddComponent<MeshCollider>()->sharedMesh = TwoQuads();
  // Turned to face +x's opposite: the front quad now lies in the plane x = 10, facing -x, and is
  // three times as tall.
  o->transform().SetLocalEulerAngles({0, 90, 0});
  o->transform().SetLocalScale({1, 3, 1});

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Ray({0, 1.2f, 0}, {1, 0, 0}), hit));
  EXPECT_NEAR(hit.point.x, 10.0f, 1e-4f);
  EXPECT_NEAR(hit.distance, 10.0f, 1e-4f);
  EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);
  EXPECT_NEAR(hit.textureCoord.y, 0.5f + 1.2f / 3.0f, 1e-4f);
  // Above the scaled quad: nothing.
  EXPECT_FALSE(Physics::Raycast(Ray({0, 1.6f, 0}, {1, 0, 0}), hit));
  // A collapsed scale cannot be hit (and does not produce garbage).
  o->transform().SetLocalScale({1, 0, 1});
  EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {1, 0, 0}), hit));
}

TEST(DecalProjector, CoversOnlyFacingTrianglesInsideItsBox) {
  TestEngine t;
  // A 4 x 4 grid of unit quads in the plane z = 0, facing -z, and one more quad at z = 0 facing +z.
  auto grid = std::make_shared<Mesh>();
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      const auto base = static_cast<std::uint32_t>(grid->vertices.size());
      const float fx = static_cast<float>(x), fy = static_cast<float>(y);
      grid->vertices.insert(grid->vertices.end(),
                            {{fx, fy, 0}, {fx + 1, fy, 0}, {fx + 1, fy + 1, 0}, {fx, fy + 1, 0}});
      grid->triangles.insert(grid->triangles.end(),
                             {base, base + 2, base + 1, base, base + 3, base + 2});
    }
  }
  const auto back = static_cast<std::uint32_t>(grid->vertices.size());
  grid->vertices.insert(grid->vertices.end(), {{0.2f, 0.2f, 0}, {0.8f, 0.2f, 0}, {0.5f, 0.8f, 0}});
  grid->triangles.insert(grid->triangles.end(), {back, back + 1, back + 2});
  grid->RecalculateNormals();
  grid->RecalculateBounds();
  // The grid's front normals face -z; the extra triangle was wound the other way.
  ASSERT_LT(grid->normals[0].z, 0.0f);
  ASSERT_GT(grid->normals[back].z, 0.0f);

  Object* model = Object::Create("Model");
  Object* d = Object::Create("Decal", model);
  auto* decal = d->AddComponent<DecalProjector>();
  decal->size = {0.8f, 0.8f, 2.0f};
  d->transform().SetLocalPosition({0.5f, 0.5f, -0.5f});  // in front of the first cell, facing +z

  std::vector<int> covered = decal->CoveredTriangles(*grid, model->transform());
  EXPECT_EQ(covered, (std::vector<int>{0, 1}));

  // Moved to the corner of four cells it reaches both triangles of the two cells cut by the
  // corner's diagonal and one triangle each of the other two (triangle 2c is the lower right half
  // of cell c).
  d->transform().SetLocalPosition({2, 2, -0.5f});
  covered = decal->CoveredTriangles(*grid, model->transform());
  EXPECT_EQ(covered, (std::vector<int>{10, 11, 13, 18, 20, 21}));
  // Too shallow to reach the surface: nothing.
  decal->size.z = 0.5f;
  EXPECT_TRUE(decal->CoveredTriangles(*grid, model->transform()).empty());

  EXPECT_NEAR(decal->ProjectToUV({2, 2, 0}).x, 0.5f, 1e-5f);
  EXPECT_NEAR(decal->ProjectToUV({2.4f, 1.6f, 0}).x, 1.0f, 1e-5f);
  EXPECT_NEAR(decal->ProjectToUV({2.4f, 1.6f, 0}).y, 0.0f, 1e-5f);
}

}  // namespace
}  // namespace engine
