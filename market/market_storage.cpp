// The weapon of the market page.
#include "market/market_storage.h"

#include "platform/core/static_state.h"

const Weapon* MarketStorage::currentClickedWeapon = nullptr;

namespace {
const bool kRegistered = engine::StaticState::Register("MarketStorage", &MarketStorage::Reset);
}  // namespace
