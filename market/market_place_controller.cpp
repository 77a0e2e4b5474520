// The marketplace list: making the offers once, the filters, the two orders and the chips.
//
// [SECTION] Helpers   [SECTION] Showing   [SECTION] Orders   [SECTION] Generating the list
// [SECTION] Filtering
#include "market/market_place_controller.h"

#include <utf8proc.h>

#include <algorithm>
#include <string>
#include <unordered_set>

#include "catalogue/data_base_handler.h"
#include "catalogue/lookups.h"
#include "market/filter_market_item.h"
#include "market/filter_storage.h"
#include "platform/core/context.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/ui/utf8.h"
#include "shell/grade_texts.h"

// [SECTION] Helpers ------------------------------------------------------------------------------

namespace {

// Turns the weapon catalogue into the rows of a pooled list. Each regeneration filters a list of
// catalogue pointers, sorts it if an order is chosen, and ends in GenerateFilteredObjects, which
// stores the result in _shown and tells the pooled list how many rows there are. BindOffer then
// fills a row by its index, so _shown links positions to weapons and must be complete before the
// count is set. _isPrice and _isRarity name the current order, and the two direction flags hold
// the direction of the next sort, not of the one on screen.
void SetShown(const engine::Ref<engine::Object>& o, bool shown) {
  if (o) o->SetActive(shown);
}

void Turn(const engine::Ref<engine::Object>& arrow, float z) {
  if (arrow) arrow->transform().SetLocalEulerAngles({0.0f, 0.0f, z});
}

// The whole catalogue, in catalogue order.
std::vector<const Weapon*> WholeCatalogue() {
  // The pointers refer to the database's own records, so filtering and sorting move pointers and
  // copy no Weapon.
  const auto& weapons = DataBaseHandler::WeaponDatabase().weapons;
  std::vector<const Weapon*> out;
  out.reserve(weapons.size());
  for (const Weapon& w : weapons) out.push_back(&w);
  return out;
}

// Lower case by the Unicode mapping: the player may type in any script.
std::string Lower(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // Next moves i past the code point it reads, so the loop has no step of its own. The lowered
  // text can differ in byte length from the input, which makes the reserve only a first guess.
  for (std::size_t i = 0; i < text.size();) {
    const char32_t cp = engine::utf8::Next(text, i);
    engine::utf8::Append(
        out, static_cast<char32_t>(utf8proc_tolower(static_cast<utf8proc_int32_t>(cp))));
  }
  return out;
}

}  // namespace

// The categories overlap: a StatTrack knife passes both the knife and the StatTrack category. With
// both filters chosen, FilterWeapon lists that knife twice and GenerateFilteredObjects drops the
// extra entry.
bool PassesCategory(const Weapon& weapon, std::string_view category) {
  if (category == CATEGORY_WEAPON) return !weapon.isKnife && !weapon.isCharm && !weapon.isSticker;
  if (category == CATEGORY_KNIFE) return weapon.isKnife;
  if (category == CATEGORY_CHARM) return weapon.isCharm;
  if (category == CATEGORY_STICKER) return weapon.isSticker;
  if (category == CATEGORY_STAT_TRACK) return weapon.isStatTrack;
  return false;
}

// [SECTION] Showing ------------------------------------------------------------------------------

void MarketPlaceController::OnEnable() {
  // Later showings stop here, so the order, its direction and the list survive hiding the panel.
  if (_isInit) return;
  SetShown(_rarityArrow, false);
  SetShown(_priceArrow, false);
  _isRarityUp = false;
  _isPriceUp = false;
  GenerateFilterSelected();
  GenerateObjects(WholeCatalogue());
  _isInit = true;
}

void MarketPlaceController::CheckFilter() {
  // The lists themselves are compared, not their sizes, so swapping one filter for another counts
  // as a change although the number stays the same.
  if (_prevFilterCount != FilterStorage::Filters()) {
    _prevFilterCount = FilterStorage::Filters();
    DestroyObjects();
    GenerateObjects(WholeCatalogue());
    // Each sort flips its direction, so flipping first re-applies the current direction.
    if (_isPrice) {
      _isPriceUp = !_isPriceUp;
      SortByPrice();
    }
    // At most one of the two blocks runs, since each sort clears the other's flag.
    if (_isRarity) {
      _isRarityUp = !_isRarityUp;
      SortByRarity();
    }
  }
  GenerateFilterSelected();
}

void MarketPlaceController::GenerateFilterSelected() {
  if (!_filterContent) return;
  for (const FilterPtr& filter : FilterStorage::Filters()) {
    engine::Object* chip = engine::Instantiate(&_selectedFilterTemplate, _filterContent.get());
    if (auto* item = chip ? chip->GetComponent<FilterMarketItem>() : nullptr) {
      item->Init(filter, this);
    }
  }
}

void MarketPlaceController::RegenerateObjects() {
  if (_isPrice) {
    // Undoes the flip ShowSorted made last time. After a descending sort the flag is true; flipped
    // to false, it gives a descending list again.
    _isPriceUp = !_isPriceUp;
    SortByPrice();
  } else if (_isRarity) {
    _isRarityUp = !_isRarityUp;
    SortByRarity();
  } else {
    // The parameter is taken by value, so this passes a copy, and the move into _lastWeapons does
    // not move the vector onto itself.
    GenerateObjects(_lastWeapons);
  }
}

// [SECTION] Orders -------------------------------------------------------------------------------

void MarketPlaceController::SortByPrice() {
  _isRarity = false;
  _isPrice = true;
  SetShown(_rarityArrow, false);

  // Starts from the whole catalogue rather than from _shown, so weapons hidden by a filter come
  // back once that filter is gone.
  std::vector<const Weapon*> list = FilterWeapon(WholeCatalogue());
  // Equal prices keep the filtered order (the order among them is not promised to anyone).
  std::stable_sort(list.begin(), list.end(),
                   [](const Weapon* a, const Weapon* b) { return a->price < b->price; });

  ShowSorted(std::move(list), _priceArrow, _isPriceUp);
}

void MarketPlaceController::SortByRarity() {
  _isRarity = true;
  _isPrice = false;
  SetShown(_priceArrow, false);

  const std::vector<const Weapon*> filtered = FilterWeapon(WholeCatalogue());
  std::vector<const Weapon*> list;
  list.reserve(filtered.size());
  // With grades outside and weapons inside, the list is grouped by grade in database order and
  // keeps the filtered order within a grade. A weapon whose two ids match different grades is
  // pushed once for each.
  for (const Rarity& rarity : DataBaseHandler::RarityDatabase().rarities) {
    for (const Weapon* w : filtered) {
      if (rarity.chanceId == w->rarityCaseId || rarity.chanceId == w->rarityBoxId) {
        list.push_back(w);
      }
    }
  }

  ShowSorted(std::move(list), _rarityArrow, _isRarityUp);
}

void MarketPlaceController::ShowSorted(std::vector<const Weapon*> list,
                                       const engine::Ref<engine::Object>& arrow, bool& up) {
  SetShown(arrow, true);
  // Prices 5, 10, 20 arrive ascending. With up false they are reversed to 20, 10, 5 and the arrow
  // stands at 0 degrees; the flag then turns true, so the next call lists 5, 10, 20 with the arrow
  // at 180.
  if (up) {
    Turn(arrow, 180.0f);
  } else {
    Turn(arrow, 0.0f);
    std::reverse(list.begin(), list.end());
  }
  up = !up;
  DestroyObjects();
  GenerateFilteredObjects(list);
}

// [SECTION] Generating the list ------------------------------------------------------------------

void MarketPlaceController::CreateOffers() {
  // Quantities already drawn are kept, as a new draw would change the numbers at each
  // regeneration. An empty catalogue leaves the map empty, so the next generation tries again.
  if (!_scrolls.empty()) return;
  engine::Random* random = engine::Ctx().random;
  const auto& weapons = DataBaseHandler::WeaponDatabase().weapons;
  _scrolls.reserve(weapons.size());
  for (const Weapon& weapon : weapons) {
    // Offers are found by weapon id; a second record with the same id would have an offer that
    // nothing can hide.
    if (_scrolls.count(weapon.id)) {
      engine::LogWarning("market: weapon id " + std::to_string(weapon.id) +
                         " is listed twice in the catalogue; only its first record is offered");
      continue;
    }
    // The upper bound of Range is exclusive, hence the + 1 that lets 9999 come up. Without a
    // random source the quantity is the minimum, 5.
    _scrolls.emplace(
        weapon.id, random ? random->Range(OFFER_COUNT_MIN, OFFER_COUNT_MAX + 1) : OFFER_COUNT_MIN);
  }
}

engine::PooledList* MarketPlaceController::List() {
  if (!_handler) return nullptr;
  engine::PooledList* list = _handler->GetComponent<engine::PooledList>();
  if (!list) {
    engine::LogError("market: the offer list carries no pooled list; nothing is shown");
    return nullptr;
  }
  // An unset bindTile marks a list that is not wired yet, so both callbacks are installed once.
  if (!list->bindTile) {
    list->makeTile = [](engine::Object& content) -> engine::Object* {
      engine::Object* object =
          engine::Instantiate(engine::LoadTemplate(MARKET_SCROLL_ITEM_TEMPLATE), &content);
      if (object && !object->GetComponent<MarketScrollItem>()) {
        engine::Object::Destroy(object);
        return nullptr;
      }
      return object;
    };
    // The callback keeps a Ref and checks it on each call instead of holding a bare this, because
    // the list belongs to another object and may outlive the controller.
    engine::Ref<MarketPlaceController> self(this);
    list->bindTile = [self](engine::Object& offer, int index) {
      if (MarketPlaceController* market = self.get()) market->BindOffer(offer, index);
    };
  }
  return list;
}

void MarketPlaceController::BindOffer(engine::Object& object, int index) {
  // DestroyObjects empties _shown without telling the pooled list, so an index from the old count
  // can fall outside it. Such a tile is left as it is.
  if (index < 0 || index >= static_cast<int>(_shown.size())) return;
  const Weapon& weapon = *_shown[static_cast<std::size_t>(index)];
  auto* offer = object.GetComponent<MarketScrollItem>();
  if (!offer) return;
  // Named after its weapon, so automation and dumps can tell the offers apart.
  object.name = "marketScrollItem" + std::to_string(weapon.id);
  const auto count = _scrolls.find(weapon.id);
  offer->Init(weapon, count == _scrolls.end() ? OFFER_COUNT_MIN : count->second);
}

MarketScrollItem* MarketPlaceController::OfferOf(int weaponId) const {
  const engine::PooledList* list =
      _handler ? _handler->GetComponent<engine::PooledList>() : nullptr;
  if (!list) return nullptr;
  // A weapon's position in _shown is also its tile index, so the search runs over the weapons and
  // asks the list for one tile only.
  for (std::size_t i = 0; i < _shown.size(); ++i) {
    if (_shown[i]->id != weaponId) continue;
    engine::Object* tile = list->TileAt(static_cast<int>(i));
    return tile ? tile->GetComponent<MarketScrollItem>() : nullptr;
  }
  return nullptr;
}

void MarketPlaceController::GenerateObjects(std::vector<const Weapon*> weapons) {
  // The list is remembered before filtering, so RegenerateObjects can later apply a different set
  // of filters to it.
  _lastWeapons = std::move(weapons);
  GenerateFilteredObjects(FilterWeapon(_lastWeapons));
}

void MarketPlaceController::GenerateFilteredObjects(const std::vector<const Weapon*>& weapons) {
  CreateOffers();
  _shown.clear();
  // A weapon listed twice (its two grade ids name two grades) is offered once, where its later
  // place puts it.
  std::unordered_set<const Weapon*> seen;
  // Walking backwards makes the first meeting with a pointer its last place: A, B, A is read as A,
  // B and turned round below to B, A. A negative price keeps a weapon off the list, while a price
  // of 0 does not.
  for (auto it = weapons.rbegin(); it != weapons.rend(); ++it) {
    const Weapon* w = *it;
    if (w->price < 0.0f || !_scrolls.count(w->id) || !seen.insert(w).second) continue;
    _shown.push_back(w);
  }
  std::reverse(_shown.begin(), _shown.end());
  if (engine::PooledList* list = List()) list->SetCount(static_cast<int>(_shown.size()));
}

void MarketPlaceController::DestroyObjects() {
  // The offers stay in the pool; the generation that follows binds them to the new list.
  _shown.clear();
}

// [SECTION] Filtering ----------------------------------------------------------------------------

std::vector<const Weapon*> MarketPlaceController::FilterWeapon(
    const std::vector<const Weapon*>& weapons) const {
  const std::vector<FilterPtr>& filters = FilterStorage::Filters();
  if (filters.empty()) return weapons;
  auto ofType = [&filters](FilterType type) {
    std::vector<const Filter*> out;
    for (const FilterPtr& f : filters) {
      if (f && f->type == type) out.push_back(f.get());
    }
    return out;
  };

  // Filters of one kind add up (a weapon two of them pass is listed twice); the kinds narrow one
  // another, in this order.
  std::vector<const Weapon*> categories;
  const std::vector<const Filter*> c = ofType(FilterType::Category);
  if (c.empty()) {
    categories = weapons;
  } else {
    for (const Filter* f : c) {
      for (const Weapon* w : weapons) {
        if (PassesCategory(*w, f->name)) categories.push_back(w);
      }
    }
  }

  std::vector<const Weapon*> collections;
  const std::vector<const Filter*> k = ofType(FilterType::Collection);
  if (k.empty()) {
    collections = categories;
  } else {
    // A name that no collection carries adds nothing, so if it is the only collection filter the
    // whole result is empty.
    for (const Filter* f : k) {
      for (const Collection& collection : DataBaseHandler::CollectionDatabase().collections) {
        if (collection.collectionName != f->name) continue;
        for (const Weapon* w : categories) {
          if (w->collectionId == collection.collectionId) collections.push_back(w);
        }
      }
    }
  }

  std::vector<const Weapon*> rarities;
  const std::vector<const Filter*> q = ofType(FilterType::Rarity);
  if (q.empty()) {
    rarities = collections;
  } else {
    for (const Filter* f : q) {
      for (const Rarity& rarity : DataBaseHandler::RarityDatabase().rarities) {
        if (rarity.chanceName != f->name) continue;
        const bool namelessGrade =
            rarity.chanceId.find(Catalogue::NAMELESS_MARK) != std::string::npos;
        for (const Weapon* w : collections) {
          // A nameless weapon ignores its own two rarity ids and passes for a chosen grade whose
          // id holds the mark.
          const bool match = w->isNameless ? namelessGrade
                                           : rarity.chanceId == w->rarityBoxId ||
                                                 rarity.chanceId == w->rarityCaseId;
          if (match) rarities.push_back(w);
        }
      }
    }
  }

  const std::vector<const Filter*> n = ofType(FilterType::Name);
  if (n.empty()) return rarities;
  std::vector<const Weapon*> named;
  // A name matches the catalogue's name or the name the list shows in the player's language
  // ("Наклейка: ..." for a sticker in Russian).
  for (const Filter* f : n) {
    // Both sides are lowered, so the search ignores case. An empty part is found in any string, so
    // an empty name filter lets every weapon through.
    const std::string part = Lower(f->name);
    for (const Weapon* w : rarities) {
      if (Lower(w->weaponName).find(part) != std::string::npos ||
          Lower(GradeTexts::ItemName(*w)).find(part) != std::string::npos) {
        named.push_back(w);
      }
    }
  }
  return named;
}
