// Decal box tests: containment, projected texture coordinates, covered triangles.
#include "platform/scene3d/decal_projector.h"

#include <algorithm>
#include <cmath>

#include "platform/scene3d/bounds.h"
#include "platform/scene3d/mesh.h"

namespace engine {
namespace {

// Separating-axis test of a triangle against an axis-aligned box: the box's three axes, the
// triangle's normal and the nine crossings of their edges.
bool TriangleTouchesBox(const Vec3 (&tri)[3], const Bounds& box) {
  const Vec3 h = box.extents;
  const Vec3 v[3] = {tri[0] - box.center, tri[1] - box.center, tri[2] - box.center};
  auto separated = [&](const Vec3& axis) {
    const float p0 = glm::dot(axis, v[0]), p1 = glm::dot(axis, v[1]), p2 = glm::dot(axis, v[2]);
    const float r = h.x * std::fabs(axis.x) + h.y * std::fabs(axis.y) + h.z * std::fabs(axis.z);
    return std::min({p0, p1, p2}) > r || std::max({p0, p1, p2}) < -r;
  };
  const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (const Vec3& u : axes) {
    if (separated(u)) return false;
  }
  const Vec3 e[3] = {v[1] - v[0], v[2] - v[1], v[0] - v[2]};
  if (separated(glm::cross(e[0], e[1]))) return false;
  for (const Vec3& u : axes) {
    for (const Vec3& edge : e) {
      const Vec3 axis = glm::cross(u, edge);
      if (glm::dot(axis, axis) > 1e-12f && separated(axis)) return false;
    }
  }
  return true;
}

}  // namespace

bool DecalProjector::Contains(const Vec3& world) const {
  const Vec3 local = transform().InverseTransformPoint(world);
  return Bounds{pivot, glm::abs(size) * 0.5f}.Contains(local);
}

Vec2 DecalProjector::ProjectToUV(const Vec3& world) const {
  const Vec3 local = transform().InverseTransformPoint(world) - pivot;
  return {size.x != 0.0f ? local.x / size.x + 0.5f : 0.5f,
          size.y != 0.0f ? local.y / size.y + 0.5f : 0.5f};
}

std::vector<int> DecalProjector::CoveredTriangles(const Mesh& mesh,
                                                  const Transform& meshTransform) const {
  std::vector<int> out;
  // Everything in the decal's local space, where the box is axis-aligned.
  const Mat4 toDecal = transform().worldToLocal() * meshTransform.localToWorld();
  const Mat4 worldToLocalMesh = meshTransform.worldToLocal();
  const Bounds box{pivot, glm::abs(size) * 0.5f};
  // The projection direction in the mesh's space, to test facing with the mesh's own normals.
  const Vec3 dirMesh = Vec3(worldToLocalMesh * Vec4(direction(), 0.0f));
  const std::size_t vcount = mesh.vertices.size();
  const bool haveNormals = mesh.normals.size() == vcount;

  for (std::size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
    const std::uint32_t idx[3] = {mesh.triangles[i], mesh.triangles[i + 1], mesh.triangles[i + 2]};
    if (idx[0] >= vcount || idx[1] >= vcount || idx[2] >= vcount) continue;
    const Vec3& a = mesh.vertices[idx[0]];
    const Vec3& b = mesh.vertices[idx[1]];
    const Vec3& c = mesh.vertices[idx[2]];
    const Vec3 n = haveNormals ? mesh.normals[idx[0]] + mesh.normals[idx[1]] + mesh.normals[idx[2]]
                               : glm::cross(b - a, c - a);
    if (glm::dot(n, dirMesh) >= 0.0f) continue;  // faces away from the projector

    const Vec3 p[3] = {Vec3(toDecal * Vec4(a, 1.0f)), Vec3(toDecal * Vec4(b, 1.0f)),
                       Vec3(toDecal * Vec4(c, 1.0f))};
    if (!TriangleTouchesBox(p, box)) continue;
    out.push_back(static_cast<int>(i / 3));
  }
  return out;
}

}  // namespace engine
