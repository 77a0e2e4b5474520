// Collection: a named collection of skins; "NAM" is the one the gift opening screen shows.
#pragma once

#include <string>

#include "platform/assets/asset_ref.h"
#include "platform/prefs/record_json.h"

struct Collection {
  std::string collectionId;
  std::string collectionName;
  engine::PictureRef collectionLogoSprite;
  engine::PictureRef collectionBgSprite;  // background on the win panel and in the inspection view
};

RECORD_JSON(Collection, collectionId, collectionName, collectionLogoSprite, collectionBgSprite)
