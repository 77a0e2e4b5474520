// FilterStorage: the active market filters, in the order they were chosen. The filter panel
// replaces them on Apply and the marketplace's chips remove them one at a time; the marketplace
// list reads them and nothing else. They live for the run and are never saved.
#pragma once

#include <vector>

#include "market/filter.h"
#include "platform/core/event.h"

class FilterStorage {
 public:
  FilterStorage() = delete;

  static const std::vector<FilterPtr>& Filters() { return _filters; }

  // Removes the filter when it is active, otherwise appends it; raises onUpdateStorage.
  static void AddFilter(const FilterPtr& filter);
  // Removes the filter and raises onUpdateStorage; nothing when it is not active.
  static void RemoveFilter(const FilterPtr& filter);
  // Replaces the active filters by the elements of `filters`, in order; raises nothing.
  static void SetFilters(const std::vector<FilterPtr>& filters);

  // Back to no filters and no subscriber, as at the start of a run; tests start from here.
  static void Reset();

  // Raised after AddFilter or RemoveFilter changed the list.
  static engine::Event<> onUpdateStorage;

 private:
  static std::vector<FilterPtr> _filters;
};
