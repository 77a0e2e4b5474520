// The tab bar: on its first frame it disables the tab of its own panel and wires every tab to the
// Open operation of its panel.
#include "shell/left_panel_profile.h"

#include "shell/panel_controller.h"

namespace {

void OpenTab(LeftButtonType type) {
  PanelController* panels = PanelController::instance.get();
  if (!panels) return;
  switch (type) {
    case LeftButtonType::Profile:
      panels->OpenProfilePanel();
      break;
    case LeftButtonType::Inventory:
      panels->OpenInventoryPanel();
      break;
    case LeftButtonType::PresentAds:
      panels->OpenPresentADSPanel();
      break;
    case LeftButtonType::Settings:
      panels->OpenSettingsPanel();
      break;
    case LeftButtonType::Game:
      panels->OpenGamePanel();
      break;
  }
}

}  // namespace

void LeftPanelProfile::Start() {
  for (LeftButtonPanel& tab : leftButtonPanels) {
    if (tab.LeftButtonType == leftButtonType) {
      if (tab.Button) tab.Button->SetEnabled(false);
      if (tab.Image) tab.Image->SetEnabled(false);
    }
    // The disabled tab gets its listener too; a disabled button never fires it.
    if (tab.Button) {
      const LeftButtonType type = tab.LeftButtonType;
      tab.Button->onClick.AddListener([type] { OpenTab(type); });
    }
  }
}
