// Instantiating a model template as an object.
#include "platform/assets/model_template.h"

#include "platform/assets/asset_store.h"
#include "platform/core/context.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/scene3d/collider.h"
#include "platform/scene3d/material.h"
#include "platform/scene3d/mesh_filter.h"
#include "platform/scene3d/mesh_renderer.h"

namespace engine {

Object* InstantiateModel(const ModelRef& model, Object* parent,
                         std::shared_ptr<Material> material) {
  AssetStore* assets = Ctx().assets;
  if (!assets) {
    LogError("model \"" + model.path + "\": no asset store");
    return nullptr;
  }
  std::shared_ptr<const ModelTemplate> t = assets->GetModel(model);
  // Leaves before anything is created, so a failed load adds no half-built object to `parent`.
  if (!t) return nullptr;
  // Lives until the function returns, so the object and its three components are all made inside
  // it.
  BuildScope scope;
  Object* o = Object::Create(t->name, parent);
  o->AddComponent<MeshFilter>()->mesh = t->mesh;
  auto* renderer = o->AddComponent<MeshRenderer>();
  if (material) {
    renderer->SetSharedMaterial(std::move(material));
  } else {
    // Made anew on each call without a material, so two objects of the same model do not start out
    // with one material between them.
    auto fresh = std::make_shared<Material>(kLitShader);
    fresh->name = t->name;
    renderer->SetMaterial(std::move(fresh));
  }
  // The collider gets the same mesh as the filter, so rays hit the shape that is drawn.
  o->AddComponent<MeshCollider>()->sharedMesh = t->mesh;
  return o;
}

}  // namespace engine
