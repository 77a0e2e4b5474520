// The present button's press, its draw and the present it gives.
#include "rewards/present_ads_button.h"

#include <string>

#include "catalogue/data_base_handler.h"
#include "catalogue/item_type.h"
#include "catalogue/lookups.h"
#include "platform/core/context.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "shell/panel_controller.h"
#include "shop/rewarded_ads.h"
#include "state/drop_history.h"
#include "state/storage.h"

void PresentAdsButton::Awake() {
  if (engine::Button* b = button.get()) {
    b->onClick.AddListener([self = engine::Ref<PresentAdsButton>(this)] {
      if (self) self->Click();
    });
  }
}

void PresentAdsButton::Click() {
  // The action keeps the two ids by value: an advert watched to its end still pays if the button
  // has gone meanwhile.
  RewardedAds::onReward = [first = first, second = second] { Give(first, second); };
  RewardedAds::ShowRewarded();
}

const Weapon* PresentAdsButton::GetWeapon() const {
  return Draw(first, second);
}

void PresentAdsButton::Present() const {
  Give(first, second);
}

const Weapon* PresentAdsButton::Draw(int first, int second) {
  const int r = engine::Ctx().random->Range(0, 100);
  const int id = r < FIRST_CHANCE ? first : second;
  return Catalogue::FindWeaponById(DataBaseHandler::WeaponDatabase().weapons, id);
}

void PresentAdsButton::Give(int first, int second) {
  const Weapon* weapon = Draw(first, second);
  if (!weapon) {
    // A layout fault: both ids must name catalogue weapons. Nothing is given rather than an
    // entry that no screen can show.
    engine::LogError("present: weapon ids " + std::to_string(first) + " and " +
                     std::to_string(second) + " are not both in the catalogue");
    return;
  }
  // Storage id -1: the view only shows the weapon, it is tied to no inventory entry.
  if (PanelController* panels = PanelController::instance.get()) {
    panels->OpenInspectWeapon(*weapon, -1);
  }
  Storage::AddItem(ItemType::Weapon, Catalogue::ItemIdText(weapon->id));
  DropHistory::RecordItem(DropSource::Present, {}, ItemType::Weapon,
                          Catalogue::ItemIdText(weapon->id));
}
