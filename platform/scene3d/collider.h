// 3D colliders: what a physics ray cast can hit. A box collider is a box in its object's space
// (so it turns and scales with it); a mesh collider tests the triangles of a mesh, by default the
// one of its object's MeshFilter.
#pragma once

#include <memory>

#include "platform/core/object.h"
#include "platform/scene3d/bounds.h"
#include "platform/scene3d/mesh.h"
#include "platform/scene3d/physics.h"

namespace engine {

class Collider : public Component {
 public:
  TC_COMPONENT(Collider)

  // The hit of a world-space ray on this collider nearer than maxDistance. Fills `hit` on success.
  virtual bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const = 0;
  // Axis-aligned world bounds.
  virtual Bounds bounds() const = 0;
};

class BoxCollider final : public Collider {
 public:
  TC_COMPONENT(BoxCollider)

  Vec3 center{0, 0, 0};  // in the object's local space
  Vec3 size{1, 1, 1};    // in the object's local space

  bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const override;
  Bounds bounds() const override;
};

class MeshCollider final : public Collider {
 public:
  TC_COMPONENT(MeshCollider)

  // The mesh tested; when null, the mesh of the object's MeshFilter at the time of the test.
  std::shared_ptr<const Mesh> sharedMesh;

  const Mesh* mesh() const;
  // Triangles are hit from either side.
  bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const override;
  Bounds bounds() const override;
};

}  // namespace engine
