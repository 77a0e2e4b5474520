// SetCustomElement: places the new sticker in customise mode. It puts a copy of the decal template
// on the shown model with the sticker's picture, and while the finger is down moves it within the
// plane of constant world z through the decal, keeping the offset at which the decal was grabbed.
// The decal is not bound to the model: the projection lands on whatever lies below it.
#pragma once

#include <memory>

#include "customization/base_decals.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/scene3d/camera.h"
#include "platform/scene3d/material.h"
#include "platform/scene3d/ray.h"

namespace engine {
struct Template;
}

namespace WeaponCustomization {

class SetCustomElement final : public engine::Component {
 public:
  // The normal of the drag plane: the world forward axis.
  static constexpr engine::Vec3 DRAG_NORMAL{0.0f, 0.0f, 1.0f};

  engine::Ref<engine::Camera> camera;               // renders the model
  const engine::Template* decalTemplate = nullptr;  // builds a BaseDecals root
  std::shared_ptr<engine::Material> decalMaterial;  // the placing decal's material
  engine::Ref<engine::Object> raycastRoot;          // the 3D view the ray casts search
  engine::Ref<BaseDecals> _decal;                   // the placing decal
  bool _init = false;                               // placing started (stays armed)
  engine::Vec3 offset{0, 0, 0};                     // grab offset, world units
  engine::Ref<engine::Object> selectedObject;       // what a drag moves
  engine::Plane dragPlane;                          // unit normal and distance

  void Update() override;

  // Starts placing the sticker of inventory entry `storageId` on `model`.
  void Init(engine::Object* model, int storageId);
  BaseDecals* Decal() const { return _decal.get(); }

  // The point where `ray` meets `plane`: at t = (-(origin . n) - d) / (direction . n), or the
  // ray's origin (t = 0) when the ray runs parallel to the plane. Whether the point lies ahead of
  // the origin goes to `ahead`.
  static engine::Vec3 Intersect(const engine::Ray& ray, const engine::Plane& plane,
                                bool* ahead = nullptr);

  TC_COMPONENT(SetCustomElement)

 private:
  engine::Ray PointerRay() const;
};

}  // namespace WeaponCustomization
