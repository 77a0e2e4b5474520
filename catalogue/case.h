// Case: one case, a container opened on the strip with the case odds (or the fragment odds when
// its weapons include a fragment record). Read-only authored data.
#pragma once

#include <string>

#include "platform/assets/asset_ref.h"
#include "platform/prefs/record_json.h"

struct Case {
  std::string caseId;    // the item id of a Case entry
  std::string caseName;  // display name
  float price = 0.0f;    // shop price
  engine::PictureRef sprite;
  std::string collectionId;     // collection shown on the opening screen
  bool isBpCase = false;        // left out when the free reward track draws a random case
  bool isFragmentCase = false;  // read by nothing: fragment odds follow the case's weapons
  engine::PictureRef shopSprite;
};

RECORD_JSON(Case, caseId, caseName, price, sprite, collectionId, isBpCase, isFragmentCase,
            shopSprite)
