// The mesh an object shows: its renderer draws it, its mesh collider (unless given another) tests
// rays against it.
#pragma once

#include <memory>

#include "platform/core/object.h"
#include "platform/scene3d/mesh.h"

namespace engine {

class MeshFilter final : public Component {
 public:
  TC_COMPONENT(MeshFilter)

  std::shared_ptr<const Mesh> mesh;  // shared with every other user of the model file
};

}  // namespace engine
