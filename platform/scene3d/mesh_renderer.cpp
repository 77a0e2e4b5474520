// Shared and per-renderer materials.
#include "platform/scene3d/mesh_renderer.h"

namespace engine {

// One flag tells whether the held material is private; assigning a shared one clears it, so the
// next material() call copies again.
void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> m) {
  material_ = std::move(m);
  ownsMaterial_ = false;
}

Material* MeshRenderer::material() {
  if (!ownsMaterial_) {
    material_ = material_ ? std::make_shared<Material>(*material_) : std::make_shared<Material>();
    ownsMaterial_ = true;
  }
  return material_.get();
}

void MeshRenderer::SetMaterial(std::shared_ptr<Material> m) {
  material_ = std::move(m);
  // Null counts as not owned, so material() still creates one.
  ownsMaterial_ = material_ != nullptr;
}

}  // namespace engine
