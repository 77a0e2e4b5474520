// Look-ups in the player's storage.
#include "customization/storage_lookup.h"

#include "state/storage.h"

namespace WeaponCustomization {

// Both look-ups scan their list from the front and return the address of the first match, so the
// result is no copy; an unknown id gives null.
const StorageItem* FindEntry(int storageId) {
  for (const StorageItem& item : Storage::GetStorage().storageItems) {
    if (item.storageId == storageId) return &item;
  }
  return nullptr;
}

const CustomData* FindCustom(int storageId) {
  for (const CustomData& data : Storage::GetCustomStorage().CustomDataItem) {
    if (data.StorageId == storageId) return &data;
  }
  return nullptr;
}

}  // namespace WeaponCustomization
