// Ray tests of the box and mesh colliders. Both work in the object's local space: the world ray
// o + t d maps to o' + t d' there (d' not normalised), so t found locally is the world distance.
#include "platform/scene3d/collider.h"

#include <cmath>

#include "platform/scene3d/mesh_filter.h"

namespace engine {
namespace {

struct LocalRay {
  Vec3 origin;
  Vec3 direction;
};

bool ToLocal(const Ray& ray, const Mat4& worldToLocal, LocalRay* out) {
  out->origin = Vec3(worldToLocal * Vec4(ray.origin, 1.0f));
  out->direction = Vec3(worldToLocal * Vec4(ray.direction, 0.0f));
  // A collapsed scale makes the inverse meaningless; such a collider cannot be hit.
  return std::isfinite(out->origin.x) && std::isfinite(out->origin.y) &&
         std::isfinite(out->origin.z) && std::isfinite(out->direction.x) &&
         std::isfinite(out->direction.y) && std::isfinite(out->direction.z);
}

// A local normal in world space (inverse transpose of the local-to-world matrix), unit length and
// facing against the ray.
Vec3 WorldNormal(const Mat4& worldToLocal, const Vec3& localNormal, const Vec3& rayDir) {
  Vec3 n = glm::transpose(glm::mat3(worldToLocal)) * localNormal;
  const float len = glm::length(n);
  n = len > 0.0f ? n / len : Vec3(0, 0, -1);
  if (glm::dot(n, rayDir) > 0.0f) n = -n;
  return n;
}

}  // namespace

// ---- BoxCollider

bool BoxCollider::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const {
  const Mat4 w2l = transform().worldToLocal();
  LocalRay local;
  if (!ToLocal(ray, w2l, &local)) return false;
  const Bounds box{center, glm::abs(size) * 0.5f};
  // A ray that starts inside the box does not hit it (it would hit at its own origin).
  if (box.Contains(local.origin)) return false;
  float t = 0.0f;
  if (!box.IntersectRay(local.origin, local.direction, &t)) return false;
  if (t > maxDistance) return false;

  const Vec3 p = local.origin + local.direction * t;
  // The face hit is the axis on which the point lies furthest out, relative to the half size.
  Vec3 rel = p - box.center;
  Vec3 localNormal{0, 0, 0};
  float best = -1.0f;
  for (int axis = 0; axis < 3; ++axis) {
    const float e = box.extents[axis] > 0.0f ? std::fabs(rel[axis]) / box.extents[axis] : 0.0f;
    if (e > best) {
      best = e;
      localNormal = Vec3(0.0f);
      localNormal[axis] = rel[axis] >= 0.0f ? 1.0f : -1.0f;
    }
  }
  hit.point = ray.GetPoint(t);
  hit.distance = t;
  hit.normal = WorldNormal(w2l, localNormal, ray.direction);
  hit.collider = const_cast<BoxCollider*>(this);
  hit.textureCoord = {0, 0};
  hit.triangleIndex = -1;
  return true;
}

Bounds BoxCollider::bounds() const {
  return TransformBounds({center, glm::abs(size) * 0.5f}, transform().localToWorld());
}

// ---- MeshCollider

const Mesh* MeshCollider::mesh() const {
  if (sharedMesh) return sharedMesh.get();
  if (const MeshFilter* f = gameObject().GetComponent<MeshFilter>()) return f->mesh.get();
  return nullptr;
}

bool MeshCollider::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const {
  const Mesh* m = mesh();
  if (!m || m->triangles.empty()) return false;
  const Mat4 w2l = transform().worldToLocal();
  LocalRay local;
  if (!ToLocal(ray, w2l, &local)) return false;
  float entry = 0.0f;
  if (!m->bounds.IntersectRay(local.origin, local.direction, &entry) || entry > maxDistance) {
    return false;
  }

  // Moller-Trumbore on every triangle, both sides, keeping the nearest.
  float bestT = maxDistance;
  int bestTri = -1;
  float bestU = 0.0f, bestV = 0.0f;
  const std::size_t vcount = m->vertices.size();
  for (std::size_t i = 0; i + 2 < m->triangles.size(); i += 3) {
    const std::uint32_t ia = m->triangles[i], ib = m->triangles[i + 1], ic = m->triangles[i + 2];
    if (ia >= vcount || ib >= vcount || ic >= vcount) continue;
    const Vec3& a = m->vertices[ia];
    const Vec3 e1 = m->vertices[ib] - a;
    const Vec3 e2 = m->vertices[ic] - a;
    const Vec3 pv = glm::cross(local.direction, e2);
    const float det = glm::dot(e1, pv);
    if (std::fabs(det) < 1e-12f) continue;
    const float inv = 1.0f / det;
    const Vec3 tv = local.origin - a;
    const float u = glm::dot(tv, pv) * inv;
    if (u < 0.0f || u > 1.0f) continue;
    const Vec3 qv = glm::cross(tv, e1);
    const float v = glm::dot(local.direction, qv) * inv;
    if (v < 0.0f || u + v > 1.0f) continue;
    const float t = glm::dot(e2, qv) * inv;
    if (t < 0.0f || t > bestT) continue;
    if (bestTri >= 0 && t == bestT) continue;
    bestT = t;
    bestTri = static_cast<int>(i / 3);
    bestU = u;
    bestV = v;
  }
  if (bestTri < 0) return false;

  const std::size_t first = static_cast<std::size_t>(bestTri) * 3;
  const std::uint32_t ia = m->triangles[first], ib = m->triangles[first + 1],
                      ic = m->triangles[first + 2];
  const Vec3 faceNormal =
      glm::cross(m->vertices[ib] - m->vertices[ia], m->vertices[ic] - m->vertices[ia]);
  hit.point = ray.GetPoint(bestT);
  hit.distance = bestT;
  hit.normal = WorldNormal(w2l, faceNormal, ray.direction);
  hit.collider = const_cast<MeshCollider*>(this);
  hit.triangleIndex = bestTri;
  if (m->uv.size() == vcount) {
    hit.textureCoord = m->uv[ia] * (1.0f - bestU - bestV) + m->uv[ib] * bestU + m->uv[ic] * bestV;
  } else {
    hit.textureCoord = {0, 0};
  }
  return true;
}

Bounds MeshCollider::bounds() const {
  const Mesh* m = mesh();
  if (!m) return {transform().position(), Vec3(0.0f)};
  return TransformBounds(m->bounds, transform().localToWorld());
}

}  // namespace engine
