// Gift: one possible content of a gift. Gifts have no identity of their own: every gift opening
// draws from the whole gift list by the sticker column of the rarity list.
#pragma once

#include <string>

#include "catalogue/item_type.h"
#include "platform/assets/asset_ref.h"
#include "platform/prefs/record_json.h"

struct Gift {
  std::string giftName;  // display name
  std::string rarityId;  // Rarity.chanceId
  std::string itemId;    // what the player receives, in the format of itemType
  ItemType itemType = ItemType::Weapon;
  float price = 0.0f;        // read by nothing
  std::string collectionId;  // collection shown on the win panel
  engine::PictureRef sprite;
};

RECORD_JSON(Gift, giftName, rarityId, itemId, itemType, price, collectionId, sprite)
