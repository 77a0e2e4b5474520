// The rewards tests run on the real screen of a returning player (agreement accepted, first gift
// shown, an empty inventory), so the inventory — which carries the gift timer — is the panel shown
// at start, and the daily-reward panel is the gift panel of the layout.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rewards/daily_rewarded_manager.h"
#include "rewards/rewarded_item.h"
#include "shell/screen_fixture.h"
#include "state/pref_keys.h"
#include "state/storage.h"

namespace rewards_test {

class RewardsFixture : public screen_test::ScreenFixture {
 protected:
  RewardsFixture() {
    prefs().setInt(PanelController::AGREE, 1);
    prefs().setString(PrefKeys::NICKNAME, "");
    // A returning player whose inventory is empty.
    prefs().setString(PrefKeys::STORAGE, R"({"gold":100.0,"coins":50.0,"storageItems":[]})");
  }

  static constexpr const char* GIFT_PANEL = "Canvas/GiftPanel";

  DailyRewarded::DailyRewardedManager& manager() {
    return *Find(GIFT_PANEL)->GetComponent<DailyRewarded::DailyRewardedManager>();
  }
  DailyRewarded::RewardedItem& Slot(int day) {
    return *Find(std::string(GIFT_PANEL) + "/Dialog/Day" + std::to_string(day))
                ->GetComponent<DailyRewarded::RewardedItem>();
  }
  void ShowGiftPanel() { Find(GIFT_PANEL)->SetActive(true); }
  void HideGiftPanel() { Find(GIFT_PANEL)->SetActive(false); }

  std::vector<StorageItem> Entries() {
    std::vector<StorageItem> out;
    for (const StorageItem& item : Storage::GetStorage().storageItems) out.push_back(item);
    return out;
  }
  int CountOf(ItemType type) {
    int n = 0;
    for (const StorageItem& item : Storage::GetStorage().storageItems) {
      n += item.itemType == type ? 1 : 0;
    }
    return n;
  }
  std::string NowText() { return PrefKeys::TimeToGiftText(eng.clock().Now()); }
};

}  // namespace rewards_test
