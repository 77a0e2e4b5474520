// DataBaseHandler: the static holder of the six core catalogue assets, loaded once at start-up
// (and again whenever a test installs a fresh context and calls Init). An asset that fails to load
// is logged with its path and left as an empty list, so every accessor always has a list to read.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "catalogue/catalogue_paths.h"
#include "catalogue/databases.h"
#include "platform/assets/asset_store.h"
#include "platform/core/context.h"
#include "platform/core/log.h"

class DataBaseHandler {
 public:
  DataBaseHandler() = delete;

  static constexpr std::string_view WEAPON_DATA = CataloguePaths::WEAPON_DATA;
  static constexpr std::string_view CASE_DATA = CataloguePaths::CASE_DATA;
  static constexpr std::string_view BOX_DATA = CataloguePaths::BOX_DATA;
  static constexpr std::string_view GIFT_DATA = CataloguePaths::GIFT_DATA;
  static constexpr std::string_view RARITY_DATA = CataloguePaths::RARITY_DATA;
  static constexpr std::string_view COLLECTION_DATA = CataloguePaths::COLLECTION_DATA;

  // Loads the six assets, in the order above, from the asset store of the current context.
  static void Init();
  // Empties the six lists, as they are before Init.
  static void Reset();

  static const ::WeaponDatabase& WeaponDatabase() { return _weaponDatabase; }
  static const ::CaseDatabase& CaseDatabase() { return _caseDatabase; }
  static const ::BoxDatabase& BoxDatabase() { return _boxDatabase; }
  static const ::GiftDatabase& GiftDatabase() { return _giftDatabase; }
  static const ::RarityDatabase& RarityDatabase() { return _rarityDatabase; }
  static const ::CollectionDatabase& CollectionDatabase() { return _collectionDatabase; }

 private:
  static ::WeaponDatabase _weaponDatabase;
  static ::CaseDatabase _caseDatabase;
  static ::BoxDatabase _boxDatabase;
  static ::GiftDatabase _giftDatabase;
  static ::RarityDatabase _rarityDatabase;
  static ::CollectionDatabase _collectionDatabase;
};

// Loads one list asset through the current context's asset store; on failure logs an error naming
// the path and returns an empty list. Shared with the battle-pass loader.
template <class T>
T LoadCatalogueAsset(std::string_view path) {
  const engine::AssetStore* assets = engine::Ctx().assets;
  if (!assets) {
    engine::LogError("catalogue: no asset store to load \"" + std::string(path) + "\" from");
    return T{};
  }
  std::string error;
  std::optional<T> value = assets->LoadRecord<T>(path, &error);
  if (!value) {
    engine::LogError("catalogue: " + error + "; using an empty list");
    return T{};
  }
  return std::move(*value);
}
