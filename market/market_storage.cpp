// The weapon of the market page.
#include "market/market_storage.h"

const Weapon* MarketStorage::currentClickedWeapon = nullptr;
