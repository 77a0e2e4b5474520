// Rarity: one rarity grade. The rarity list runs from the most common grade to the rarest: the
// first grade is the fallback of every odds draw, and crafting's next grade is the next element.
#pragma once

#include <string>

#include "platform/assets/asset_ref.h"
#include "platform/core/color.h"
#include "platform/prefs/record_json.h"

struct Rarity {
  std::string chanceId;         // identifier; one containing "NAME1" is the nameless display grade
  std::string chanceName;       // display name
  float chanceCase = 0.0f;      // case threshold in percent, -1 keeps the grade off case strips
  float chanceBox = 0.0f;       // box threshold, -1 excludes
  float chanceSticker = 0.0f;   // gift and box "7B" threshold, -1 excludes
  float chanceFragment = 0.0f;  // fragment-case threshold, -1 excludes
  engine::Color chanceColor;    // name colour on market filter choices
  engine::PictureRef gradientSprite;  // behind an item in lists and strip cells
  engine::PictureRef bgSprite;        // background on the win panel and in the inspection view
};

RECORD_JSON(Rarity, chanceId, chanceName, chanceCase, chanceBox, chanceSticker, chanceFragment,
            chanceColor, gradientSprite, bgSprite)
