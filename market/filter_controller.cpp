// The filter panel: the working copy, the choices and the chosen-filter chips.
#include "market/filter_controller.h"

#include <algorithm>
#include <string>

#include "catalogue/data_base_handler.h"
#include "market/filter_item.h"
#include "market/filter_storage.h"
#include "market/selected_item.h"
#include "shell/panel_controller.h"
#include "shell/sound_contoller.h"

// The storage's list is copied before any choice is made, because ChoiceFilter searches that copy
// to give a choice the filter already active. The chips come straight from CreateChip, since
// AddFilter would find these filters present and remove them.
void FilterController::OnEnable() {
  _filters = FilterStorage::Filters();

  for (const Rarity& rarity : DataBaseHandler::RarityDatabase().rarities) {
    const FilterPtr filter = ChoiceFilter(rarity.chanceName, FilterType::Rarity);
    if (FilterItem* item = CreateChoice(_rarityContent)) item->InitRarity(filter, rarity, this);
  }
  for (const Collection& collection : DataBaseHandler::CollectionDatabase().collections) {
    if (collection.collectionId == COLLECTION_REWARDS ||
        collection.collectionId == COLLECTION_NIGHT)
      continue;
    const FilterPtr filter = ChoiceFilter(collection.collectionName, FilterType::Collection);
    if (FilterItem* item = CreateChoice(_collectionContent)) {
      item->InitCollection(filter, collection, this);
    }
  }
  for (std::string_view category : CATEGORY_NAMES) {
    const FilterPtr filter = ChoiceFilter(std::string(category), FilterType::Category);
    if (FilterItem* item = CreateChoice(_categoryContent)) {
      item->InitCategory(filter, category, this);
    }
  }
  for (const FilterPtr& filter : _filters) CreateChip(filter);
}

// Destroys the choices but leaves _filters alone; the next OnEnable overwrites it from the
// storage.
void FilterController::OnDisable() {
  for (const auto& item : _filterItems) {
    if (item) engine::Object::Destroy(&item->gameObject());
  }
  _filterItems.clear();
}

FilterPtr FilterController::ChoiceFilter(std::string name, FilterType type) const {
  // A choice of an active filter holds that very filter, so choosing it again removes it.
  for (const FilterPtr& f : _filters) {
    if (f && f->name == name && f->type == type) return f;
  }
  return MakeFilter(std::move(name), type);
}

// Returns null when the parent is unset or the new object carries no FilterItem, so callers test
// the result before filling it. A choice that is returned is also recorded for OnDisable to
// destroy.
FilterItem* FilterController::CreateChoice(const engine::Ref<engine::Object>& parent) {
  if (!parent) return nullptr;
  engine::Object* object = engine::Instantiate(&_filterItem, parent.get());
  FilterItem* item = object ? object->GetComponent<FilterItem>() : nullptr;
  if (item) _filterItems.emplace_back(item);
  return item;
}

void FilterController::CreateChip(const FilterPtr& filter) {
  if (!_selectedContent) return;
  engine::Object* object = engine::Instantiate(&_selectedItem, _selectedContent.get());
  if (auto* chip = object ? object->GetComponent<SelectedItem>() : nullptr)
    chip->Init(filter, this);
}

void FilterController::RaiseRemoved(const FilterPtr& filter) {
  if (onFilterRemoved.HasSubscribers()) onFilterRemoved.Raise(filter);
}

void FilterController::AddFilter(const FilterPtr& filter) {
  if (!filter) return;
  // The search compares shared pointers, so only the very same object toggles off; another object
  // with equal name and type is added as a second filter.
  if (std::find(_filters.begin(), _filters.end(), filter) != _filters.end()) {
    RemoveFilter(filter);
    return;
  }
  _filters.push_back(filter);
  CreateChip(filter);
}

void FilterController::RemoveFilter(const FilterPtr& filter) {
  if (std::find(_filters.begin(), _filters.end(), filter) == _filters.end()) return;
  // Listeners are told while the filter is still in the list; the erase follows.
  RaiseRemoved(filter);
  // Found again: a listener may have changed the list while it ran.
  const auto it = std::find(_filters.begin(), _filters.end(), filter);
  if (it != _filters.end()) _filters.erase(it);
}

void FilterController::AddNameFilter() {
  std::string text = _inputField ? _inputField->text() : std::string();
  if (_inputField) _inputField->SetText("");
  // A fresh object is never found in the list, so entering the same text twice gives two name
  // filters instead of toggling one off.
  AddFilter(MakeFilter(std::move(text), FilterType::Name));
}

void FilterController::Reset() {
  if (SoundContoller* sound = SoundContoller::instance.get()) sound->Click();
  // The loop walks a copy because a listener may change _filters during the event, which would
  // upset iteration over the list itself.
  for (const FilterPtr& filter : std::vector<FilterPtr>(_filters)) RaiseRemoved(filter);
  _filters.clear();
}

void FilterController::Apply() {
  // Stored before the market opens, because the marketplace list reads FilterStorage and
  // SetFilters raises no event to announce a later change.
  FilterStorage::SetFilters(_filters);
  if (PanelController* panels = PanelController::instance.get()) panels->OpenMarket();
}
