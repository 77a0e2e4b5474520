// The customisation's screen parts, built in code: the customisation screen with its list, the
// inspection view with its 3D sub-scene, and the two templates they instantiate (the list row at
// "GameItems/customItem" and the sticker decal at "GameItems/decal").
#pragma once

#include <memory>

#include "customization/inspect_weapon.h"
#include "customization/weapon_customization_system.h"
#include "platform/core/object.h"
#include "platform/scene3d/material.h"

namespace CustomizationLayout {

// Where the decal template is loaded from.
inline constexpr const char* DECAL_TEMPLATE = "GameItems/decal";
// The marker shown on the decal being placed.
inline constexpr const char* DECAL_MARKER_PICTURE = "UI/Icons/decal_marker";
// The decal's box in its own units: the sticker's width and height, and a depth that reaches
// through the thickest model from a point on its centre plane.
inline constexpr engine::Vec3 DECAL_SIZE{0.16f, 0.16f, 0.3f};
// Sticker icons of a list row: the most a weapon carries.
inline constexpr int STICKER_SLOTS = InspectWeapon::MAX_STICKERS;

// The materials of the decals: the one the placing decal renders with (only its texture changes),
// and the one every stored sticker gets a copy of.
std::shared_ptr<engine::Material> PlacingDecalMaterial();
std::shared_ptr<engine::Material> StickerMaterial();

void RegisterTemplates();

struct Overlays {
  engine::Object* customization = nullptr;  // "CustomizationPanel", hidden
  engine::Object* inspect = nullptr;        // "InspectPanel", hidden, above the customisation
  engine::Ref<InspectWeapon> inspectWeapon;
  engine::Ref<WeaponCustomization::WeaponCustomizationSystem> customizationSystem;
};

// Builds both overlays under `canvas` (the customisation screen first, so the view lies above it)
// and links them. `mainWeaponMaterial` is the skin material the weapon models share; a new one
// when null.
Overlays BuildOverlays(engine::Object* canvas,
                       std::shared_ptr<engine::Material> mainWeaponMaterial = nullptr);

}  // namespace CustomizationLayout
