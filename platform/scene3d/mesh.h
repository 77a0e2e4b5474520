// Triangle meshes: vertex positions, normals and texture coordinates, triangles as index triples,
// and the bounds in the mesh's own space. Meshes are shared read-only between every object that
// shows them (the asset store hands out one per model file).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/scene3d/bounds.h"

namespace engine {

class Mesh {
 public:
  std::string name;
  std::vector<Vec3> vertices;
  std::vector<Vec3> normals;             // one per vertex, unit length (empty: none)
  std::vector<Vec2> uv;                  // one per vertex; v = 0 is the bottom of a picture
  std::vector<std::uint32_t> triangles;  // three vertex indices per triangle
  Bounds bounds;                         // of the vertices, in the mesh's own space

  int vertexCount() const { return static_cast<int>(vertices.size()); }
  int triangleCount() const { return static_cast<int>(triangles.size() / 3); }

  void RecalculateBounds();
  // Smooth normals: each vertex gets the normalised sum of the normals of the faces around it, a
  // face's normal being cross(b - a, c - a) of its corners a, b, c.
  void RecalculateNormals();
  // True when every index names a vertex and the attribute lists match the vertex count.
  bool IsValid(std::string* error = nullptr) const;
};

}  // namespace engine
