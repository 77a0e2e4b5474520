// The next two levels' rewards.
#include "battlepass/preview_next_reward.h"

#include <string>

#include "battlepass/battle_pass_core.h"

namespace {

void SetLevel(const engine::Ref<engine::Text>& label, int level) {
  if (label) label->text = std::to_string(level);
}

// The picture of a reward, hidden when the reward has none (or there is no record).
void SetPicture(const engine::Ref<engine::Image>& image, const engine::PictureRef* picture) {
  if (!image) return;
  const bool shown = picture && !picture->empty();
  if (shown) image->sprite = *picture;
  image->gameObject().SetActive(shown);
}

void SetShown(const engine::Ref<engine::Object>& o, bool shown) {
  if (o) o->SetActive(shown);
}

}  // namespace

void PreviewNextReward::OnEnable() {
  const int n = BattlePassCore::CountOfStars() / 10;
  // The player is at level n + 1; the next two levels follow.
  SetLevel(_levelFreePassFirst, n + 2);
  SetLevel(_levelGoldPassFirst, n + 2);
  SetLevel(_levelFreePassSecond, n + 3);
  SetLevel(_levelGoldPassSecond, n + 3);

  const bool unlocked = BattlePassCore::IsGoldPassBought();
  SetShown(_firstLock, !unlocked);
  SetShown(_secondLock, !unlocked);
  if (unlocked && _passPreview) _passPreview->sprite = _goldPass;

  // The record at list position p is level p + 1: the next two levels are at n + 1 and n + 2.
  const auto& rewards = BattlePassCore::RewardDatabase().rewards;
  auto at = [&](int p) -> const Reward* {
    return p >= 0 && static_cast<std::size_t>(p) < rewards.size()
               ? &rewards[static_cast<std::size_t>(p)]
               : nullptr;
  };
  const Reward* first = at(n + 1);
  const Reward* second = at(n + 2);
  SetPicture(_freePassPreviewFirst, first ? &first->rewardSprite : nullptr);
  SetPicture(_goldPassPreviewFirst, first ? &first->rewardGoldSprite : nullptr);
  SetPicture(_freePassPreviewSecond, second ? &second->rewardSprite : nullptr);
  SetPicture(_goldPassPreviewSecond, second ? &second->rewardGoldSprite : nullptr);
}
