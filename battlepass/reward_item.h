// RewardItem: one level of the reward track — the level number, the free reward and the gold-pass
// reward, each a button that shows the reward in the panel's preview area. Ticks mark the levels
// reached; the gold reward carries a lock while the gold pass is locked and can still be looked at.
#pragma once

#include "catalogue/reward.h"
#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

class RewardGenerator;

class RewardItem : public engine::Component {
 public:
  engine::Ref<engine::Text> _levelText;
  engine::Ref<engine::Image> _freePass;        // the free reward's picture
  engine::Ref<engine::Object> _freePassCheck;  // tick, hidden in the template
  engine::Ref<engine::Image> _goldPass;        // the gold reward's picture
  engine::Ref<engine::Object> _goldPassLock;   // lock overlay
  engine::Ref<engine::Object> _goldPassCheck;  // tick, hidden in the template
  engine::Ref<engine::Button> _freeButton;
  engine::Ref<engine::Button> _goldButton;

  // Fills the row from its record and the stars and gold pass as they stand.
  void Init(const Reward& reward, RewardGenerator* generator);

  TC_COMPONENT(RewardItem)
};
