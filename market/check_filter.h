// CheckFilter: sits on the marketplace panel and, each time the panel is shown, asks the
// marketplace to bring its list up to date with the active filters.
#pragma once

#include "market/market_place_controller.h"
#include "platform/core/object.h"

class CheckFilter : public engine::Component {
 public:
  engine::Ref<MarketPlaceController> _market;

  void OnEnable() override;

  TC_COMPONENT(CheckFilter)
};
