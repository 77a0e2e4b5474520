// PreviewNextReward: the rewards of the next two levels of the track, free and gold side by side,
// with the lock overlays while the gold pass is locked and the gold-pass picture once it is
// unlocked. It reads the stars each time it is shown.
#pragma once

#include "platform/assets/asset_ref.h"
#include "platform/core/object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

class PreviewNextReward : public engine::Component {
 public:
  engine::Ref<engine::Text> _levelFreePassFirst;  // level numbers
  engine::Ref<engine::Text> _levelFreePassSecond;
  engine::Ref<engine::Text> _levelGoldPassFirst;
  engine::Ref<engine::Text> _levelGoldPassSecond;
  engine::Ref<engine::Image> _freePassPreviewFirst;  // reward pictures
  engine::Ref<engine::Image> _freePassPreviewSecond;
  engine::Ref<engine::Image> _goldPassPreviewFirst;
  engine::Ref<engine::Image> _goldPassPreviewSecond;
  engine::Ref<engine::Object> _firstLock;  // lock overlays over the gold rewards
  engine::Ref<engine::Object> _secondLock;
  engine::Ref<engine::Image> _passPreview;  // shows _goldPass once the gold pass is unlocked
  engine::PictureRef _goldPass;

  void OnEnable() override;

  TC_COMPONENT(PreviewNextReward)
};
