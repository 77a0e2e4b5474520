// The marketplace's chip of one active filter.
#include "market/filter_market_item.h"

#include "catalogue/data_base_handler.h"
#include "market/filter_storage.h"
#include "market/market_place_controller.h"

// Writes to color only on a match, so on false the caller's value is untouched.
bool RarityColorOf(std::string_view name, engine::Color* color) {
  for (const Rarity& rarity : DataBaseHandler::RarityDatabase().rarities) {
    if (rarity.chanceName != name) continue;
    *color = engine::Color{rarity.chanceColor.r, rarity.chanceColor.g, rarity.chanceColor.b, 1.0f};
    return true;
  }
  return false;
}

void FilterMarketItem::OnDisable() {
  engine::Object::Destroy(&gameObject());
}

void FilterMarketItem::Init(const FilterPtr& filter, MarketPlaceController* controller) {
  _filter = filter;
  _controller = controller;
  // The filter and controller are stored before this exit, so Click still has both on a chip
  // without a label.
  if (!_text || !filter) return;
  _text->text = DisplayName(filter->type, filter->name);
  engine::Color color;
  // A rarity name missing from the catalogue leaves the label in the colour it already had.
  if (filter->type == FilterType::Rarity && RarityColorOf(filter->name, &color)) {
    _text->color = color;
  }
}

void FilterMarketItem::Click() {
  // Removed before the re-listing, so that the list is rebuilt from the filters that remain.
  FilterStorage::RemoveFilter(_filter);
  if (_controller) _controller->RegenerateObjects();
  engine::Object::Destroy(&gameObject());
}
