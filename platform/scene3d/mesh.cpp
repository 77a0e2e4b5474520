// Mesh bounds, normals and consistency.
#include "platform/scene3d/mesh.h"

#include <cmath>

namespace engine {

// Derives bounds and normals from the vertex and triangle lists, and checks that the lists agree.
// Nothing here updates itself: after vertices or triangles are edited, both Recalculate methods
// must run again or their results go stale.
void Mesh::RecalculateBounds() {
  if (vertices.empty()) {
    bounds = {};
    return;
  }
  Vec3 lo = vertices.front();
  Vec3 hi = vertices.front();
  for (const Vec3& v : vertices) {
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
  }
  bounds = Bounds::FromMinMax(lo, hi);
}

void Mesh::RecalculateNormals() {
  normals.assign(vertices.size(), Vec3(0.0f));
  for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
    const std::uint32_t a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
    // A triangle naming a missing vertex is skipped whole, before any vertex is read.
    if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
    // Unnormalised, so that larger faces weigh more.
    const Vec3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
    normals[a] += n;
    normals[b] += n;
    normals[c] += n;
  }
  for (Vec3& n : normals) {
    const float len = glm::length(n);
    // Vertices in no triangle, or whose face normals cancel out, have no direction; they get
    // straight up instead of a division by zero.
    n = len > 1e-20f && std::isfinite(len) ? n / len : Vec3(0, 1, 0);
  }
}

bool Mesh::IsValid(std::string* error) const {
  auto fail = [&](std::string m) {
    if (error) *error = std::move(m);
    return false;
  };
  if (triangles.size() % 3 != 0) return fail("triangle index count is not a multiple of 3");
  if (!normals.empty() && normals.size() != vertices.size()) return fail("normal count differs");
  if (!uv.empty() && uv.size() != vertices.size()) return fail("uv count differs");
  // Indices are unsigned, so the upper bound is enough; without vertices, any index fails.
  for (std::uint32_t i : triangles) {
    if (i >= vertices.size()) return fail("triangle index " + std::to_string(i) + " out of range");
  }
  return true;
}

}  // namespace engine
