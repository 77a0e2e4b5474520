// RewardedItem: the view of one slot of the daily-reward panel — the day, the item's picture and
// name, a status line, the dimming overlay of collected days and the highlight of the current day.
#pragma once

#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace DailyRewarded {

class RewardedItem : public engine::Component {
 public:
  engine::Ref<engine::Image> Image;      // the item's picture
  engine::Ref<engine::Object> Fade;      // dims a collected day; hidden in the layout
  engine::Ref<engine::Object> Selected;  // highlights the current day; hidden in the layout
  engine::Ref<engine::Text> Day;         // "Day {0}"
  engine::Ref<engine::Text> WeaponName;  // the item's name
  engine::Ref<engine::Text> Status;      // collected, get or unavailable
  engine::Ref<engine::Button> Button;    // collects when this is the current day

  // Each shows or hides its overlay; when set it also writes its status text in the game's
  // language.
  void FadeItem(bool fade);
  void LockItem(bool locks);
  void SelectedItem(bool selected);

  TC_COMPONENT(RewardedItem)
};

}  // namespace DailyRewarded
