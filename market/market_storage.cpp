// The weapon of the market page.
#include "market/market_storage.h"

std::optional<Weapon> MarketStorage::currentClickedWeapon;
