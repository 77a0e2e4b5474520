// The builder of the daily-reward panel: an overlay with one tile per day of the cycle, its slot
// list and pictures read from the layout data, and the DailyRewardedManager that drives it.
#pragma once

#include "platform/core/object.h"

namespace DailyRewarded {

class DailyRewardedManager;

// Builds the panel under `parent`, hidden; returns its root, which carries the manager. The slot
// list comes from DAILY_REWARDS_DATA through the current context's asset store (a missing list is
// logged and leaves the panel without slots). Call inside a build scope.
engine::Object* BuildDailyRewardPanel(engine::Object* parent);

}  // namespace DailyRewarded
