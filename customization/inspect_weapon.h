// InspectWeapon: the inspection view — one weapon skin as a 3D model with its collection, rarity
// and name. In inspection mode the model turns with the finger and carries the stickers stored on
// its inventory entry; in customise mode it holds still, the new sticker can be dragged across it
// and Apply stores it on the entry. Whenever the view is hidden, by whatever means, the model goes
// with every decal on it.
#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "catalogue/weapon.h"
#include "customization/load_weapon_customization.h"
#include "customization/set_custom_element.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/scene3d/material.h"
#include "platform/scene3d/sprite_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/text.h"

class InspectWeapon final : public engine::Component {
 public:
  // The name prefix of StatTrack skins.
  static constexpr std::string_view STAT_TRACK_PREFIX = "<color=#FFAD41>STATTRACK* </color>";
  // How long after opening the title row is laid out again (real time).
  static constexpr float HORIZ_DELAY_SECONDS = 0.2f;
  // The most stickers one weapon entry carries.
  static constexpr int MAX_STICKERS = 4;

  engine::Ref<engine::SpriteRenderer> _bgImage;  // collection background, in the 3D view
  engine::Ref<engine::Image> _collectionImage;   // collection logo
  engine::Ref<engine::SpriteRenderer> _gradBg;   // rarity background, in the 3D view
  engine::Ref<engine::Text> _weaponText;
  engine::Ref<engine::Text> _rarityText;
  engine::Ref<engine::Text> _collectionText;
  engine::Ref<engine::HorizontalLayoutGroup> _horiz;      // lays out the title texts
  std::shared_ptr<engine::Material> _mainWeaponMaterial;  // shared skin material of the models
  engine::Ref<engine::Object> _mainContainer;             // parent of the shown model
  engine::Ref<engine::Button> _backButton;
  engine::Ref<engine::Button> _applyButton;
  engine::Ref<WeaponCustomization::SetCustomElement> setCustomElement;
  engine::Ref<WeaponCustomization::LoadWeaponCustomization> loadWeaponCustomization;
  engine::Ref<engine::Object> _tempModel;  // the model shown; none when closed
  int _weaponStorageId = -1;               // the shown weapon entry; -1 for none
  int _customItemStorageId = -1;           // the sticker being applied; -1 in inspection mode
  // Raised with true when a weapon is opened and with false when the view closes.
  engine::Event<bool> OnPanelOpen;

  void OnDisable() override;

  // Shows `weapon`; called once the view is shown. Customise mode when both storage ids are set.
  void OpenPanel(const Weapon& weapon, int weaponStorageId, int customItemStorageId);
  // The back button: closes without storing anything.
  void Close();
  // The Apply button: stores the placed sticker on the weapon entry and consumes the sticker.
  void Apply();
  // Puts the weapon's textures on the shared skin material, clearing every slot it does not fill.
  void SetTexture(const Weapon& weapon);
  static std::optional<int> ParseId(std::string_view id);

  TC_COMPONENT(InspectWeapon)

 private:
  engine::Routine EnableHorizAfter(float realSeconds);
  // Tells the listeners once that the view is no longer open.
  void RaiseClosed();
  // Apply could not store the sticker: says why in the log and leaves the customisation, keeping
  // the sticker and the weapon as they are.
  void RefuseApply(std::string_view why);

  bool _open = false;  // OnPanelOpen(true) raised and not yet followed by false
};
