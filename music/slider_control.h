// SliderControl: the volume slider of one layer, named after its layer's clip. A slider whose
// layer the player's set does not have removes itself.
#pragma once

#include "music/dynamic_player.h"
#include "platform/core/object.h"
#include "platform/ui/text.h"

class SliderControl : public engine::Component {
 public:
  int channelID = 0;
  engine::Ref<engine::Text> sliderLabel;
  engine::Ref<DynamicPlayer> dynamicPlayer;

  void Start() override;

  // The slider's value-changed handler.
  void SetVolume(float newVolume);

  TC_COMPONENT(SliderControl)
};
