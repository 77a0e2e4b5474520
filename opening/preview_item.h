// PreviewItem: one listed item of the opening screen's contents preview — its picture, its rarity
// gradient, its name and its chance. The preview list fills these from the catalogue and the
// strip's odds; the same view, without a picture, heads each grade with the grade's chance.
#pragma once

#include "platform/core/object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

class PreviewItem : public engine::Component {
 public:
  engine::Ref<engine::Image> _weapnSprite;  // the picture
  engine::Ref<engine::Image>
      _gradSprite;                        // the rarity gradient; switched off until a grade sets it
  engine::Ref<engine::Text> _weaponName;  // the name
  engine::Ref<engine::Text> _chanceText;  // the chance of one cell holding it
  engine::Ref<engine::Object> _statTrackRow;   // shown when the skin has StatTrack copies
  engine::Ref<engine::Text> _statTrackChance;  // their chance, beside the StatTrack mark

  TC_COMPONENT(PreviewItem)
};
