// The builder of the present panel's content: a line of explanation and one present button per
// pair of weapons in the layout data, each showing both weapons with their chances and the advert
// it costs.
#pragma once

#include <vector>

#include "platform/core/object.h"
#include "platform/prefs/record_json.h"

class PresentAdsButton;

// One present button's weapons as the layout data holds them (Layout/PresentButtons.json).
struct PresentPair {
  int first = 0;   // id of the common weapon
  int second = 0;  // id of the rare weapon
};
RECORD_JSON(PresentPair, first, second)

struct PresentButtonsData {
  std::vector<PresentPair> buttons;
};
RECORD_JSON(PresentButtonsData, buttons)

inline constexpr const char* PRESENT_BUTTONS_DATA = "Layout/PresentButtons";

namespace PresentLayout {

// Fills the present panel `panel` (the shell's empty tab panel; its "Content" child when it has
// one is the area used) with one button per pair of PRESENT_BUTTONS_DATA, read through the current
// context's asset store; a missing list, or a pair naming a weapon the catalogue lacks, is logged
// and left out. Returns the buttons in order. Call inside the layout's build scope, after the
// catalogue is loaded.
std::vector<PresentAdsButton*> BuildPresentPanel(engine::Object* panel);

}  // namespace PresentLayout
