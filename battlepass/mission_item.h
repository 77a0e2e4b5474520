// MissionItem: one row of the missions panel — the mission's text in the player's language, the
// stars it pays and its progress towards the target. A row whose mission is already at its target
// removes itself as soon as it is filled. Its button takes the player to the inventory, where the
// counted actions happen.
#pragma once

#include "catalogue/mission.h"
#include "platform/core/object.h"
#include "platform/ui/text.h"

class MissionItem : public engine::Component {
 public:
  engine::Ref<engine::Text> _missionText;   // the mission's text
  engine::Ref<engine::Text> _starsText;     // stars paid on completion
  engine::Ref<engine::Text> _progressText;  // "progress|target"

  // Fills the row, or destroys it when `progress` has reached the mission's target.
  void Init(const Mission& mission, int progress);
  // The row's button: opens the inventory.
  void Execute();

  TC_COMPONENT(MissionItem)
};
