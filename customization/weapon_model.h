// The weapon model template: what a screen creates to show a weapon record's 3D model. Its root
// carries the rotation behaviour (InspectTest) and rests at the side-view angle; below it sit the
// mesh, drawn with the material the screen shares between its models, and the stat-track counter,
// hidden until a screen shows it for a StatTrack skin.
#pragma once

#include <memory>

#include "catalogue/weapon.h"
#include "platform/core/object.h"

namespace engine {
class Camera;
class Material;
}  // namespace engine

namespace WeaponModel {

// The badge the stat-track counter shows.
inline constexpr const char* STAT_TRACK_PICTURE = "UI/Icons/stattrack";

// The stage every screen that shows a model builds under its sub-scene root `scene`: a "Camera"
// at `cameraPosition` looking down +z (34 degrees, depth-only clear, so the panel shows through)
// with its far plane at `farClip`, then a "KeyLight" and an "Ambient" light. Returns the camera.
engine::Camera* BuildStage(engine::Object* scene, engine::Vec3 cameraPosition, float farClip);

// Builds a copy of the weapon's model template under `parent` and returns its root (named
// "WeaponModel"), or null when the weapon has no model template or its model cannot be loaded
// (the error is logged), so that the caller shows the picture instead.
engine::Object* Instantiate(const Weapon& weapon, engine::Object* parent,
                            std::shared_ptr<engine::Material> material);

// Starts decoding, off the main thread, every texture the weapon's model is drawn with (the ones
// SetSkinTextures puts on the material), so that a screen about to show the model (a list row that
// may be chosen, a spin that may give it) has them ready before the first frame that draws it.
// Without an asset store in the context it does nothing.
void PrefetchTextures(const Weapon& weapon);

// Puts a skin's textures on the models' shared material: every texture slot and the metallic value
// cleared and the normal-map keyword off, then each texture the record has in its slot (the normal
// map switching its keyword on). The detail normal map is never applied: "_DetailNormalMap" stays
// clear.
void SetSkinTextures(engine::Material& material, const Weapon& weapon);

}  // namespace WeaponModel
