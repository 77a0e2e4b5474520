// Filling one row of the customisation list.
#include "customization/custom_item.h"

#include <algorithm>
#include <string>

#include "catalogue/data_base_handler.h"
#include "catalogue/lookups.h"
#include "customization/storage_lookup.h"
#include "customization/weapon_model.h"
#include "platform/core/log.h"
#include "shell/sound_contoller.h"

namespace WeaponCustomization {

// A pooled row is filled again for each entry it shows, so all icons are hidden first; the loop
// below only switches icons on and would leave the last entry's stickers visible.
void CustomItem::Init(const StorageItem& item) {
  for (const auto& icon : _stickers) {
    if (icon) icon->gameObject().SetActive(false);
  }
  _item = item;
  const auto& weapons = DataBaseHandler::WeaponDatabase().weapons;

  if (const CustomData* custom = FindCustom(item.storageId)) {
    // Bounds the loop by both lists: two stored stickers and four icons give n = 2, and stickers
    // beyond the row's icons are not drawn.
    const std::size_t n = std::min(custom->CustomElementData.size(), _stickers.size());
    for (std::size_t i = 0; i < n; ++i) {
      const int id = custom->CustomElementData[i].itemId;
      const Weapon* sticker = Catalogue::FindWeaponById(weapons, id);
      engine::Image* icon = _stickers[i].get();
      if (!sticker) {
        engine::LogWarning("customisation: entry " + std::to_string(item.storageId) +
                           " carries sticker " + std::to_string(id) +
                           ", which is not in the catalogue");
        // Skipping keeps positions: if only the second of three stickers is unknown, icons 0 and 2
        // show and icon 1 stays hidden.
        continue;
      }
      if (!icon) continue;
      icon->gameObject().SetActive(true);
      icon->sprite = engine::PictureOf(sticker->albedo);
    }
  }

  // A pooled row shows one entry after another: nothing of the last one may stay on it.
  const Weapon* weapon = Catalogue::FindWeaponByIdText(weapons, item.itemId);
  // Stays null both for an unknown weapon and for one without a grade; either way the gradient
  // falls back to the plain picture.
  const Rarity* grade =
      weapon ? Catalogue::FindRarityOfWeapon(DataBaseHandler::RarityDatabase().rarities, *weapon)
             : nullptr;
  if (engine::Image* gradient = _gradImage.get()) {
    gradient->sprite = grade ? grade->gradientSprite : engine::PictureRef{PLAIN_GRADIENT_PICTURE};
  }
  // An item id missing from the catalogue blanks the picture, badge and name. The gradient needs
  // no reset here, since a null weapon has already made it plain.
  if (!weapon) {
    if (engine::Image* picture = _spriteImage.get()) picture->sprite = {};
    if (engine::Image* badge = _statTrack.get()) badge->gameObject().SetActive(false);
    if (engine::Text* name = _nameText.get()) name->text.clear();
    return;
  }
  if (engine::Image* picture = _spriteImage.get()) {
    picture->sprite = weapon->previewSprite.empty() ? weapon->sprite : weapon->previewSprite;
  }
  // Choosing the row shows the model at once: its textures are decoded while the list is looked at.
  WeaponModel::PrefetchTextures(*weapon);
  if (engine::Image* badge = _statTrack.get()) badge->gameObject().SetActive(weapon->isStatTrack);
  if (engine::Text* name = _nameText.get()) name->text = weapon->weaponName;
}

void CustomItem::Click() {
  if (SoundContoller* sound = SoundContoller::instance.get()) sound->Click();
  // Passes the copy that Init stored, so subscribers receive the entry this row was last filled
  // with.
  if (OnItemSelected.HasSubscribers()) OnItemSelected.Raise(_item);
}

}  // namespace WeaponCustomization
