// MarketStorage: the catalogue weapon whose market page is to be shown. Whoever opens the page —
// an offer of the marketplace list, or the market action of an inventory tile — sets it just
// before asking the panel controller for the page.
#pragma once

#include <optional>

#include "catalogue/weapon.h"

class MarketStorage {
 public:
  MarketStorage() = delete;

  // A copy of the catalogue record, so that it outlives a reload of the catalogue; none until a
  // page is first asked for.
  static std::optional<Weapon> currentClickedWeapon;

  // Forgets the weapon, as at start.
  static void Reset() { currentClickedWeapon.reset(); }
};
