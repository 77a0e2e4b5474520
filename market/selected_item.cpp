// The filter panel's chip of one chosen filter.
#include "market/selected_item.h"

#include "market/filter_controller.h"
#include "market/filter_market_item.h"

// Ties a chip's life to its filter and its panel: Init subscribes to the controller's removals,
// and either a matching removal or being disabled unsubscribes and destroys the chip. The callback
// captures a bare this, so the subscription must end before the object does.
void SelectedItem::OnDisable() {
  Unsubscribe();
  engine::Object::Destroy(&gameObject());
}

void SelectedItem::Init(const FilterPtr& chosen, FilterController* controller) {
  // Must come before _controller is replaced, because the old subscription is dropped through the
  // old controller.
  Unsubscribe();
  filter = chosen;
  _controller = controller;
  if (_chipText && chosen) {
    _chipText->text = DisplayName(chosen->type, chosen->name);
    engine::Color color;
    if (chosen->type == FilterType::Rarity && RarityColorOf(chosen->name, &color)) {
      _chipText->color = color;
    }
  }
  if (controller) {
    _subscription =
        controller->onFilterRemoved.Subscribe([this](const FilterPtr& f) { OnFilterRemoved(f); });
  }
}

void SelectedItem::RemoveFilter() {
  if (_controller) _controller->RemoveFilter(filter);
}

void SelectedItem::OnFilterRemoved(const FilterPtr& removed) {
  if (removed != filter) return;
  Unsubscribe();
  engine::Object::Destroy(&gameObject());
}

void SelectedItem::Unsubscribe() {
  // An id of 0 means not subscribed, which makes repeated calls harmless.
  if (_subscription == 0) return;
  if (FilterController* controller = _controller.get()) {
    controller->onFilterRemoved.Unsubscribe(_subscription);
  }
  _subscription = 0;
}
