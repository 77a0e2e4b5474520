// Draws the mesh of its object's MeshFilter with a material. The shared material may be used by
// many renderers (a change to it shows on all of them); material() gives this renderer a copy of
// its own on first use, as component engines do, so a change made through it shows here only.
#pragma once

#include <memory>

#include "platform/core/object.h"
#include "platform/scene3d/material.h"

namespace engine {

class MeshRenderer final : public Component {
 public:
  TC_COMPONENT(MeshRenderer)

  // The material as assigned, possibly shared with other renderers.
  const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
  void SetSharedMaterial(std::shared_ptr<Material> m);

  // This renderer's own material: on the first call after a shared material was assigned, that
  // material is replaced by a copy used by this renderer alone. Never null (a renderer without any
  // material gets a fresh lit one).
  Material* material();
  // Assigns `m` as this renderer's own material (no copy is made later).
  void SetMaterial(std::shared_ptr<Material> m);
  bool hasOwnMaterial() const { return ownsMaterial_; }

 private:
  std::shared_ptr<Material> material_;
  bool ownsMaterial_ = false;
};

}  // namespace engine
