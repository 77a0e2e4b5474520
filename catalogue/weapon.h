// Weapon: one catalogue item that can be won or owned as a weapon-like entry — a skin, a knife, a
// charm, a sticker or a fragment. Read-only authored data; members in the order the catalogue
// files list them.
#pragma once

#include <string>

#include "platform/assets/asset_ref.h"
#include "platform/prefs/record_json.h"

struct Weapon {
  int id = 0;                      // unique over the weapon list; its decimal text is the item id
  std::string weaponName;          // display name
  std::string caseId;              // case that drops it, "" when none
  std::string boxId;               // box that drops it, "" when none
  std::string rarityCaseId;        // Rarity.chanceId as a case drop (and in most displays)
  std::string rarityBoxId;         // Rarity.chanceId as a box drop
  float price = 0.0f;              // gold; < 0 keeps it out of the market, -1 also unsellable
  engine::PictureRef sprite;       // main picture
  std::string collectionId;        // Collection.collectionId
  engine::ModelRef modelTemplate;  // optional 3D model; absent shows the picture instead
  engine::TextureRef albedo;       // optional model textures from here to detailNormal
  engine::TextureRef metalic;
  engine::TextureRef normalMap;
  engine::TextureRef heightMap;
  engine::TextureRef occlussin;
  engine::TextureRef detailMask;
  engine::TextureRef detailAlbedo;
  engine::TextureRef detailNormal;
  engine::PictureRef previewSprite;  // optional list picture; sprite when absent
  bool isKnife = false;
  bool isCharm = false;
  bool isSticker = false;
  bool isStatTrack = false;              // thinned on the strip, kept apart in crafting
  bool isNameless = false;               // displayed with the grade whose chanceId contains "NAME1"
  bool isFragment = false;               // stored as a Fragment entry
  engine::PictureRef rankPreviewSprite;  // optional picture as a rank reward; sprite when absent
  int fragmentId = 0;                    // id of the fragment record this skin is created from
};

RECORD_JSON(Weapon, id, weaponName, caseId, boxId, rarityCaseId, rarityBoxId, price, sprite,
            collectionId, modelTemplate, albedo, metalic, normalMap, heightMap, occlussin,
            detailMask, detailAlbedo, detailNormal, previewSprite, isKnife, isCharm, isSticker,
            isStatTrack, isNameless, isFragment, rankPreviewSprite, fragmentId)
