// BaseDecals: the root of the sticker decal template. It carries the collider a grab must hit, the
// projection that puts the sticker picture on the model, and the marker sprite that shows only on
// the decal being placed. DecalPreProcessor sits beside each projection and gives it its own small
// distance from the surface, so that stickers lying on one another never share one depth.
#pragma once

#include "platform/core/object.h"
#include "platform/scene3d/decal_projector.h"
#include "platform/scene3d/sprite_renderer.h"

namespace WeaponCustomization {

class BaseDecals final : public engine::Component {
 public:
  engine::Ref<engine::DecalProjector> projection;  // the decal itself
  engine::Ref<engine::SpriteRenderer>
      spriteRenderer;  // the marker; its object hidden in the template

  engine::DecalProjector* Decal() const { return projection.get(); }
  engine::SpriteRenderer* SpriteRenderer() const { return spriteRenderer.get(); }

  TC_COMPONENT(BaseDecals)
};

class DecalPreProcessor final : public engine::Component {
 public:
  // The range of the random distance from the surface, world units.
  static constexpr float MIN_SURFACE_DISTANCE = 0.0001f;
  static constexpr float MAX_SURFACE_DISTANCE = 0.001f;

  // Added after the projection on the same object.
  void Awake() override;

  TC_COMPONENT(DecalPreProcessor)
};

}  // namespace WeaponCustomization
