// MarketStorage: the catalogue weapon whose market page is to be shown. Whoever opens the page —
// an offer of the marketplace list, or the market action of an inventory tile — sets it just
// before asking the panel controller for the page.
#pragma once

#include "catalogue/weapon.h"

class MarketStorage {
 public:
  MarketStorage() = delete;

  // A record of the catalogue, which lives for the run; null until a page is first asked for.
  static const Weapon* currentClickedWeapon;

  // Forgets the weapon, as at start.
  static void Reset() { currentClickedWeapon = nullptr; }
};
