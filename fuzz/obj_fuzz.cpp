// The model reader: any text either gives no mesh or a mesh whose triangles index its own
// vertices, with as many normals and texture coordinates as positions.
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/assets/obj_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> problems;
  const auto mesh = engine::ParseObj(fuzz::Text(data, size), "Models/fuzz.obj", &problems);
  if (!mesh) return 0;
  TC_FUZZ_CHECK(!mesh->triangles.empty());
  TC_FUZZ_CHECK(mesh->triangles.size() % 3 == 0);
  for (const auto index : mesh->triangles) TC_FUZZ_CHECK(index < mesh->vertices.size());
  TC_FUZZ_CHECK(mesh->normals.size() == mesh->vertices.size());
  TC_FUZZ_CHECK(mesh->uv.size() == mesh->vertices.size());
  return 0;
}
