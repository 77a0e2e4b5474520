// MissionGenerator: the missions panel of the battle pass. Each time the panel is shown it lists
// the season missions and the day's five daily missions that are not finished yet, one row each,
// from the counters as they stand; when the panel is hidden the rows go. It only displays: stars
// are paid by the mission check the panel controller runs before it shows the panel.
#pragma once

#include <vector>

#include "battlepass/mission_item.h"
#include "platform/core/object.h"
#include "platform/core/template_registry.h"

// The row template every listed mission is a copy of.
inline constexpr const char* MISSION_ITEM_TEMPLATE = "GameItems/missionItem";

class MissionGenerator : public engine::Component {
 public:
  engine::Ref<engine::Object> _missionContent;          // parent of the season rows
  engine::Ref<engine::Object> _dailyMissionContent;     // parent of the daily rows
  const engine::Template* _item = nullptr;              // the row template (a MissionItem)
  std::vector<engine::Ref<MissionItem>> _missionItems;  // season rows of the last build
  std::vector<engine::Ref<MissionItem>> _dailyItems;    // daily rows of the last build

  void OnEnable() override;
  void OnDisable() override;

  // Builds both lists from the current counters.
  void Init();

  TC_COMPONENT(MissionGenerator)

 private:
  // A copy of the row under `content`, filled for the mission, appended to `rows`.
  void AddRow(const Mission& mission, int progress, const engine::Ref<engine::Object>& content,
              std::vector<engine::Ref<MissionItem>>& rows);
};
