// ProgressWidget: the battle-pass level with its progress bar ("stars|next level's stars"). Each
// time it is shown it also runs the grant step, so the rewards of a level just reached are in the
// storage by the time the player looks at the track.
#pragma once

#include "battlepass/battle_pass_reward_give.h"
#include "platform/core/object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

class ProgressWidget : public engine::Component {
 public:
  engine::Ref<engine::Text> _levelText;           // the level number
  engine::Ref<engine::Text> _progressText;        // "stars|level x 10"
  engine::Ref<engine::Image> _fillImage;          // filled by the stars into the level, 0..1
  engine::Ref<BattlePassRewardGive> _rewardGive;  // the grant step run after the display

  void OnEnable() override;

  TC_COMPONENT(ProgressWidget)
};
