// MarketPlaceController: the marketplace panel. It lists the whole weapon catalogue as offers,
// narrowed by the active filters (FilterStorage) and ordered by price or rarity, and shows one chip
// per active filter. The offered quantity of every catalogue weapon is drawn the first time the
// list is generated and kept for the run; the offers are shown through a pooled list on
// `_handler`, so a regeneration only hands it the wanted weapons in order and a large catalogue
// costs the offers in view.
//
// [SECTION] Fields   [SECTION] Operations
#pragma once

#include <unordered_map>
#include <vector>

#include "catalogue/weapon.h"
#include "market/filter.h"
#include "market/market_scroll_item.h"
#include "platform/core/object.h"
#include "platform/core/template_registry.h"
#include "platform/ui/pooled_list.h"

class MarketPlaceController : public engine::Component {
 public:
  // [SECTION] Fields -----------------------------------------------------------------------------
  engine::Ref<engine::Object> _handler;        // parent of the offers, carrying the pooled list
  engine::Ref<engine::Object> _rarityArrow;    // hidden until the first rarity sort
  engine::Ref<engine::Object> _priceArrow;     // hidden until the first price sort
  engine::Ref<engine::Object> _filterContent;  // parent of the active-filter chips
  engine::Template _selectedFilterTemplate;    // one active-filter chip (a FilterMarketItem)
  bool _isRarityUp = false;                    // direction state of the rarity sort
  bool _isPriceUp = false;                     // direction state of the price sort
  bool _isRarity = false;                      // the rarity sort is the current order
  bool _isPrice = false;                       // the price sort is the current order
  std::vector<const Weapon*> _lastWeapons;     // the list last handed to GenerateObjects
  std::unordered_map<int, int> _scrolls;    // offered quantity of each weapon id, drawn once a run
  std::vector<const Weapon*> _shown;        // the weapons offered now, in on-screen order
  bool _isInit = false;                     // the first showing is done
  std::vector<FilterPtr> _prevFilterCount;  // the active filters at the last regeneration

  // [SECTION] Operations -------------------------------------------------------------------------
  // The first showing: arrows hidden, chips made, the whole catalogue listed.
  void OnEnable() override;

  // Every showing: regenerates the list in the current order when the active filters changed
  // since the last regeneration, and makes the chips afresh.
  void CheckFilter();
  // After a chip removed its filter: the current filters in the current order and direction.
  void RegenerateObjects();
  // Orders by price, the most expensive first on the first call, then flipping on every call.
  void SortByPrice();
  // Orders by rarity, the rarest first on the first call, then flipping on every call. Weapons
  // whose two rarity ids name no grade are not listed while this is the current order.
  void SortByRarity();
  // The offer showing this weapon, when it is in view; null otherwise.
  MarketScrollItem* OfferOf(int weaponId) const;

  TC_COMPONENT(MarketPlaceController)

 private:
  void GenerateObjects(std::vector<const Weapon*> weapons);
  void GenerateFilteredObjects(const std::vector<const Weapon*>& weapons);
  void DestroyObjects();
  void GenerateFilterSelected();
  std::vector<const Weapon*> FilterWeapon(const std::vector<const Weapon*>& weapons) const;
  // Lists `list` as built when `up` is set and reversed otherwise, turns the sort's arrow to match,
  // and flips `up`.
  void ShowSorted(std::vector<const Weapon*> list, const engine::Ref<engine::Object>& arrow,
                  bool& up);
  // Draws the offered quantity of every catalogue weapon, when none is drawn yet.
  void CreateOffers();
  // The pooled list on _handler, wired to the offered weapons on first use.
  engine::PooledList* List();
  void BindOffer(engine::Object& offer, int index);
};

// The check a category filter applies to a weapon, by the filter's name; an unknown name passes
// nothing.
bool PassesCategory(const Weapon& weapon, std::string_view category);
