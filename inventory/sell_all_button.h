// SellAllButton and the value of a sale of all weapons. The button on the inventory panel names
// that value in its caption, worked out when it is shown and again after every change of the
// storage while it stays shown, and opens the sell-all confirmation when pressed.
#pragma once

#include <vector>

#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "shell/language_contoller.h"

namespace SellAll {

class SellAllItemPanel;

// What selling every weapon would do now: the weapon entries it removes, in storage order, and
// their value — for each, the catalogue price of the first weapon whose id (as decimal text)
// equals its item id plus the value of the elements applied to it, or 0 when no weapon has that
// id; unsellable weapons count at -1. Single precision. Only what the sale removes is valued:
// fragments, cases, boxes and gifts stay and count nothing.
struct WeaponSale {
  std::vector<int> storageIds;
  float value = 0.0f;
};
WeaponSale WeaponsForSale();
// The value of WeaponsForSale(), which the button's caption names.
float InventoryValue();
// What the player is paid for a sale of this value: a fifth less.
float Payout(float value);

class SellAllButton : public engine::Component {
 public:
  engine::Ref<engine::Button> button;
  engine::Ref<engine::Text> text;  // its caption
  engine::Ref<SellAllItemPanel> sellAllItemPanel;

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;
  // Writes the caption again when the storage changed since it was last written.
  void Update() override;
  void UpdateCaption();

  TC_COMPONENT(SellAllButton)

 private:
  // Listens for the whole of its life, so that the value is worked out again only after the
  // storage changed (a showing of the inventory with nothing changed costs no walk), and at once
  // after every sale while the button stays shown.
  engine::Event<>::Id _subscription = 0;
  bool _stale = true;  // the storage changed since the value was worked out
  float _value = 0.0f;
  SystemLanguage _language = SystemLanguage::English;  // the caption's language
};

}  // namespace SellAll
