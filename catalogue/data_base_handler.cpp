// Loading of the six core catalogue assets.
#include "catalogue/data_base_handler.h"

#include "platform/core/static_state.h"

// Static storage makes these six lists empty before Init. The accessors return references to these
// same objects, and both Init and Reset replace their contents, so pointers to records must not be
// kept across either call.
WeaponDatabase DataBaseHandler::_weaponDatabase;
CaseDatabase DataBaseHandler::_caseDatabase;
BoxDatabase DataBaseHandler::_boxDatabase;
GiftDatabase DataBaseHandler::_giftDatabase;
RarityDatabase DataBaseHandler::_rarityDatabase;
CollectionDatabase DataBaseHandler::_collectionDatabase;

namespace {
const bool kRegistered = engine::StaticState::Register("DataBaseHandler", &DataBaseHandler::Reset);
}  // namespace

void DataBaseHandler::Reset() {
  _weaponDatabase = {};
  _caseDatabase = {};
  _boxDatabase = {};
  _giftDatabase = {};
  _rarityDatabase = {};
  _collectionDatabase = {};
}

// The context's asset store must be in place first, otherwise each load logs an error and gives an
// empty list. The loads are independent, so one failure does not stop the rest.
void DataBaseHandler::Init() {
  _weaponDatabase = LoadCatalogueAsset<::WeaponDatabase>(WEAPON_DATA);
  _caseDatabase = LoadCatalogueAsset<::CaseDatabase>(CASE_DATA);
  _boxDatabase = LoadCatalogueAsset<::BoxDatabase>(BOX_DATA);
  _giftDatabase = LoadCatalogueAsset<::GiftDatabase>(GIFT_DATA);
  _rarityDatabase = LoadCatalogueAsset<::RarityDatabase>(RARITY_DATA);
  _collectionDatabase = LoadCatalogueAsset<::CollectionDatabase>(COLLECTION_DATA);
}
