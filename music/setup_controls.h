// SetupControls: on the first frame, takes the intro away and shows the controls that suit the
// player's set (part buttons or layer sliders), or the error panel when it has no set.
#pragma once

#include "music/dynamic_player.h"
#include "platform/core/object.h"

class SetupControls : public engine::Component {
 public:
  engine::Ref<DynamicPlayer> dynamicPlayer;
  engine::Ref<engine::Object> layersPanel;
  engine::Ref<engine::Object> partsPanel;
  engine::Ref<engine::Object> errorPanel;
  engine::Ref<engine::Object> introPanel;

  void Start() override;

  TC_COMPONENT(SetupControls)
};
