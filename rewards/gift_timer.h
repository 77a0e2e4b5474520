// GiftTimer: the free gift every 24 hours. While its panel is shown it checks the time of the last
// gift (or daily-reward collection) once a second; when a whole day has passed it adds a gift
// entry, shows the gift panel and schedules a reminder notification 12 hours ahead.
#pragma once

#include "platform/core/object.h"
#include "platform/core/routine.h"

class GiftTimer : public engine::Component {
 public:
  // The notification channel the reminders go out on.
  static constexpr const char* CHANNEL_ID = "gift";
  static constexpr const char* CHANNEL_NAME = "Gift Channel";
  static constexpr const char* CHANNEL_DESCRIPTION = "Gift notifications";
  static constexpr int CHANNEL_IMPORTANCE = 3;  // Default on the service's scale
  static constexpr const char* NOTIFICATION_PERMISSION = "android.permission.POST_NOTIFICATIONS";
  static constexpr double GIFT_INTERVAL_SECONDS = 24.0 * 60 * 60;
  static constexpr double REMINDER_DELAY_SECONDS = 12.0 * 60 * 60;

  engine::Ref<engine::Object> _giftPanel;  // shown when a gift is given

  void OnEnable() override;

  void CheckTimeToGift();
  void GiveGift();
  void SendPush();

  TC_COMPONENT(GiftTimer)

 private:
  // One check; true when the gift is not due yet and the check is to run again in a second.
  bool CheckOnce();
  engine::Routine CheckEverySecond();
};
