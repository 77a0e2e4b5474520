// WinPanelController: the full-screen presentation of one item — the prize of an opening, the
// result of crafting or of a fragment upgrade, or a market item being inspected. It shows the
// item's 3D model (or its picture), its name with the StatTrack prefix, its rarity and its
// collection, its value, and points the back button to where the player came from. After an
// opening it offers the next one of the same container when the player owns one or can buy one
// in the shop with the balance they have. It only presents: the caller has already stored the
// item.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/gift.h"
#include "catalogue/item_type.h"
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
  engine::Ref<engine::Text> _valueText;    // the item's value; hidden when it has none
  engine::Ref<engine::Button> _openAnotherButton;  // hidden unless another can be opened
  engine::Ref<engine::Text> _openAnotherNote;  // how: from the inventory, or bought for how much

  // The panel in the layout, for the opening screen to offer the next opening on it.
  static engine::Ref<WinPanelController> instance;

  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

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

  // How the next opening of a container would be paid: entries the player owns, or one bought in
  // the shop (a case for gold, a box for coins) at its price.
  struct NextOpening {
    bool possible = false;
    std::vector<int> storageIds;  // the entries to spend, when owned
    bool buy = false;             // bought first
    ItemType buyType = ItemType::Case;
    float price = 0.0f;
  };
  static NextOpening FindNextOpening(SimulatorType kind, std::string_view id);
  // Called by the opening screen after it presents its prize: shows "Open another" when the next
  // opening of the same container is possible. Any other presentation hides it.
  void OfferOpenAnother(SimulatorType kind, std::string_view id);
  // The "Open another" button: spends the owned entries (or buys one first) on the opening screen.
  void OpenAnother();

  TC_COMPONENT(WinPanelController)

 private:
  // Creates the weapon's model under the container; false (nothing created) without one.
  bool CreateModel(const Weapon& weapon);
  void ShowPicture(bool shown);
  engine::Routine EnableHorizAfter(float realSeconds);
  void ShowValue(float value);
  void HideOpenAnother();

  SimulatorType _anotherKind = SimulatorType::Gift;
  std::string _anotherId;
};
