// What an opening writes into the player's drop history: the container, the prize, the grade it
// was drawn under (from the strip's own odds) and what the spent entries were worth.
#pragma once

#include <string_view>
#include <vector>

#include "catalogue/gift.h"
#include "catalogue/item_type.h"
#include "catalogue/weapon.h"
#include "state/storage_main.h"

namespace OpeningRecord {

// Records the prize of an opening of `id` by `type` that was just stored: `weapon` for a case,
// box or fragment set, `gift` (its content is what was stored) for a gift. `spent` are the
// entries the opening took as its price.
void RecordPrize(SimulatorType type, std::string_view id, const Weapon* weapon, const Gift* gift,
                 const std::vector<StorageItem>& spent);

}  // namespace OpeningRecord
