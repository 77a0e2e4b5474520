// ButtonControl: one part button. It is named after its part's instrument, can be pressed unless
// its part is the selected one (which its mark shows), and switches the player to its part when
// pressed. A button whose part the player's set does not have removes itself.
#pragma once

#include "music/dynamic_player.h"
#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

class ButtonControl : public engine::Component {
 public:
  int channelID = 0;
  engine::Ref<engine::Text> buttonLabel;
  engine::Ref<DynamicPlayer> dynamicPlayer;
  engine::Ref<engine::Button> myButton;    // the button on this object, taken on the first frame
  engine::Ref<engine::Object> activeMark;  // shown while this part is the one playing

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

  // The click handler: switch the player to this part and make it the selected one.
  void SwitchToPart();
  // Pressable exactly when this part is not the selected one.
  void UpdateState();

  TC_COMPONENT(ButtonControl)
};
