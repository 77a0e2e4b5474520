// ButGoldPass: the button that unlocks the gold pass for one rewarded advert. It hides itself
// once the pass is unlocked. When the advert pays out the pass is stored as unlocked and the
// current panel is rebuilt; the gold rewards of the levels already reached follow at the next
// grant step.
#pragma once

#include "platform/core/object.h"
#include "platform/ui/button.h"

class ButGoldPass : public engine::Component {
 public:
  engine::Ref<engine::Button> _buyButton;

  void OnEnable() override;
  void OnDisable() override;

  // Asks for a rewarded advert whose payout unlocks the pass. With no advert loaded yet this only
  // requests one and the player presses again later.
  void Buy();
  // What a paid-out advert does: the pass is stored as unlocked, the coins effect plays and the
  // current panel is shown anew.
  static void UnlockGoldPass();

  TC_COMPONENT(ButGoldPass)
};
