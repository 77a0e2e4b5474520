// A decal's random distance from the surface, drawn as the decal is created.
#include "customization/base_decals.h"

#include "platform/core/context.h"
#include "platform/core/random.h"

namespace WeaponCustomization {

void DecalPreProcessor::Awake() {
  engine::DecalProjector* decal = gameObject().GetComponent<engine::DecalProjector>();
  engine::Random* random = engine::Ctx().random;
  if (!decal || !random) return;
  decal->surfaceDistance = random->Range(MIN_SURFACE_DISTANCE, MAX_SURFACE_DISTANCE);
}

}  // namespace WeaponCustomization
