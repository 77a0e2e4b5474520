// SelectedItem: the chip of one chosen filter on the filter panel. Pressing it removes its filter
// from the working copy; it goes when its filter leaves the copy and whenever the panel is hidden.
#pragma once

#include "market/filter.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/ui/text.h"

class FilterController;

class SelectedItem : public engine::Component {
 public:
  engine::Ref<engine::Text> _chipText;
  engine::Ref<FilterController> _controller;
  FilterPtr filter;

  void OnDisable() override;

  // Shows the filter's name, in its rarity's colour for a rarity filter, and follows the
  // controller's removals.
  void Init(const FilterPtr& filter, FilterController* controller);
  // Asks the controller to remove this chip's filter (the chip's press).
  void RemoveFilter();

  TC_COMPONENT(SelectedItem)

 private:
  void OnFilterRemoved(const FilterPtr& removed);
  void Unsubscribe();

  engine::Event<const FilterPtr&>::Id _subscription = 0;
};
