// The rules every rank display shares: which ranks the player's points reach, and which reached
// rank's reward is still waiting to be given (its name is the preferences key of the given
// reward).
#pragma once

#include "catalogue/databases.h"

namespace RankProgress {

// A rank is reached when the points are at least its points.
bool IsReached(const Rank& rank, int points);
// The number of leading ranks, in list order, that the points reach; the walk stops at the first
// rank that is not reached.
int ReachedCount(const RankDatabase& ranks, int points);
// Whether the rank's reward has been given.
bool IsRewardGiven(const Rank& rank);
// The first rank, in list order, that is reached and whose reward has not been given; null when
// none is waiting.
const Rank* FirstPendingReward(const RankDatabase& ranks, int points);

}  // namespace RankProgress
