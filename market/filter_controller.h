// FilterController: the filter panel. While it is shown it holds a working copy of the active
// filters, offers one choice per rarity, per collection (but the reward and battle-pass ones) and
// per category, a name field, and one chip per chosen filter. Choosing toggles a filter in the
// working copy; Apply makes the copy the active filters and returns to the marketplace; leaving any
// other way discards it.
//
// [SECTION] Fields   [SECTION] Operations
#pragma once

#include <vector>

#include "market/filter.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/core/template_registry.h"
#include "platform/ui/input_field.h"

class FilterItem;

// The choice and chosen-filter chip templates of the filter panel.
inline constexpr const char* FILTER_ITEM_TEMPLATE = "GameItems/filterItem";
inline constexpr const char* SELECTED_ITEM_TEMPLATE = "GameItems/selectedItem";

// Collections offered by no choice: the reward items' and the battle pass's own.
inline constexpr std::string_view COLLECTION_REWARDS = "REW";
inline constexpr std::string_view COLLECTION_NIGHT = "NIGHT";

class FilterController : public engine::Component {
 public:
  // [SECTION] Fields -----------------------------------------------------------------------------
  engine::Ref<engine::Object> _rarityContent;         // parent of the rarity choices
  engine::Ref<engine::Object> _collectionContent;     // parent of the collection choices
  engine::Ref<engine::Object> _selectedContent;       // parent of the chosen-filter chips
  engine::Ref<engine::Object> _categoryContent;       // parent of the category choices
  engine::Template _filterItem;                       // one choice (a FilterItem)
  engine::Template _selectedItem;                     // one chosen-filter chip (a SelectedItem)
  engine::Ref<engine::InputField> _inputField;        // the name to filter by
  std::vector<FilterPtr> _filters;                    // working copy while the panel is shown
  std::vector<engine::Ref<FilterItem>> _filterItems;  // the choices made for this showing
  // Raised when a filter leaves the working copy; every chosen-filter chip listens.
  engine::Event<const FilterPtr&> onFilterRemoved;

  // [SECTION] Operations -------------------------------------------------------------------------
  void OnEnable() override;
  void OnDisable() override;

  // Removes the filter from the working copy when it is there, otherwise adds it with its chip.
  void AddFilter(const FilterPtr& filter);
  // Removes the filter from the working copy; nothing when it is not there.
  void RemoveFilter(const FilterPtr& filter);
  // Adds a new name filter of the field's text (empty included) and clears the field.
  void AddNameFilter();
  // Empties the working copy; the active filters stay until Apply.
  void Reset();
  // Makes the working copy the active filters and returns to the marketplace.
  void Apply();

  TC_COMPONENT(FilterController)

 private:
  // The working copy's first filter of this name and type, or a new one.
  FilterPtr ChoiceFilter(std::string name, FilterType type) const;
  FilterItem* CreateChoice(const engine::Ref<engine::Object>& parent);
  void CreateChip(const FilterPtr& filter);
  void RaiseRemoved(const FilterPtr& filter);
};
