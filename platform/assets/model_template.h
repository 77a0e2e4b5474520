// Model templates: a model file ("Models/Rifle" names Models/Rifle.obj) instantiated as an object
// that shows it — a MeshFilter with the mesh, a MeshRenderer with a fresh lit material (or the
// material given) and a MeshCollider, so that ray casts hit the model.
#pragma once

#include <memory>
#include <string>

#include "platform/assets/asset_ref.h"
#include "platform/scene3d/mesh.h"

namespace engine {

class Material;
class Object;

class ModelTemplate {
 public:
  std::string name;                  // the file name without folder or extension
  std::shared_ptr<const Mesh> mesh;  // never null
};

// Builds the model's object under `parent` inside a build scope and returns it, named after the
// model. With `material` the renderer shares it; otherwise it gets a fresh material of the lit
// shader. Null (with one logged error naming the path) when the model cannot be loaded.
Object* InstantiateModel(const ModelRef& model, Object* parent,
                         std::shared_ptr<Material> material = nullptr);

}  // namespace engine
