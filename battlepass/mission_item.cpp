// One mission row: its texts, its removal once finished, and the way to the inventory.
#include "battlepass/mission_item.h"

#include <string>

#include "shell/language_contoller.h"
#include "shell/panel_controller.h"

void MissionItem::Init(const Mission& mission, int progress) {
  // Only Russian has texts of its own; every other language reads the English one.
  const bool russian = LanguageContoller::CurrentLanguage() == SystemLanguage::Russian;
  if (_missionText) _missionText->text = russian ? mission.missionRus : mission.missionEng;
  if (_starsText) _starsText->text = std::to_string(mission.reward);
  if (progress >= mission.quantity) {
    engine::Object::Destroy(&gameObject());
    return;
  }
  if (_progressText) {
    _progressText->text = std::to_string(progress) + "|" + std::to_string(mission.quantity);
  }
}

void MissionItem::Execute() {
  if (PanelController* panels = PanelController::instance.get()) panels->OpenInventoryPanel();
}
