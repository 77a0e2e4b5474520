// A layer's volume slider.
#include "music/slider_control.h"

#include <string>

#include "shell/layout_kit.h"

namespace {

// "{0}" is the layer's instrument.
const LayoutKit::Words VOLUME{"{0} volume", "Громкость: {0}", "Гучність: {0}"};

std::string VolumeCaption(const std::string& part) {
  std::string text = LayoutKit::InLanguage(VOLUME);
  // The placeholder is searched for because its place depends on the language: "{0} volume" with
  // "Drums" gives "Drums volume", while the other two captions have it last. The 3 below is the
  // length of "{0}".
  const std::size_t at = text.find("{0}");
  if (at != std::string::npos) text.replace(at, 3, part);
  return text;
}

}  // namespace

void SliderControl::Start() {
  const DynamicPlayer* player = dynamicPlayer.get();
  const MusicSet* set = player ? player->musicSet.get() : nullptr;
  if (set && set->HasChannel(channelID)) {
    if (engine::Text* label = sliderLabel.get())
      label->text = VolumeCaption(set->PartName(channelID));
  } else {
    // Also reached without a player or a set; the whole object goes, not just this component.
    engine::Object::Destroy(&gameObject());
  }
}

void SliderControl::SetVolume(float newVolume) {
  if (DynamicPlayer* player = dynamicPlayer.get()) player->SetSourceVolume(channelID, newVolume);
}
