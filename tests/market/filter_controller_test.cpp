// The filter panel and the active filters: the choices offered, toggling a choice, name filters,
// the chosen-filter chips, Reset and Apply against leaving the panel, and FilterStorage's own
// toggling and events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "market_fixture.h"

namespace market_test {
namespace {

using Names = std::vector<std::string>;

// The panel tests drive the real filter panel with taps and method calls, then compare three
// places: its working list of filters, the chips drawn for that list, and the active list in
// FilterStorage. A showing of the panel starts the working list from the active one, and Apply
// carries it back and returns to the marketplace, whose offers then prove the result. Filters are
// compared by identity, so two with equal fields count as different. The last test uses
// FilterStorage without the fixture and therefore resets it itself at both ends.
class FilterPanel : public MarketFixture {
 protected:
  // Goes through Chips, which skips objects being destroyed and keeps child order, so a comparison
  // with the result also checks the on-screen order.
  Names ChoiceNames(const engine::Ref<engine::Object>& content) const {
    Names out;
    for (FilterItem* item : Chips<FilterItem>(content)) out.push_back(item->_text->text);
    return out;
  }
  void TypeName(const std::string& text) { filters->_inputField->SetText(text); }
};

TEST_F(FilterPanel, OffersEveryGradeCollectionAndCategoryButTheRewardAndNightCollections) {
  ShowMarket();
  ShowFilters();
  EXPECT_EQ(ChoiceNames(filters->_rarityContent), (Names{"Common", "Rare", "Covert", "Nameless"}));
  EXPECT_EQ(ChoiceNames(filters->_collectionContent),
            (Names{"First Collection", "Second Collection", "Nameless Collection"}));
  EXPECT_EQ(ChoiceNames(filters->_categoryContent),
            (Names{"Weapon", "Knife", "Charm", "Sticker", "StatTrack"}));
  // 4 grades, 3 collections and 5 categories make 12.
  EXPECT_EQ(filters->_filterItems.size(), 12u);

  // Grades are named in their colour at full alpha; collections show their logo; of the
  // categories only StatTrack shows a picture.
  const FilterItem* common = Choice("Common", FilterType::Rarity);
  // The catalogue gives this grade an alpha of 0.25, so the panel must replace the alpha and keep
  // the other three components.
  EXPECT_EQ(common->_text->color, (engine::Color{0.5f, 0.6f, 0.7f, 1.0f}));
  EXPECT_FALSE(common->_logo->gameObject().activeSelf());
  const FilterItem* second = Choice("Second Collection", FilterType::Collection);
  EXPECT_TRUE(second->_logo->gameObject().activeSelf());
  EXPECT_EQ(second->_logo->sprite.path, "Collections/logo_C2");
  for (const FilterItem* item : Chips<FilterItem>(filters->_categoryContent)) {
    const bool statTrack = item->_text->text == "StatTrack";
    EXPECT_EQ(item->_logo->gameObject().activeSelf(), statTrack) << item->_text->text;
    if (statTrack) {
      EXPECT_EQ(item->_logo->sprite.path, "UI/Icons/stattrack");
    }
  }

  // Hiding the panel takes the choices away.
  panels->OpenMarket();
  Frames(1);
  EXPECT_TRUE(filters->_filterItems.empty());
  EXPECT_TRUE(Chips<FilterItem>(filters->_rarityContent).empty());
}

TEST_F(FilterPanel, PressingAChoiceTwiceAddsThenRemovesItsFilterAndChip) {
  ShowMarket();
  ShowFilters();
  FilterItem* rare = Choice("Rare", FilterType::Rarity);
  ForgetSounds();
  Tap(*rare);
  EXPECT_EQ(filters->_filters, (std::vector<FilterPtr>{rare->_filter}));
  EXPECT_EQ(ChosenChipTexts(), (Names{"Rare"}));
  EXPECT_EQ(Chips<SelectedItem>(filters->_selectedContent)[0]->_chipText->color,
            (engine::Color{0.1f, 0.3f, 0.9f, 1.0f}));
  EXPECT_EQ(Plays(clickClip), 1);
  // The same item pointer is tapped again, so the first tap must not rebuild the choices.
  Tap(*rare);
  EXPECT_TRUE(filters->_filters.empty());
  EXPECT_TRUE(ChosenChipTexts().empty());
  // The working copy is not active before Apply.
  EXPECT_TRUE(FilterStorage::Filters().empty());
}

TEST_F(FilterPanel, AnAppliedChoiceHoldsTheActiveFilterOnTheNextShowing) {
  ShowMarket();
  ShowFilters();
  Tap(*Choice("Second Collection", FilterType::Collection));
  filters->Apply();
  Frames(1);
  EXPECT_EQ(panels->_currentPanel.get(), marketPanel);
  ASSERT_EQ(FilterStorage::Filters().size(), 1u);
  // Catalogue order, not price order: the prices here run 900, 1500, 5, 12.
  EXPECT_EQ(Listed(), (Ids{KNIFE, KNIFE_ST, STICKER, CHARM}));

  ShowFilters();
  EXPECT_EQ(ChosenChipTexts(), (Names{"Second Collection"}));
  FilterItem* second = Choice("Second Collection", FilterType::Collection);
  // The rebuilt choice must take over the active filter object. A new one with equal fields would
  // count as another filter, and the tap below would add it instead of removing the old one.
  EXPECT_EQ(second->_filter, FilterStorage::Filters()[0]);
  Tap(*second);
  EXPECT_TRUE(filters->_filters.empty());
  EXPECT_TRUE(ChosenChipTexts().empty());
}

TEST_F(FilterPanel, TheSameNameTwiceGivesTwoFiltersAndAChipRemovesOnlyItsOwn) {
  ShowMarket();
  ShowFilters();
  TypeName("Storm");
  filters->AddNameFilter();
  EXPECT_EQ(filters->_inputField->text(), "");
  TypeName("Storm");
  filters->AddNameFilter();
  ASSERT_EQ(filters->_filters.size(), 2u);
  EXPECT_NE(filters->_filters[0], filters->_filters[1]);
  EXPECT_EQ(ChosenChipTexts(), (Names{"Storm", "Storm"}));
  // An empty field still gives a filter, with an empty chip.
  filters->AddNameFilter();
  EXPECT_EQ(ChosenChipTexts(), (Names{"Storm", "Storm", ""}));

  // Both chips read "Storm", so the pointer is kept to tell which of the two filters survives.
  const FilterPtr second = filters->_filters[1];
  Tap(*Chips<SelectedItem>(filters->_selectedContent)[0]);
  EXPECT_EQ(filters->_filters.size(), 2u);
  EXPECT_EQ(filters->_filters[0], second);
  EXPECT_EQ(ChosenChipTexts(), (Names{"Storm", ""}));
  // After the first removal the chips are "Storm" and "", so index 1 is now the empty one.
  Tap(*Chips<SelectedItem>(filters->_selectedContent)[1]);
  EXPECT_EQ(filters->_filters, (std::vector<FilterPtr>{second}));
  filters->Apply();
  Frames(1);
  // "Storm" is just a part of the name "Rifle | Storm", and both the plain and the StatTrack
  // record carry it.
  EXPECT_EQ(Listed(), (Ids{RIFLE, RIFLE_ST}));
}

TEST_F(FilterPanel, ResetEmptiesOnlyTheWorkingCopyUntilApply) {
  ShowMarket();
  const FilterPtr knives = MakeFilter("Knife", FilterType::Category);
  FilterStorage::SetFilters({knives});
  // SetFilters raises no event, so the marketplace is shown again to list its offers under the new
  // filter.
  ShowMarket();
  ASSERT_EQ(Listed(), (Ids{KNIFE, KNIFE_ST}));

  // Reset, then back without Apply: the marketplace keeps its filter.
  ShowFilters();
  ForgetSounds();
  filters->Reset();
  EXPECT_EQ(Plays(clickClip), 1);
  EXPECT_TRUE(filters->_filters.empty());
  EXPECT_TRUE(ChosenChipTexts().empty());
  ShowMarket();
  EXPECT_EQ(FilterStorage::Filters(), (std::vector<FilterPtr>{knives}));
  EXPECT_EQ(Listed(), (Ids{KNIFE, KNIFE_ST}));

  // Reset, then Apply: no filter is left.
  ShowFilters();
  // Reset was not applied, so the new showing starts from the active list and the chip is back.
  EXPECT_EQ(ChosenChipTexts(), (Names{"Knife"}));
  filters->Reset();
  filters->Apply();
  Frames(1);
  EXPECT_TRUE(FilterStorage::Filters().empty());
  // The catalogue has 13 weapons and MEDAL is never offered. The free pistol and the NIGHT weapon
  // do count, although the panel offers no choice for NIGHT.
  EXPECT_EQ(Listed().size(), 12u);
  EXPECT_TRUE(MarketChipTexts().empty());
}

TEST(FilterStorage, AddTogglesRemoveIgnoresAbsentFiltersAndSetRaisesNothing) {
  // The storage is static and outlives a test, so filters left by an earlier one would spoil the
  // lists compared below.
  FilterStorage::Reset();
  int raised = 0;
  FilterStorage::onUpdateStorage.Subscribe([&raised] { ++raised; });
  const FilterPtr a = MakeFilter("Rare", FilterType::Rarity);
  const FilterPtr twin = MakeFilter("Rare", FilterType::Rarity);

  FilterStorage::AddFilter(a);
  FilterStorage::AddFilter(twin);  // equal fields, another filter
  EXPECT_EQ(FilterStorage::Filters(), (std::vector<FilterPtr>{a, twin}));
  FilterStorage::AddFilter(a);  // present: removed
  EXPECT_EQ(FilterStorage::Filters(), (std::vector<FilterPtr>{twin}));
  // Three AddFilter calls give three events; the one that removed its filter raises one too.
  EXPECT_EQ(raised, 3);
  FilterStorage::RemoveFilter(a);  // absent: nothing, no event
  EXPECT_EQ(raised, 3);
  // SetFilters neither toggles nor drops duplicates: the second a stays, where AddFilter would
  // have removed the first.
  FilterStorage::SetFilters({a, twin, a});
  EXPECT_EQ(FilterStorage::Filters(), (std::vector<FilterPtr>{a, twin, a}));
  FilterStorage::SetFilters(FilterStorage::Filters());  // its own list: kept as it is
  EXPECT_EQ(FilterStorage::Filters().size(), 3u);
  EXPECT_EQ(raised, 3);
  FilterStorage::Reset();
}

}  // namespace
}  // namespace market_test
