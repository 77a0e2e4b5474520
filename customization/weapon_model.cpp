// Building a weapon model: root with the rotation behaviour, the mesh, the stat-track counter.
#include "customization/weapon_model.h"

#include <utility>

#include "customization/inspect_test.h"
#include "platform/assets/asset_store.h"
#include "platform/assets/model_template.h"
#include "platform/core/context.h"
#include "platform/core/scene.h"
#include "platform/scene3d/camera.h"
#include "platform/scene3d/light.h"
#include "platform/scene3d/material.h"
#include "platform/scene3d/sprite_renderer.h"

namespace WeaponModel {

engine::Camera* BuildStage(engine::Object* scene, engine::Vec3 cameraPosition, float farClip) {
  engine::Object* cameraObject = engine::Object::Create("Camera", scene);
  cameraObject->transform().SetLocalPosition(cameraPosition);
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->fieldOfView = 34.0f;
  camera->nearClipPlane = 0.1f;
  camera->farClipPlane = farClip;
  camera->clearFlags = engine::CameraClearFlags::Depth;

  engine::Object* key = engine::Object::Create("KeyLight", scene);
  key->transform().SetLocalEulerAngles({35.0f, 20.0f, 0.0f});
  key->AddComponent<engine::Light>()->intensity = 1.1f;
  auto* ambient = engine::Object::Create("Ambient", scene)->AddComponent<engine::Light>();
  ambient->type = engine::LightType::Ambient;
  ambient->intensity = 0.45f;
  return camera;
}

engine::Object* Instantiate(const Weapon& weapon, engine::Object* parent,
                            std::shared_ptr<engine::Material> material) {
  if (!weapon.modelTemplate) return nullptr;
  engine::BuildScope scope(parent ? parent->scene() : engine::Scene::Current());
  engine::Object* root = engine::Object::Create("WeaponModel", parent);
  engine::Object* mesh = engine::InstantiateModel(weapon.modelTemplate, root, std::move(material));
  if (!mesh) {
    engine::Object::Destroy(root);
    return nullptr;
  }
  // Model files lie along +x with their decorated side towards -z, where the viewing cameras
  // stand. The root rests at the inspection angle and the mesh undoes it, so every set angle of
  // InspectTest reads as a turn away from that side view.
  root->transform().SetLocalEulerAngles(InspectTest::INSPECTED_ANGLES);
  mesh->transform().SetLocalEulerAngles(-InspectTest::INSPECTED_ANGLES);

  // The counter sits on the decorated side, towards the grip, just in front of the surface.
  engine::Object* counter = engine::Object::Create("StatTrack", mesh);
  counter->transform().SetLocalPosition({-0.18f, -0.1f, -0.06f});
  auto* badge = counter->AddComponent<engine::SpriteRenderer>();
  badge->sprite = engine::PictureRef{STAT_TRACK_PICTURE};
  badge->size = {0.14f, 0.14f};
  badge->sortingOrder = 1;
  counter->SetActive(false);

  auto* inspect = root->AddComponent<InspectTest>();
  inspect->statTrackObject = counter;
  return root;
}

void PrefetchTextures(const Weapon& weapon) {
  engine::AssetStore* assets = engine::Ctx().assets;
  if (!assets) return;
  for (const engine::TextureRef* t :
       {&weapon.albedo, &weapon.metalic, &weapon.normalMap, &weapon.heightMap, &weapon.occlussin,
        &weapon.detailMask, &weapon.detailAlbedo}) {
    assets->PrefetchTexture(t->path);
  }
}

void SetSkinTextures(engine::Material& m, const Weapon& weapon) {
  const engine::TextureRef none;
  for (const char* slot :
       {"_MainTex", "_BumpMap", "_OcclusionMap", "_DetailMask", "_DetailAlbedoMap",
        "_DetailNormalMap", "_ParallaxMap", "_MetallicGlossMap"}) {
    m.SetTexture(slot, none);
  }
  m.SetInt("_Metallic", 0);
  m.DisableKeyword("_NORMALMAP");

  if (weapon.albedo) m.SetTexture("_MainTex", weapon.albedo);
  if (weapon.metalic) m.SetTexture("_MetallicGlossMap", weapon.metalic);
  if (weapon.normalMap) {
    m.EnableKeyword("_NORMALMAP");
    m.SetTexture("_BumpMap", weapon.normalMap);
  }
  if (weapon.heightMap) m.SetTexture("_ParallaxMap", weapon.heightMap);
  if (weapon.occlussin) m.SetTexture("_OcclusionMap", weapon.occlussin);
  if (weapon.detailMask) m.SetTexture("_DetailMask", weapon.detailMask);
  if (weapon.detailAlbedo) m.SetTexture("_DetailAlbedoMap", weapon.detailAlbedo);
}

}  // namespace WeaponModel
