// The missions panel: the two lists built on showing and torn down on hiding.
#include "battlepass/mission_generator.h"

#include <string>

#include "battlepass/battle_pass_core.h"
#include "platform/core/log.h"

void MissionGenerator::OnEnable() {
  Init();
}

void MissionGenerator::OnDisable() {
  // Rows that removed themselves while the lists were built are already gone; their references
  // test empty and are skipped.
  for (auto* rows : {&_missionItems, &_dailyItems}) {
    for (const engine::Ref<MissionItem>& row : *rows) {
      if (row) engine::Object::Destroy(&row->gameObject());
    }
    rows->clear();
  }
}

void MissionGenerator::Init() {
  _missionItems.clear();
  _dailyItems.clear();
  // A row is made for a mission whose target is not below its progress; a mission exactly at its
  // target is made and removes itself at once, so only unfinished missions stay listed.
  for (const Mission& mission : BattlePassCore::MissionsDatabase().missions) {
    const int progress = BattlePassCore::MissionProgress(mission, false);
    if (mission.quantity >= progress) AddRow(mission, progress, _missionContent, _missionItems);
  }
  for (const Mission* mission : BattlePassCore::DailyMissions()) {
    const int progress = BattlePassCore::MissionProgress(*mission, true);
    if (mission->quantity >= progress)
      AddRow(*mission, progress, _dailyMissionContent, _dailyItems);
  }
}

void MissionGenerator::AddRow(const Mission& mission, int progress,
                              const engine::Ref<engine::Object>& content,
                              std::vector<engine::Ref<MissionItem>>& rows) {
  if (!_item || !content) {
    engine::LogError("missions: no row template or no list to put the rows in");
    return;
  }
  engine::Object* object = engine::Instantiate(_item, content.get());
  MissionItem* row = object ? object->GetComponent<MissionItem>() : nullptr;
  if (!row) {
    if (object) engine::Object::Destroy(object);
    engine::LogError("missions: the row template carries no MissionItem");
    return;
  }
  // Named after the mission, so automation and dumps can tell the rows apart.
  object->name = "missionItem" + std::to_string(mission.id);
  row->Init(mission, progress);
  rows.emplace_back(row);
}
