// CraftingSystem: the crafting screen. It lists the chosen weapon entry, already selected, and
// every other entry of the same grade and StatTrack flag; the player selects ten, and crafting
// trades them for one random weapon of the next grade with the same flag. The result is chosen
// before anything is removed: when the grade is the last one, or the next grade has no weapon to
// give, nothing is spent and the screen says so. Above the list the screen shows every weapon the
// craft can give, each with its chance (the pick among them is uniform). The list is shown through
// a pooled list on `_content`: the listed entries are records, and the views in view are bound to
// them. The auto-select button fills the selection up to ten with the listed entries worth least.
//
// [SECTION] Fields   [SECTION] Operations   [SECTION] Entry resolution
#pragma once

#include <string_view>
#include <vector>

#include "catalogue/rarity.h"
#include "catalogue/weapon.h"
#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "platform/ui/pooled_list.h"
#include "platform/ui/text.h"
#include "state/storage_main.h"

class CraftingItem;

// The view template of one listed entry.
inline constexpr const char* CRAFTING_ITEM_TEMPLATE = "GameItems/craftingItem";
// The view template of one possible result.
inline constexpr const char* CRAFTING_RESULT_TEMPLATE = "GameItems/craftingResult";

class CraftingSystem : public engine::Component {
 public:
  // How many entries one craft takes.
  static constexpr int CRAFT_COUNT = 10;
  // The counter's format; {0} is the number selected.
  static constexpr std::string_view COUNTER_FORMAT = "{0}/10";

  // [SECTION] Fields -----------------------------------------------------------------------------
  engine::Ref<engine::Object> _content;  // parent of the entry views, carrying the pooled list
  engine::Ref<engine::Text> _countOfSelectedItems;  // selection counter
  engine::Ref<engine::Button> _selectButton;        // the craft button; its click runs Craft
  engine::Ref<engine::Button> _autoSelectButton;    // its click runs AutoSelect
  engine::Ref<engine::Object> _noResultMessage;     // shown when a craft finds no result
  std::vector<StorageItem> _craftingItems;          // the entries listed, in on-screen order
  std::vector<int> _storageIds;  // storage ids of the selected entries, in selection order
  engine::Ref<engine::Object> _resultsContent;  // parent of the possible results' views
  engine::Ref<engine::Text> _resultsTitle;      // what the results are, and how many
  std::vector<engine::Ref<engine::Object>> _resultViews;

  // [SECTION] Operations -------------------------------------------------------------------------
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // Fills the screen for the entry with this storage id: its view first and selected, then one
  // unselected view per other entry that may be combined with it. Call while the screen is hidden
  // and empty (the panel controller hides it first, which empties it).
  void GenerateObjectsForCrafting(int storageId);
  // Selects or deselects the view's entry; an eleventh selection is ignored.
  void Click(int storageId, CraftingItem* item);
  // Adds listed entries to the selection until ten are selected or none is left: those worth
  // least first (the weapon's price and its stickers' prices), in list order among equals, so a
  // valuable entry is never spent unasked. What is selected already stays selected.
  void AutoSelect();
  // What an entry is worth to the player: its weapon's price and the prices of its stickers.
  static float EntryValue(const StorageItem& entry);
  // The craft button: ten selected entries become one weapon of the next grade, presented on the
  // win panel.
  void Craft();

  // [SECTION] Entry resolution -------------------------------------------------------------------
  // The weapon an inventory entry names, whatever its kind; the empty weapon when none does.
  static const Weapon& GetWeapon(int storageId);
  // The grade of a weapon by its case or box grade identifier (never the nameless display grade);
  // the empty grade when none matches.
  static const Rarity& GetRarityOfStorageId(const Weapon& weapon);

  TC_COMPONENT(CraftingSystem)

 private:
  void CreateView(const StorageItem& entry, bool isChecked);
  void DestroyViews();
  // The pooled list on _content, wired to the listed entries on first use.
  engine::PooledList* List();
  void BindView(engine::Object& view, int index);
  // Lists what a craft from this base can give, with each result's chance.
  void ShowResults(const Weapon& base, const Rarity& grade);
  void DestroyResults();
  // Counter text and the two buttons' state from the selection; hides the no-result message.
  void Refresh();
};
