// Re-applying the stored stickers of a weapon entry.
#include "customization/load_weapon_customization.h"

#include <string>

#include "catalogue/data_base_handler.h"
#include "catalogue/lookups.h"
#include "customization/base_decals.h"
#include "customization/storage_lookup.h"
#include "platform/core/log.h"
#include "platform/core/template_registry.h"

namespace WeaponCustomization {

// An entry without stored stickers is the ordinary case and returns quietly.
void LoadWeaponCustomization::InitCustomElement(engine::Object* parent, int weaponStorageId) {
  const CustomData* custom = FindCustom(weaponStorageId);
  if (!parent || !custom || custom->CustomElementData.empty()) return;
  const auto& weapons = DataBaseHandler::WeaponDatabase().weapons;
  for (const CustomElementData& element : custom->CustomElementData) {
    const Weapon* sticker = Catalogue::FindWeaponById(weapons, element.itemId);
    if (!sticker) {
      engine::LogWarning("customisation: entry " + std::to_string(weaponStorageId) +
                         " carries sticker " + std::to_string(element.itemId) +
                         ", which is not in the catalogue; it is not shown");
      // Only this sticker is skipped; the rest of the list still gets its decals.
      continue;
    }
    engine::Object* copy = engine::Instantiate(decalTemplate, parent);
    BaseDecals* decal = copy ? copy->GetComponent<BaseDecals>() : nullptr;
    if (!decal) {
      engine::LogError("customisation: the decal template is missing; stickers are not shown");
      if (copy) engine::Object::Destroy(copy);
      // Stops the whole loop, unlike the unknown sticker above: the same template serves every
      // element, so the next one would fail too.
      return;
    }
    // Each decal needs its own copy, because setting the texture on a shared material would give
    // all of them the last sticker's picture. Without a base material a plain one is made from the
    // decal shader.
    auto material = stickerMaterial ? std::make_shared<engine::Material>(*stickerMaterial)
                                    : std::make_shared<engine::Material>(engine::kDecalShader);
    material->SetMainTexture(sticker->albedo);
    if (engine::DecalProjector* projection = decal->Decal()) projection->material = material;
    // Local to the model root, matching the position Apply() stored.
    copy->transform().SetLocalPosition(element.position);
  }
}

}  // namespace WeaponCustomization
