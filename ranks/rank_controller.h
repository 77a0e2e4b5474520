// RankController: the rank screen. Each time it is shown it works out the player's rank from the
// points, writes the index of the highest reached rank, lays out one track segment per rank with
// the one being worked towards in view, shows the current rank and the number of containers
// opened, and gives the reward of the first reached rank whose reward has not been given yet — one
// reward at a time, the next one shortly after the player takes the last. When hidden it removes
// the segments.
#pragma once

#include <memory>
#include <vector>

#include "catalogue/databases.h"
#include "platform/assets/asset_ref.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "ranks/fragment.h"

// The segment template every rank of the track is a copy of.
inline constexpr const char* FRAGMENT_TEMPLATE = "GameItems/fragment";

class RankController : public engine::Component {
 public:
  // The width of one segment of the track; the content moves by this much per rank.
  static constexpr float FRAGMENT_WIDTH = 300.0f;
  // How long after the player takes a reward the next waiting one is given, in game seconds.
  static constexpr float NEXT_REWARD_DELAY = 0.1f;

  std::shared_ptr<const RankDatabase> _rankDatabase;  // the rank list
  engine::Ref<engine::Object> _content;         // the track's content, moved to the current rank
  engine::Ref<engine::ScrollRect> _scrollView;  // the track's scroll area
  engine::Ref<engine::Image> _grad;             // gradient behind the current rank's emblem
  engine::Ref<engine::Image> _rankBg;           // current rank's emblem, background copy
  engine::Ref<engine::Image> _rankSprite;       // current rank's emblem
  engine::Ref<engine::Text> _rankName;          // current rank's name
  engine::PictureRef _gold;                     // reward pictures by kind
  engine::PictureRef _gift;
  engine::PictureRef _randomCase;
  engine::Ref<engine::Object> _prizePanel;      // the reward panel
  engine::Ref<engine::Object> _countPanel;      // the reward-count badge on it
  engine::Ref<engine::Image> _rangRewardImage;  // emblem of the rewarded rank
  engine::Ref<engine::Text> _rangName;          // name of the rewarded rank
  engine::Ref<engine::Text> _rewardText;        // reward kind, or the weapon's name
  engine::Ref<engine::Image> _prizeImage;       // reward picture
  engine::Ref<engine::Text> _count;             // reward count
  engine::Ref<engine::Text> _casesCount;        // containers opened in all
  engine::Vec2 _startPos{0.0f, 0.0f};  // the content's first local position; zero until seen
  std::vector<engine::Ref<Fragment>> _fragments;  // the segments now shown

  void OnEnable() override;
  void OnDisable() override;

  // The reward panel's take action: gives the next waiting reward shortly afterwards.
  void TakeReward();
  // Marks the rank's reward as given, gives it, and shows it on the reward panel.
  void InitPrize(const Rank& rank);

  TC_COMPONENT(RankController)

 private:
  void Init();
  void InitCountText();
  // Gives the first waiting reward, if any (at most one per call).
  void CheckReward();
  void ShowCurrentRank(const Rank& rank);
  void MoveContentTo(int index);
  engine::Routine CheckRewardAfter(float seconds);
};
