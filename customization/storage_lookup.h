// The two look-ups every part of the customisation makes in the player's storage: an inventory
// entry by its number, and the customisation record of an entry.
#pragma once

#include "state/custom_storage.h"
#include "state/storage_main.h"

namespace WeaponCustomization {

// The current entry with this storage id, or null.
const StorageItem* FindEntry(int storageId);
// The first customisation record of this storage id, or null.
const CustomData* FindCustom(int storageId);

}  // namespace WeaponCustomization
