// LoadWeaponCustomization: puts every sticker stored on an inventory entry back on its model, at
// its stored place, each with a material of its own that carries the sticker's picture.
#pragma once

#include <memory>

#include "platform/core/object.h"
#include "platform/scene3d/material.h"

namespace engine {
struct Template;
}

namespace WeaponCustomization {

class LoadWeaponCustomization final : public engine::Component {
 public:
  const engine::Template* decalTemplate = nullptr;    // builds a BaseDecals root
  std::shared_ptr<engine::Material> stickerMaterial;  // copied for every stored sticker

  // Creates the decals of entry `weaponStorageId`'s stickers under `parent` (the model root).
  // A sticker whose id names no catalogue record is left off, with a log line.
  void InitCustomElement(engine::Object* parent, int weaponStorageId);

  TC_COMPONENT(LoadWeaponCustomization)
};

}  // namespace WeaponCustomization
