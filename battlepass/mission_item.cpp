// One mission row: its texts, its removal once finished, and the way to the inventory.
#include "battlepass/mission_item.h"

#include <string>

#include "shell/language_contoller.h"
#include "shell/panel_controller.h"

namespace {

// A short last word of letters (the "II" of "Outrider II") is tied to the word before it with a
// no-break space, so a wrapped mission never leaves it alone on the second line.
std::string TieShortLastWord(std::string text) {
  const std::size_t space = text.rfind(' ');
  if (space == std::string::npos || space == 0) return text;
  std::size_t letters = 0;
  for (std::size_t i = space + 1; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte >= '0' && byte <= '9') return text;  // a count stands on its own
    // Count code points: continuation bytes of UTF-8 do not start one.
    if ((byte & 0xC0) != 0x80) ++letters;
  }
  if (letters == 0 || letters > 3) return text;
  text.replace(space, 1, "\u00A0");
  return text;
}

}  // namespace

void MissionItem::Init(const Mission& mission, int progress) {
  // Russian and Ukrainian have texts of their own (a record without a Ukrainian one reads the
  // English); every other language reads the English one.
  if (_missionText) {
    switch (LanguageContoller::CurrentLanguage()) {
      case SystemLanguage::Russian:
        _missionText->text = TieShortLastWord(mission.missionRus);
        break;
      case SystemLanguage::Ukrainian:
        _missionText->text = TieShortLastWord(UkrainianText(mission));
        break;
      default:
        _missionText->text = TieShortLastWord(mission.missionEng);
        break;
    }
  }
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
