// FilterMarketItem: the chip of one active filter on the marketplace panel. Pressing it removes
// that filter and re-lists the offers in the current order; the chip then goes. Chips go whenever
// the panel is hidden; the marketplace makes a fresh set each time it is shown.
#pragma once

#include "market/filter.h"
#include "platform/core/object.h"
#include "platform/ui/text.h"

class MarketPlaceController;

// The active-filter chip template of the marketplace panel.
inline constexpr const char* FILTER_MARKET_ITEM_TEMPLATE = "GameItems/filterMarketItem";

class FilterMarketItem : public engine::Component {
 public:
  engine::Ref<engine::Text> _text;
  engine::Ref<MarketPlaceController> _controller;
  FilterPtr _filter;

  void OnDisable() override;

  // Shows the filter's name, in its rarity's colour for a rarity filter.
  void Init(const FilterPtr& filter, MarketPlaceController* controller);
  // The player pressed the chip.
  void Click();

  TC_COMPONENT(FilterMarketItem)
};

// The colour, alpha 1, of the first catalogue rarity whose chanceName is `name`; false when none.
bool RarityColorOf(std::string_view name, engine::Color* color);
