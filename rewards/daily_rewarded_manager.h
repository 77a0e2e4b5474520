// DailyRewardedManager: the daily-reward panel. It shows the seven-day cycle from the stored day —
// collected days dimmed, the current day highlighted and collectable with one press, later days
// unavailable — and a collection gives the day's items, opens the inventory, moves the cycle on
// and restarts the 24-hour wait of the timed gift. The panel is reached only as the gift panel.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "catalogue/item_type.h"
#include "platform/assets/asset_ref.h"
#include "platform/core/object.h"
#include "platform/prefs/record_json.h"
#include "platform/ui/ui_event.h"
#include "rewards/rewarded_item.h"

namespace DailyRewarded {

// One day's slot, authored on the panel.
struct RewardData {
  int Count = 0;                                          // how many times the item is added
  engine::Ref<DailyRewarded::RewardedItem> RewardedItem;  // the slot's view
  // Weapon, Case, Box or Gift; any other value shows and gives nothing.
  ::ItemType ItemType = ::ItemType::Weapon;
  // Weapon: a weapon id in decimal, or "RandomKnife"; Case: a caseId; Box: a boxId; Gift: unread.
  std::string id;
};
// The view is a layout reference, not part of the authored text.
RECORD_JSON(RewardData, Count, ItemType, id)

// The slot list as the layout data holds it (Layout/DailyRewards.json).
struct DailyRewardsData {
  engine::PictureRef gift;
  engine::PictureRef randomKnife;
  std::vector<RewardData> rewards;
};
RECORD_JSON(DailyRewardsData, gift, randomKnife, rewards)

inline constexpr const char* DAILY_REWARDS_DATA = "Layout/DailyRewards";
// The id of a weapon slot that gives a knife drawn at collection.
inline constexpr std::string_view RANDOM_KNIFE = "RandomKnife";
// The cycle is seven days long whatever the number of slots.
inline constexpr int CYCLE_DAYS = 7;

class DailyRewardedManager : public engine::Component {
 public:
  engine::PictureRef gift;          // picture of gift slots
  engine::PictureRef randomKnife;   // picture of random-knife slots
  std::vector<RewardData> rewards;  // position 0 is day 1
  float nameSize = 34.0f;           // the names' size when the longest fits its tile

  void OnEnable() override;

  // Sets every slot up from the stored day and binds the collection to the current slot.
  void InitRewarded();
  // Collects the current day.
  void CollectedGift();

  TC_COMPONENT(DailyRewardedManager)

 private:
  void ShowContent(const RewardData& slot) const;
  // One size for every tile's name: the largest up to nameSize at which each fits on one line.
  void EvenNameSizes() const;
  void GiveSlot(const RewardData& slot);
  void Unbind();

  engine::Ref<engine::Button> _boundButton;  // the current slot's button, while bound
  engine::UIEvent<>::Id _binding = 0;
};

}  // namespace DailyRewarded
