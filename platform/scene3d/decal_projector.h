// A decal: a material (its "_MainTex" the decal picture) projected along the object's forward axis
// onto the mesh surfaces inside its box. The box is `size` large in the object's local space,
// centred on `pivot`; its x and y span the picture, z the projection depth. Several decals may lie
// on one model; each keeps its own small `surfaceDistance` so that overlapping decals do not fight
// over one depth.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/object.h"
#include "platform/scene3d/material.h"

namespace engine {

class Mesh;

class DecalProjector final : public Component {
 public:
  TC_COMPONENT(DecalProjector)

  std::shared_ptr<Material> material;  // shared: the same material may serve several decals
  Vec3 size{1, 1, 1};                  // width, height, projection depth (local units)
  Vec3 pivot{0, 0, 0};                 // centre of the box (local units)
  float surfaceDistance = 0.0005f;     // lift off the surface along its normal (world units)
  float fadeFactor = 1.0f;             // opacity 0..1

  // World direction the decal projects along (the object's forward axis).
  Vec3 direction() const { return glm::normalize(transform().forward()); }
  // Whether a world point lies in the projection box.
  bool Contains(const Vec3& world) const;
  // Texture coordinate of the decal picture at a world point (0..1 inside the box's x, y span).
  Vec2 ProjectToUV(const Vec3& world) const;
  // Indices of the triangles of `mesh`, placed by `meshTransform`, that the decal reaches: those
  // that face the projector (their normal against the projection direction) and touch the box.
  std::vector<int> CoveredTriangles(const Mesh& mesh, const Transform& meshTransform) const;
};

}  // namespace engine
