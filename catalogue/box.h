// Box: one box, a container opened on the strip with the box odds. Read-only authored data.
#pragma once

#include <string>

#include "platform/assets/asset_ref.h"
#include "platform/prefs/record_json.h"

struct Box {
  std::string boxId;    // the item id of a Box entry; "7B" draws with the sticker column
  std::string boxName;  // display name
  float price = 0.0f;   // shop price
  engine::PictureRef sprite;
  std::string collectionId;  // collection shown on the opening screen
  engine::PictureRef shopSprite;
};

RECORD_JSON(Box, boxId, boxName, price, sprite, collectionId, shopSprite)
