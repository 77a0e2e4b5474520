// WinPanelController: the full-screen presentation of one item — the prize of an opening, the
// result of crafting or of a fragment upgrade, or a market item being inspected. It shows the
// item's 3D model (or its picture), its name with the StatTrack prefix, its rarity and its
// collection, and points the back button to where the player came from. It only presents: the
// caller has already stored the item.
#pragma once

#include <memory>

#include "catalogue/gift.h"
#include "catalogue/weapon.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/text.h"
#include "shop/interstitial.h"

namespace engine {
class Material;
}

// Where the back button leads.
enum class TypeBack { Inventory = 0, MarketItem = 1 };

class WinPanelController : public engine::Component {
 public:
  // The name prefixes of StatTrack items: weapons, and weapons won as gift contents.
  static constexpr const char* STAT_TRACK_PREFIX = "<color=#FFAD41>STATTRACK* </color>";
  static constexpr const char* GIFT_STAT_TRACK_PREFIX = "<color=#FFD700>STATTRACK* </color>";
  // How long after presenting a weapon the title row is laid out again (real time).
  static constexpr float HORIZ_DELAY_SECONDS = 0.08f;

  engine::Ref<engine::Image> _bgImage;          // collection background
  engine::Ref<engine::Image> _weaponImage;      // item picture, when there is no 3D model
  engine::Ref<engine::Image> _collectionImage;  // collection logo
  engine::Ref<engine::Image> _gradBg;           // rarity background
  engine::Ref<engine::Text> _weaponText;        // item name, StatTrack prefix when it applies
  engine::Ref<engine::Text> _rarityText;
  engine::Ref<engine::Text> _collectionText;
  engine::Ref<engine::HorizontalLayoutGroup> _horiz;      // off while filled, on again afterwards
  std::shared_ptr<engine::Material> _mainWeaponMaterial;  // shared by the weapon models
  engine::Ref<engine::Object> _mainContainer;             // parent of the 3D model
  engine::Ref<engine::Button> _backButton;
  engine::Ref<Interstitial> _inter;        // the interstitial advert tried when the player leaves
  engine::Ref<engine::Object> _rotIcon;    // rotation hint, shown while a model is displayed
  engine::Ref<engine::Object> _tempModel;  // the model of the current item; none when hidden

  void OnDisable() override;

  // Presents a weapon; the title row is laid out again HORIZ_DELAY_SECONDS later.
  void Win(const Weapon& weapon, TypeBack typeBack);
  // Presents a gift content.
  void Win(const Gift& gift);
  // Puts the weapon's textures on the shared material, clearing every slot it does not fill.
  void SetTexture(const Weapon& weapon);
  // Replaces the back button's actions with the one for `typeBack`.
  void SetBackButton(TypeBack typeBack);
  // Waits until the end of the frame, then switches the title row's layout on.
  engine::Routine UpdateHoriz();
  // Back to the inventory.
  void Close();

  TC_COMPONENT(WinPanelController)

 private:
  // Creates the weapon's model under the container; false (nothing created) without one.
  bool CreateModel(const Weapon& weapon);
  void ShowPicture(bool shown);
  engine::Routine EnableHorizAfter(float realSeconds);
};
