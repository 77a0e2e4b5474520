// The active market filters.
#include "market/filter_storage.h"

#include <algorithm>

#include "platform/core/static_state.h"

std::vector<FilterPtr> FilterStorage::_filters;
engine::Event<> FilterStorage::onUpdateStorage;

namespace {
void Leftovers(std::vector<std::string>& out) {
  engine::StaticState::CountSubscribers(out, "FilterStorage::onUpdateStorage",
                                        FilterStorage::onUpdateStorage);
}
// This constant exists for its initialiser, which hands Reset and the subscriber count to
// StaticState while the program's statics are being set up.
const bool kRegistered =
    engine::StaticState::Register("FilterStorage", &FilterStorage::Reset, &Leftovers);
}  // namespace

namespace {

void Updated() {
  if (FilterStorage::onUpdateStorage.HasSubscribers()) FilterStorage::onUpdateStorage.Raise();
}

}  // namespace

// The event goes out once on either path: RemoveFilter raises it itself, and the return skips the
// call that belongs to the append.
void FilterStorage::AddFilter(const FilterPtr& filter) {
  if (std::find(_filters.begin(), _filters.end(), filter) != _filters.end()) {
    RemoveFilter(filter);
    return;
  }
  _filters.push_back(filter);
  Updated();
}

// The match is on the shared pointer, so an active filter with the same name and type but held in
// another object stays.
void FilterStorage::RemoveFilter(const FilterPtr& filter) {
  const auto it = std::find(_filters.begin(), _filters.end(), filter);
  if (it == _filters.end()) return;
  _filters.erase(it);
  Updated();
}

void FilterStorage::SetFilters(const std::vector<FilterPtr>& filters) {
  // A copy first: the list handed in may be this very one.
  std::vector<FilterPtr> next(filters);
  _filters.clear();
  _filters.insert(_filters.end(), next.begin(), next.end());
}

void FilterStorage::Reset() {
  _filters.clear();
  onUpdateStorage.Clear();
}
