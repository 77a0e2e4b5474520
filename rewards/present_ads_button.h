// PresentAdsButton: a present button that gives one of its two weapons for a watched rewarded
// advert — the common one in 85 of 100 draws, the rare one in the others — shows the weapon in the
// inspection view and puts it in the inventory. Every press needs an advert of its own.
#pragma once

#include "catalogue/weapon.h"
#include "platform/core/object.h"
#include "platform/ui/button.h"

class PresentAdsButton : public engine::Component {
 public:
  // Of every 100 draws, this many give `first`.
  static constexpr int FIRST_CHANCE = 85;

  int first = 0;                       // id of the common weapon
  int second = 0;                      // id of the rare weapon
  engine::Ref<engine::Button> button;  // the present button; Click is added on creation

  void Awake() override;

  // Makes this button's present the pending advert reward and shows the advert; with none loaded,
  // the advert is only requested.
  void Click();
  // Draws the weapon: the first catalogue weapon with the drawn id, null when there is none.
  const Weapon* GetWeapon() const;
  // The present action, run when the advert pays out.
  void Present() const;

  TC_COMPONENT(PresentAdsButton)

 private:
  static const Weapon* Draw(int first, int second);
  static void Give(int first, int second);
};
