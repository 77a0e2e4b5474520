// One segment of the rank track.
#include "ranks/fragment.h"

#include <string>

#include "catalogue/data_base_handler.h"
#include "catalogue/lookups.h"
#include "shell/layout_kit.h"
#include "state/storage.h"

namespace {

constexpr float PASSED_REWARD_ALPHA = 0.3f;

void SetShown(const engine::Ref<engine::Object>& o, bool shown) {
  if (o) o->SetActive(shown);
}

template <class T>
void SetShown(const engine::Ref<T>& c, bool shown) {
  if (c) c->gameObject().SetActive(shown);
}

// Experience points after the figure, in the player's language.
const LayoutKit::Words XP_SUFFIX{" xp", " опыта", " досвіду"};

std::string Xp(int points) {
  return std::to_string(points) + LayoutKit::InLanguage(XP_SUFFIX);
}

// The progress towards `rank` from the one before it, in whole percent (truncated). Only the rank
// being worked towards is asked, so its points are above the player's and above the rank before.
int ProgressPercent(int points, const Rank& rank, const std::optional<Rank>& prev) {
  if (prev) {
    return static_cast<int>((static_cast<double>(points) - prev->points) /
                            (static_cast<double>(rank.points) - prev->points) * 100.0);
  }
  return static_cast<int>(static_cast<long long>(points) * 100 / rank.points);
}

}  // namespace

void Fragment::Init(const Rank& rank, const Rank* prevRank) {
  if (_rankImage) _rankImage->sprite = rank.sprite;
  if (_rankName) _rankName->text = rank.rankName;
  if (_rankPoints) _rankPoints->text = Xp(rank.points);
  if (_gift) {
    switch (rank.type) {
      case RewardRankType::Gift:
        _gift->sprite = _giftSprite;
        break;
      case RewardRankType::Gold:
        _gift->sprite = _gold;
        break;
      case RewardRankType::RandomCase:
        _gift->sprite = _randomCase;
        break;
      case RewardRankType::Weapon:
        if (const Weapon* weapon =
                Catalogue::FindWeaponById(DataBaseHandler::WeaponDatabase().weapons, rank.reward)) {
          _gift->sprite = weapon->rankPreviewSprite ? weapon->rankPreviewSprite : weapon->sprite;
        }
        break;
    }
  }
  SetShown(_currentPoints, false);
  SetShown(_currentProgress, false);
  _rank = rank;
  if (prevRank) {
    _prevRank = *prevRank;
  } else {
    _prevRank.reset();
  }
}

void Fragment::InitFirstFragment() {
  SetShown(_noRank, true);
}

void Fragment::InitCurrentFragment() {
  if (!_rank) return;
  const int points = Storage::Points();
  SetShown(_currentPoints, true);
  if (_currentPoints) _currentPoints->text = Xp(points);
  SetShown(_currentProgress, true);
  if (_currentProgress) {
    _currentProgress->text = std::to_string(ProgressPercent(points, *_rank, _prevRank)) + "%";
  }
  // Both bars show the share of the rank's own points, whatever the rank before needed.
  const float fill = static_cast<float>(points) / static_cast<float>(_rank->points);
  for (const engine::Ref<engine::Image>* bar : {&_progressLine, &_progressLastLine}) {
    SetShown(*bar, true);
    if (*bar) (*bar)->fillAmount = fill;
  }
}

void Fragment::InitPassedFragment(bool isArrowNeed) {
  SetShown(_progressLine, false);
  SetShown(_progressLastLine, false);
  if (_defaultLine) _defaultLine->sprite = _passedSprite;
  if (_lastLine) _lastLine->sprite = _passedSprite;
  SetShown(_arrow, isArrowNeed);
  if (_gift) _gift->color.a = PASSED_REWARD_ALPHA;
}

void Fragment::InitLastFragment() {
  SetShown(_arrow, false);
  SetShown(_defaultLine, false);
  SetShown(_lastLine, true);
}
