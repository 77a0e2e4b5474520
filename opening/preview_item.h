// PreviewItem: one listed item of the opening screen's contents preview — its picture, its rarity
// gradient and its name. The preview list fills these from the catalogue.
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

  TC_COMPONENT(PreviewItem)
};
