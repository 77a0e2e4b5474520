// Fragment: one segment of the rank track — the rank's emblem, name and points, the picture of
// its reward, and the stretch of track line leading to it. The rank screen marks the segments the
// player has passed, the one being worked towards (with the points and the progress towards it),
// the first and the last.
#pragma once

#include <optional>

#include "catalogue/rank.h"
#include "platform/assets/asset_ref.h"
#include "platform/core/object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

class Fragment : public engine::Component {
 public:
  engine::Ref<engine::Image> _defaultLine;       // the track line of every segment but the last
  engine::Ref<engine::Image> _lastLine;          // the last segment's line, ending at its emblem
  engine::Ref<engine::Object> _arrow;            // marks the segment of the highest reached rank
  engine::Ref<engine::Image> _progressLine;      // fill over the default line
  engine::Ref<engine::Image> _progressLastLine;  // fill over the last line
  engine::Ref<engine::Object> _noRank;           // the start of the track, on the first segment
  engine::Ref<engine::Image> _rankImage;         // the rank's emblem
  engine::Ref<engine::Image> _gift;              // the reward's picture
  engine::Ref<engine::Text> _currentPoints;      // the player's points, on the current segment
  engine::Ref<engine::Text> _currentProgress;    // progress towards the rank, in percent
  engine::Ref<engine::Text> _rankName;
  engine::Ref<engine::Text> _rankPoints;  // points the rank needs, "N xp"
  engine::PictureRef _randomCase;         // reward pictures by kind
  engine::PictureRef _gold;
  engine::PictureRef _giftSprite;
  engine::PictureRef _notPassedSprite;  // line pictures
  engine::PictureRef _passedSprite;
  std::optional<Rank> _rank;      // the segment's rank
  std::optional<Rank> _prevRank;  // the rank before it; none for the first segment

  engine::Image* RankImage() const { return _rankImage.get(); }

  // Shows the rank and its reward; the current-points and progress texts stay hidden.
  void Init(const Rank& rank, const Rank* prevRank);
  void InitFirstFragment();
  // The rank being worked towards: the player's points and the progress towards the rank.
  void InitCurrentFragment();
  // A reached rank: the line is passed, the reward picture faded; `isArrowNeed` marks the highest.
  void InitPassedFragment(bool isArrowNeed);
  void InitLastFragment();

  TC_COMPONENT(Fragment)
};
