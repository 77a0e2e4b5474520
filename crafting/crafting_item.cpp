// One entry of the crafting list: filling it from its inventory entry, and its tap.
#include "crafting/crafting_item.h"

#include "catalogue/data_base_handler.h"
#include "catalogue/lookups.h"
#include "crafting/crafting_system.h"
#include "shell/sound_contoller.h"

void CraftingItem::OnPointerClick(const engine::PointerEvent& /*e*/) {
  if (SoundContoller* sound = SoundContoller::instance.get()) sound->Click();
  if (CraftingSystem* system = _craftingSystem.get()) system->Click(_item.storageId, this);
}

void CraftingItem::Init(const StorageItem& item, CraftingSystem* system, bool isChecked) {
  _craftingSystem = system;
  _item = item;
  // A view of the pool may have shown another entry: back to the template's looks first.
  if (_gradImage) _gradImage->gameObject().SetActive(false);
  if (_spriteImage) _spriteImage->sprite = {};
  if (_statTrack) _statTrack->SetActive(false);
  if (_nameText) _nameText->text.clear();
  const Weapon* weapon =
      Catalogue::FindWeaponByIdText(DataBaseHandler::WeaponDatabase().weapons, item.itemId);
  if (weapon) {
    // The grade a craft goes by, so a nameless weapon shows its own grade here.
    const Rarity* grade =
        Catalogue::FindRarityOfWeapon(DataBaseHandler::RarityDatabase().rarities, *weapon);
    if (grade && _gradImage) {
      _gradImage->sprite = grade->gradientSprite;
      _gradImage->gameObject().SetActive(true);
    }
    if (_spriteImage) {
      _spriteImage->sprite = weapon->previewSprite.empty() ? weapon->sprite : weapon->previewSprite;
    }
    if (_statTrack) _statTrack->SetActive(weapon->isStatTrack);
    if (_nameText) _nameText->text = weapon->weaponName;
  }
  if (_checkMark) _checkMark->SetActive(isChecked);
}
