// Reading and filling the player's storage in tests: adding an entry and learning its storage id,
// and asking what the storage holds, without going through any panel.
#pragma once

#include <string>

#include "state/storage.h"

namespace testing_support {

// Adds one entry and returns the storage id it was given.
inline int AddEntry(ItemType type, const std::string& id) {
  Storage::AddItem(type, id);
  return Storage::GetStorage().storageItems.back().storageId;
}

inline int CountEntries(ItemType type, const std::string& id) {
  int n = 0;
  for (const StorageItem& e : Storage::GetStorage().storageItems) {
    n += e.itemType == type && e.itemId == id ? 1 : 0;
  }
  return n;
}

inline bool HasEntry(int storageId) {
  for (const StorageItem& e : Storage::GetStorage().storageItems) {
    if (e.storageId == storageId) return true;
  }
  return false;
}

}  // namespace testing_support
