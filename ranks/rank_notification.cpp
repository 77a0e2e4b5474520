// The waiting-reward marker.
#include "ranks/rank_notification.h"

#include "ranks/rank_progress.h"
#include "state/storage.h"

void RankNotification::OnEnable() {
  if (!_notification || !_rankDatabase) return;
  if (RankProgress::FirstPendingReward(*_rankDatabase, Storage::Points())) {
    _notification->SetActive(true);
  }
}

// Switching the marker off here means OnEnable need only turn it on; a reward given meanwhile
// leaves it dark.
void RankNotification::OnDisable() {
  if (_notification) _notification->SetActive(false);
}
