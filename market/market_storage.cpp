// The weapon of the market page.
#include "market/market_storage.h"

#include "platform/core/static_state.h"

std::optional<Weapon> MarketStorage::currentClickedWeapon;

namespace {
const bool kRegistered = engine::StaticState::Register("MarketStorage", &MarketStorage::Reset);
}  // namespace
