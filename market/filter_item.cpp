// One choice of the filter panel.
#include "market/filter_item.h"

#include <string>

#include "market/filter_controller.h"
#include "shell/grade_texts.h"
#include "shell/sound_contoller.h"

namespace {

void Store(FilterItem& item, const FilterPtr& filter, FilterController* controller) {
  item._filter = filter;
  item._controller = controller;
}

void SetText(const engine::Ref<engine::Text>& label, std::string_view text) {
  if (label) label->text = std::string(text);
}

}  // namespace

void FilterItem::InitRarity(const FilterPtr& filter, const Rarity& rarity,
                            FilterController* controller) {
  Store(*this, filter, controller);
  if (_logo) _logo->gameObject().SetActive(false);
  SetText(_text, GradeTexts::GradeName(rarity));
  if (_text) {
    // The rarity's own alpha is not used; 1 is set in its place.
    _text->color =
        engine::Color{rarity.chanceColor.r, rarity.chanceColor.g, rarity.chanceColor.b, 1.0f};
  }
}

void FilterItem::InitCollection(const FilterPtr& filter, const Collection& collection,
                                FilterController* controller) {
  Store(*this, filter, controller);
  if (_logo) {
    // Switched on explicitly, because the other two Init methods can leave the logo hidden.
    _logo->gameObject().SetActive(true);
    _logo->sprite = collection.collectionLogoSprite;
  }
  SetText(_text, collection.collectionName);
}

void FilterItem::InitCategory(const FilterPtr& filter, std::string_view categoryName,
                              FilterController* controller) {
  Store(*this, filter, controller);
  if (_logo) {
    // The picture is set for every category, but the next line shows it only for StatTrack; for
    // "Knife" the logo is hidden.
    _logo->sprite = _statTrack;
    _logo->gameObject().SetActive(categoryName == CATEGORY_STAT_TRACK);
  }
  // The label is translated while the filter keeps the English category name, which is what
  // ChoiceFilter compares.
  SetText(_text, DisplayName(FilterType::Category, categoryName));
}

void FilterItem::Click() {
  if (SoundContoller* sound = SoundContoller::instance.get()) sound->Click();
  // AddFilter toggles by object, so a second press takes out the filter that the first one added.
  if (_controller && _filter) _controller->AddFilter(_filter);
}
