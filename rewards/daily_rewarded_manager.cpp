// The daily-reward cycle: setting the slots up, collecting and giving a day's items.
#include "rewards/daily_rewarded_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "catalogue/data_base_handler.h"
#include "catalogue/lookups.h"
#include "platform/core/clock.h"
#include "platform/core/context.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/prefs/prefs_store.h"
#include "shell/layout_kit.h"
#include "shell/panel_controller.h"
#include "shell/sound_contoller.h"
#include "state/drop_history.h"
#include "state/pref_keys.h"
#include "state/storage.h"

namespace DailyRewarded {

namespace {

// What the tiles read, in English, Russian and Ukrainian ("{0}" is the day's number).
namespace Texts {
const LayoutKit::Words DAY{"Day {0}", "День {0}", "День {0}"};
const LayoutKit::Words RANDOM_KNIFE_NAME{"Random knife", "Случайный нож", "Випадковий ніж"};
const LayoutKit::Words GIFT_NAME{"Gift", "Подарок", "Подарунок"};
}  // namespace Texts

// Only the first "{0}" is replaced, so day 4 gives "Day 4" in English; a text without the mark
// comes back unchanged.
std::string DayText(int day) {
  std::string text = LayoutKit::InLanguage(Texts::DAY);
  const std::size_t at = text.find("{0}");
  if (at != std::string::npos) text.replace(at, 3, std::to_string(day));
  return text;
}

// Returned as stored, with no range check: InitRewarded puts a bad value back to 1, and
// CollectedGift checks the range again before it uses the day as an index.
int StoredDay() {
  const engine::PrefsStore* prefs = engine::Ctx().prefs;
  return prefs ? prefs->getInt(PrefKeys::CURRENT_DAY, 1) : 1;
}

void StoreDay(int day) {
  if (engine::PrefsStore* prefs = engine::Ctx().prefs) prefs->setInt(PrefKeys::CURRENT_DAY, day);
}

}  // namespace

// Each showing sets the tiles up again. CollectedGift relies on this: it moves the stored day on
// and hides the panel without touching the tiles.
void DailyRewardedManager::OnEnable() {
  InitRewarded();
}

void DailyRewardedManager::InitRewarded() {
  const int n = static_cast<int>(rewards.size());
  int d = StoredDay();
  // A stored day beyond the slots starts the cycle again. A day below 1 is never written by the
  // game; it is treated the same way so that no press can reach a slot that does not exist.
  if (d > n || d < 1) {
    StoreDay(1);
    d = 1;
  }

  // This can run again while a listener from an earlier showing is still in place; left there, it
  // would make one press collect more than once.
  Unbind();
  for (int k = 1; k <= n; ++k) {
    const RewardData& slot = rewards[static_cast<std::size_t>(k - 1)];
    RewardedItem* view = slot.RewardedItem.get();
    if (!view) continue;
    if (view->Day) view->Day->text = DayText(k);
    // With day 3 stored, days 1 and 2 are faded, day 3 is selected and day 4 onwards is locked.
    view->FadeItem(k < d);
    view->SelectedItem(k == d);
    view->LockItem(k > d);
    if (view->Button) {
      view->Button->SetInteractable(k == d);
      if (k == d) {
        _boundButton = view->Button;
        // The id is kept together with the button because Unbind needs both to remove the
        // listener.
        _binding = view->Button->onClick.AddListener([this] { CollectedGift(); });
      }
    }
    ShowContent(slot);
  }
  // Has to follow the loop, since it measures the names that ShowContent has just put in.
  EvenNameSizes();
}

// Works in two passes: the first finds the smallest size any name needs, the second gives that
// size to all of them.
void DailyRewardedManager::EvenNameSizes() const {
  // Each name stays on one line; the longest one sets the size of all, so no tile's name looks
  // smaller than its neighbours' for no reason.
  float size = nameSize;
  for (const RewardData& slot : rewards) {
    RewardedItem* view = slot.RewardedItem.get();
    engine::Text* label = view ? view->WeaponName.get() : nullptr;
    if (!label || label->text.empty()) continue;
    // An earlier call may have left a smaller size here, and the scaling below only holds for a
    // width measured at nameSize.
    label->fontSize = nameSize;
    const float width = label->PreferredSize().x;
    const float room = label->gameObject().size().x;
    // Width is taken to grow in proportion to font size. At nameSize 34, a name 300 wide in a room
    // of 262 gives 34 * 262 / 300 = 29.69, rounded down to 29 so that it still fits.
    if (width > room && width > 0) size = std::min(size, std::floor(nameSize * room / width));
  }
  for (const RewardData& slot : rewards) {
    RewardedItem* view = slot.RewardedItem.get();
    if (engine::Text* label = view ? view->WeaponName.get() : nullptr) label->fontSize = size;
  }
}

// The slot must have a view, which InitRewarded checks before calling. An id the catalogue doesn't
// hold leaves the tile's picture and name as they were.
void DailyRewardedManager::ShowContent(const RewardData& slot) const {
  RewardedItem* view = slot.RewardedItem.get();
  auto show = [view](const engine::PictureRef& picture, const std::string& name) {
    if (view->Image) view->Image->sprite = picture;
    if (view->WeaponName) view->WeaponName->text = name;
  };
  switch (slot.ItemType) {
    case ItemType::Weapon: {
      if (slot.id == RANDOM_KNIFE) {
        show(randomKnife, LayoutKit::InLanguage(Texts::RANDOM_KNIFE_NAME));
        break;
      }
      const Weapon* weapon =
          Catalogue::FindWeaponByIdNumber(DataBaseHandler::WeaponDatabase().weapons, slot.id);
      if (weapon) {
        // The preview picture is preferred; the plain sprite stands in when there is none.
        show(weapon->previewSprite.empty() ? weapon->sprite : weapon->previewSprite,
             weapon->weaponName);
      }
      break;
    }
    case ItemType::Case: {
      const Case* c = Catalogue::FindCase(DataBaseHandler::CaseDatabase().cases, slot.id);
      if (c) show(c->sprite, c->caseName);
      break;
    }
    case ItemType::Box: {
      const Box* b = Catalogue::FindBox(DataBaseHandler::BoxDatabase().boxes, slot.id);
      if (b) show(b->sprite, b->boxName);
      break;
    }
    case ItemType::Gift:
      show(gift, LayoutKit::InLanguage(Texts::GIFT_NAME));
      break;
    default:
      break;
  }
}

void DailyRewardedManager::CollectedGift() {
  // One press collects once: the binding goes before anything else can press again.
  Unbind();
  const int n = static_cast<int>(rewards.size());
  const int d = StoredDay();
  // The day is read afresh from the preferences, so it is checked against the slots before it
  // becomes an index.
  if (d >= 1 && d <= n) {
    GiveSlot(rewards[static_cast<std::size_t>(d - 1)]);
    // Day 3 moves on to 4, and day 7 wraps round: 7 % 7 + 1 = 1. With fewer than seven slots the
    // stored day can pass the last one, and InitRewarded then starts again at day 1.
    StoreDay(d % CYCLE_DAYS + 1);
  }
  engine::PrefsStore* prefs = engine::Ctx().prefs;
  const engine::Clock* clock = engine::Ctx().clock;
  // GiftTimer measures its wait from this same key, so a collection also puts off the timed gift.
  if (prefs && clock)
    prefs->setString(PrefKeys::TIME_TO_GIFT, PrefKeys::TimeToGiftText(clock->Now()));
}

// Adds the items first, then records whatever storage gained past its earlier size. This relies on
// new entries going to the end of the list.
void DailyRewardedManager::GiveSlot(const RewardData& slot) {
  // Each entry given goes into the history as it is stored.
  const std::size_t before = Storage::GetStorage().storageItems.size();
  for (int i = 0; i < slot.Count; ++i) {
    switch (slot.ItemType) {
      case ItemType::Weapon: {
        if (slot.id != RANDOM_KNIFE) {
          Storage::AddItem(ItemType::Weapon, slot.id);
          break;
        }
        // Gathered anew for each unit of Count, so a slot that gives several knives draws each one
        // separately and may repeat a knife.
        std::vector<const Weapon*> knives;
        for (const Weapon& w : DataBaseHandler::WeaponDatabase().weapons) {
          if (w.isKnife) knives.push_back(&w);
        }
        engine::Random* random = engine::Ctx().random;
        if (knives.empty() || !random) {
          engine::LogError("daily rewards: a RandomKnife slot needs a knife in the catalogue");
          // Leaves only the switch: the loop goes on to the next unit, and the hand-over to the
          // inventory below still happens.
          break;
        }
        // The upper bound must be exclusive for this index to hold: four knives give 0 to 3.
        const Weapon* knife =
            knives[static_cast<std::size_t>(random->Range(0, static_cast<int>(knives.size())))];
        Storage::AddItem(ItemType::Weapon, Catalogue::ItemIdText(knife->id));
        break;
      }
      case ItemType::Case:
        Storage::AddItem(ItemType::Case, slot.id);
        break;
      case ItemType::Box:
        Storage::AddItem(ItemType::Box, slot.id);
        break;
      case ItemType::Gift:
        Storage::AddItem(ItemType::Gift, "");
        break;
      default:
        break;
    }
  }
  const StorageItemList& items = Storage::GetStorage().storageItems;
  // Going by the stored entries rather than by Count means a knife that could not be drawn leaves
  // no record in the history.
  for (std::size_t n = before; n < items.size(); ++n) {
    DropHistory::RecordItem(DropSource::Daily, {}, items[n].itemType, items[n].itemId);
  }
  if (PanelController* panels = PanelController::instance.get()) panels->OpenInventoryPanel();
  if (SoundContoller* sound = SoundContoller::instance.get()) sound->Coins();
  // The manager sits on the panel's root, so this hides the whole panel; the next OnEnable shows
  // the new day.
  gameObject().SetActive(false);
}

// Can be called with nothing bound, as on the first showing: the reference is empty and no
// listener is removed.
void DailyRewardedManager::Unbind() {
  if (engine::Button* b = _boundButton.get()) b->onClick.RemoveListener(_binding);
  _boundButton.reset();
  _binding = 0;
}

}  // namespace DailyRewarded
