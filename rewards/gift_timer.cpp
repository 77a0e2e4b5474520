// The 24-hour gift: the check, the gift and the reminder.
#include "rewards/gift_timer.h"

#include "platform/core/clock.h"
#include "platform/core/context.h"
#include "platform/prefs/prefs_store.h"
#include "platform/services/services.h"
#include "state/pref_keys.h"
#include "state/storage.h"

namespace {

struct ReminderText {
  const char* title;
  const char* text;
};

// The reminder speaks the device's language, not the one chosen in the game.
ReminderText ReminderFor(engine::SystemLanguage language) {
  switch (language) {
    case engine::SystemLanguage::Ukrainian:
      return {"Новий предмет", "Новий подарунок доступний в твоєму інвентарі!"};
    case engine::SystemLanguage::Russian:
      return {"Новый предмет", "Новый подарок доступен в твоем инвентаре!"};
    default:
      return {"New item", "New gift is available in your inventory!"};
  }
}

engine::LocalDateTime Now() {
  const engine::Clock* clock = engine::Ctx().clock;
  return clock ? clock->Now() : engine::LocalDateTime::MinValue();
}

void StoreNow() {
  if (engine::PrefsStore* prefs = engine::Ctx().prefs) {
    prefs->setString(PrefKeys::TIME_TO_GIFT, PrefKeys::TimeToGiftText(Now()));
  }
}

}  // namespace

void GiftTimer::OnEnable() {
  CheckTimeToGift();
}

void GiftTimer::CheckTimeToGift() {
  if (CheckOnce()) StartCoroutine(CheckEverySecond());
}

bool GiftTimer::CheckOnce() {
  const engine::PrefsStore* prefs = engine::Ctx().prefs;
  if (!prefs) return false;
  if (!prefs->has(PrefKeys::TIME_TO_GIFT)) {
    StoreNow();
    SendPush();
    return false;
  }
  // A text that cannot be read counts as the earliest moment, which makes the gift due at once.
  const engine::LocalDateTime stored =
      PrefKeys::ParseTimeToGift(prefs->getString(PrefKeys::TIME_TO_GIFT))
          .value_or(engine::LocalDateTime::MinValue());
  // A clock set back before the stored moment gives a negative time, so the gift stays not due.
  if (Now().SecondsSince(stored) >= GIFT_INTERVAL_SECONDS) {
    GiveGift();
    return false;
  }
  return true;
}

// One routine repeats the check each second for as long as the gift is not due.
engine::Routine GiftTimer::CheckEverySecond() {
  do {
    co_await engine::WaitForSeconds{1.0f};
  } while (CheckOnce());
}

void GiftTimer::GiveGift() {
  StoreNow();
  Storage::AddItem(ItemType::Gift, "");
  if (_giftPanel) _giftPanel->SetActive(true);
  SendPush();
}

void GiftTimer::SendPush() {
  engine::Services* services = engine::Ctx().services;
  if (!services) return;
  engine::Notifications& notifications = services->notifications();
  notifications.RegisterChannel({CHANNEL_ID, CHANNEL_NAME, CHANNEL_DESCRIPTION,
                                 static_cast<engine::NotificationImportance>(CHANNEL_IMPORTANCE)});
  // A refused permission only keeps the reminder from being displayed; it is scheduled anyway.
  if (!notifications.HasPermission(NOTIFICATION_PERMISSION)) {
    notifications.RequestPermission(NOTIFICATION_PERMISSION);
  }
  const ReminderText reminder = ReminderFor(services->system().SystemLanguage());
  notifications.Schedule(reminder.title, reminder.text, Now().AddSeconds(REMINDER_DELAY_SECONDS),
                         CHANNEL_ID);
  services->analytics().LogEvent("send_push");
}
