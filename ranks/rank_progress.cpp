// Reached ranks and waiting rewards.
#include "ranks/rank_progress.h"

#include "platform/core/context.h"
#include "platform/prefs/prefs_store.h"
#include "state/pref_keys.h"

namespace RankProgress {

bool IsReached(const Rank& rank, int points) {
  return points >= rank.points;
}

int ReachedCount(const RankDatabase& ranks, int points) {
  int reached = 0;
  for (const Rank& rank : ranks.ranks) {
    if (!IsReached(rank, points)) break;
    ++reached;
  }
  return reached;
}

bool IsRewardGiven(const Rank& rank) {
  // Without a preferences store no reward could be marked as given, so none counts as waiting.
  const engine::PrefsStore* prefs = engine::Ctx().prefs;
  return !prefs || prefs->has(PrefKeys::RankRewardGiven(rank.rankName));
}

const Rank* FirstPendingReward(const RankDatabase& ranks, int points) {
  for (const Rank& rank : ranks.ranks) {
    if (IsReached(rank, points) && !IsRewardGiven(rank)) return &rank;
  }
  return nullptr;
}

}  // namespace RankProgress
