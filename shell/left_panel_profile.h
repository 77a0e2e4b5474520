// LeftPanelProfile: the tab bar placed on the panels that carry it. Each tab opens its panel
// through PanelController; the tab of the panel the bar sits on is neither drawn nor pressable.
#pragma once

#include <vector>

#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"

enum class LeftButtonType {
  Profile = 0,
  Inventory = 1,
  PresentAds = 2,
  Settings = 3,
  Game = 4,
};

// One tab of the bar.
struct LeftButtonPanel {
  engine::Ref<engine::Button> Button;
  engine::Ref<engine::Image> Image;
  ::LeftButtonType LeftButtonType = ::LeftButtonType::Profile;  // the panel it opens
};

class LeftPanelProfile : public engine::Component {
 public:
  ::LeftButtonType leftButtonType = ::LeftButtonType::Inventory;  // the panel this bar sits on
  std::vector<LeftButtonPanel> leftButtonPanels;                  // its tabs, in order

  void Start() override;

  TC_COMPONENT(LeftPanelProfile)
};
