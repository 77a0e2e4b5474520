// FilterItem: one choice of the filter panel — a rarity (its name in its colour), a collection
// (its logo and name) or a category (its name, and the StatTrack mark for StatTrack). Pressing it
// toggles its filter in the panel's working copy; the chosen-filter chips are the only feedback.
#pragma once

#include <string_view>

#include "catalogue/collection.h"
#include "catalogue/rarity.h"
#include "market/filter.h"
#include "platform/assets/asset_ref.h"
#include "platform/core/object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

class FilterController;

class FilterItem : public engine::Component {
 public:
  engine::Ref<engine::Text> _text;
  engine::Ref<engine::Image> _logo;
  engine::PictureRef _statTrack;  // the StatTrack picture, from the template
  engine::Ref<FilterController> _controller;
  FilterPtr _filter;

  void InitRarity(const FilterPtr& filter, const Rarity& rarity, FilterController* controller);
  void InitCollection(const FilterPtr& filter, const Collection& collection,
                      FilterController* controller);
  void InitCategory(const FilterPtr& filter, std::string_view categoryName,
                    FilterController* controller);
  // The player pressed the choice.
  void Click();

  TC_COMPONENT(FilterItem)
};
