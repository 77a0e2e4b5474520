// The level and progress display of the battle pass.
#include "battlepass/progress_widget.h"

#include <string>

#include "battlepass/battle_pass_core.h"

void ProgressWidget::OnEnable() {
  const int stars = BattlePassCore::CountOfStars();
  const int level = BattlePassRewardGive::LevelOfStars(stars);
  if (_levelText) _levelText->text = std::to_string(level);
  // Ten stars make a level: the bar shows the stars gathered into the current one in tenths.
  if (_fillImage) _fillImage->fillAmount = static_cast<float>(stars - 10 * (level - 1)) / 10.0f;
  if (_progressText) _progressText->text = std::to_string(stars) + "|" + std::to_string(level * 10);
  if (_rewardGive) _rewardGive->CheckAvailableReward();
}
