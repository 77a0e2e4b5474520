// One entry of the reward preview row.
#include "battlepass/preview_item_battle_pass.h"

#include "battlepass/reward_generator.h"
#include "catalogue/data_base_handler.h"
#include "catalogue/lookups.h"
#include "shell/layout_kit.h"

namespace {

// Each target is optional: an entry built without a picture or a name still takes the other.
void Fill(PreviewItemBattlePass& entry, const engine::PictureRef& picture,
          const std::string& name) {
  if (entry._weaponSprite) entry._weaponSprite->sprite = picture;
  if (entry._weaponName) entry._weaponName->text = name;
}

// The entry's button: the click effect, then `show` on the generator while it exists.
template <typename Show>
void Attach(PreviewItemBattlePass& entry, RewardGenerator* generator, Show show) {
  // Without a button the entry is still filled, it just cannot be pressed.
  if (!entry._mainButton) return;
  // This adds a listener and removes none, so an entry is meant to be initialised once; a second
  // Init would make one press run both previews.
  entry._mainButton->onClick.AddListener([target = engine::Ref<RewardGenerator>(generator), show] {
    LayoutKit::ClickSound();
    if (RewardGenerator* g = target.get()) show(*g);
  });
}

}  // namespace

// The listener captures a copy of the record, not the reference passed in, so a later press does
// not depend on the caller's object.
void PreviewItemBattlePass::InitCase(const Case& item, RewardGenerator* generator) {
  Fill(*this, item.sprite, item.caseName);
  Attach(*this, generator, [item](RewardGenerator& g) { g.SetPreviewCase(item); });
}

void PreviewItemBattlePass::InitBox(const Box& item, RewardGenerator* generator) {
  Fill(*this, item.sprite, item.boxName);
  Attach(*this, generator, [item](RewardGenerator& g) { g.SetPreviewBox(item); });
}

void PreviewItemBattlePass::InitWeapon(const Weapon& weapon, RewardGenerator* generator) {
  Fill(*this, weapon.sprite, weapon.weaponName);
  // A model's render fills its picture; a flat picture keeps its proportions.
  if (_weaponSprite && !weapon.modelTemplate.empty()) _weaponSprite->preserveAspect = false;
  // A weapon with no matching grade leaves the gradient as the template built it. Cases and boxes
  // never set one.
  if (const Rarity* grade =
          Catalogue::FindRarityOfWeapon(DataBaseHandler::RarityDatabase().rarities, weapon)) {
    if (_gradSprite) _gradSprite->sprite = grade->gradientSprite;
  }
  Attach(*this, generator, [weapon](RewardGenerator& g) { g.SetPreviewWeapon(weapon); });
}
