// RankNotification: the small marker that lights up, wherever it is placed, while a reached
// rank's reward is waiting to be given on the rank screen. It is checked each time it is shown;
// it gives nothing itself.
#pragma once

#include <memory>

#include "catalogue/databases.h"
#include "platform/core/object.h"

class RankNotification : public engine::Component {
 public:
  std::shared_ptr<const RankDatabase> _rankDatabase;  // the rank list
  engine::Ref<engine::Object> _notification;          // the marker

  void OnEnable() override;
  void OnDisable() override;

  TC_COMPONENT(RankNotification)
};
