// Reads Wavefront OBJ text into a mesh: positions, texture coordinates, normals and faces (polygons
// are split into fans of triangles; indices may be negative, counting back). Object, group,
// smoothing and material lines are accepted and ignored. A malformed line is skipped with a problem
// naming the source and line; a file without a single usable face gives no mesh.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene3d/mesh.h"

namespace engine {

// `source` names the file in the problems ("Models/Rifle.obj:12: ..."). Missing normals are
// computed (smooth, per position); missing texture coordinates read as (0, 0).
std::optional<Mesh> ParseObj(std::string_view text, std::string_view source,
                             std::vector<std::string>* problems = nullptr);

}  // namespace engine
