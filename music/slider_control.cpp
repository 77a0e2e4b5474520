// A layer's volume slider.
#include "music/slider_control.h"

void SliderControl::Start() {
  const DynamicPlayer* player = dynamicPlayer.get();
  const MusicSet* set = player ? player->musicSet.get() : nullptr;
  if (set && set->HasChannel(channelID)) {
    if (engine::Text* label = sliderLabel.get()) label->text = set->ClipName(channelID) + " Volume";
  } else {
    engine::Object::Destroy(&gameObject());
  }
}

void SliderControl::SetVolume(float newVolume) {
  if (DynamicPlayer* player = dynamicPlayer.get()) player->SetSourceVolume(channelID, newVolume);
}
