// The marketplace list: the offers made once and reused, the four kinds of filter and how they
// combine, the two orders with their directions across filter changes, the chips of the active
// filters, and what an offer shows and opens.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "market_fixture.h"

namespace market_test {
namespace {

class Marketplace : public MarketFixture {};

TEST_F(Marketplace, FirstShowingOffersEveryPricedWeaponInCatalogueOrderAndKeepsTheOffers) {
  ShowMarket();
  EXPECT_EQ(Listed(), (Ids{PISTOL, RIFLE, RIFLE_ST, KNIFE, KNIFE_ST, STICKER, CHARM, NAMELESS,
                           NIGHT_SMG, FRAGMENT, SPLIT, FREE}));
  // A quantity for every catalogue weapon; the unpriced one is not offered.
  EXPECT_EQ(market->_scrolls.size(), DataBaseHandler::WeaponDatabase().weapons.size());
  EXPECT_FALSE(OfferOf(MEDAL));
  EXPECT_FALSE(market->_rarityArrow->activeSelf());
  EXPECT_FALSE(market->_priceArrow->activeSelf());

  std::map<int, int> counts;
  for (const auto& [id, offered] : market->_scrolls) {
    EXPECT_GE(offered, OFFER_COUNT_MIN);
    EXPECT_LE(offered, OFFER_COUNT_MAX);
    counts[id] = offered;
  }
  for (int id : Listed()) {
    const MarketScrollItem* offer = OfferOf(id);
    ASSERT_TRUE(offer) << id;
    EXPECT_EQ(offer->count, counts[id]) << id;
    EXPECT_EQ(offer->_countText->text, std::to_string(offer->count) + " pcs");
  }
  // Showing the panel again reuses the same offers with the same quantities.
  const int children = market->_handler->childCount();
  panels->OpenInventoryPanel();
  ShowMarket();
  EXPECT_EQ(market->_handler->childCount(), children);
  for (int id : Listed()) EXPECT_EQ(OfferOf(id)->count, counts[id]) << id;
}

TEST_F(Marketplace, FiltersOfOneKindAddUpAndTheKindsNarrowEachOther) {
  struct Case {
    std::string what;
    std::vector<std::pair<std::string, FilterType>> filters;
    Ids listed;
  };
  const std::vector<Case> cases = {
      // Knives, then StatTrack items: the StatTrack knife is in both and shows at the later place.
      {"knife and stattrack",
       {{"Knife", FilterType::Category}, {"StatTrack", FilterType::Category}},
       {KNIFE, RIFLE_ST, KNIFE_ST}},
      {"plain weapons of one collection",
       {{"Weapon", FilterType::Category}, {"First Collection", FilterType::Collection}},
       {PISTOL, RIFLE, RIFLE_ST, NAMELESS, FRAGMENT, SPLIT, FREE}},
      {"collection and rarity",
       {{"Covert", FilterType::Rarity}, {"Second Collection", FilterType::Collection}},
       {KNIFE, KNIFE_ST}},
      // A grade matches by either grade id; nameless weapons only the nameless grade.
      {"rare",
       {{"Rare", FilterType::Rarity}},
       {RIFLE, RIFLE_ST, CHARM, NIGHT_SMG, FRAGMENT, SPLIT}},
      {"nameless", {{"Nameless", FilterType::Rarity}}, {NAMELESS}},
      {"two grades",
       {{"Common", FilterType::Rarity}, {"Rare", FilterType::Rarity}},
       {PISTOL, STICKER, FREE, RIFLE, RIFLE_ST, CHARM, NIGHT_SMG, FRAGMENT, SPLIT}},
      {"name in any letter case", {{"rIfLe", FilterType::Name}}, {RIFLE, RIFLE_ST, SPLIT}},
      {"two names",
       {{"rifle", FilterType::Name}, {"STORM", FilterType::Name}},
       {SPLIT, RIFLE, RIFLE_ST}},
      {"empty name",
       {{"", FilterType::Name}},
       {PISTOL, RIFLE, RIFLE_ST, KNIFE, KNIFE_ST, STICKER, CHARM, NAMELESS, NIGHT_SMG, FRAGMENT,
        SPLIT, FREE}},
      // Display names match exactly; an unknown category passes nothing.
      {"collection name in other case", {{"first collection", FilterType::Collection}}, {}},
      {"unknown category", {{"Gun", FilterType::Category}}, {}},
      {"knife that is rare", {{"Knife", FilterType::Category}, {"Rare", FilterType::Rarity}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<FilterPtr> active;
    for (const auto& [name, type] : c.filters) active.push_back(MakeFilter(name, type));
    FilterStorage::SetFilters(active);
    ShowMarket();
    EXPECT_EQ(Listed(), c.listed);
    panels->OpenInventoryPanel();
  }
}

// A player filters by the names the list shows them: in Russian or Ukrainian a fragment is listed
// under its translated kind and grade, and the catalogue's own name still matches too.
TEST_F(Marketplace, ANameFilterMatchesTheNameShownInThePlayersLanguage) {
  struct Case {
    SystemLanguage language;
    std::string name;
    Ids listed;
  };
  const std::vector<Case> cases = {
      {SystemLanguage::Russian, "ФРАГМЕНТ", {FRAGMENT}},
      {SystemLanguage::Ukrainian, "фрагмент", {FRAGMENT}},
      {SystemLanguage::Russian, "fragment", {FRAGMENT}},
      {SystemLanguage::English, "фрагмент", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LanguageContoller::ChangeLanguage(c.language);
    FilterStorage::SetFilters({MakeFilter(c.name, FilterType::Name)});
    ShowMarket();
    EXPECT_EQ(Listed(), c.listed);
    panels->OpenInventoryPanel();
  }
  LanguageContoller::ChangeLanguage(SystemLanguage::English);
}

TEST_F(Marketplace, PriceSortAlternatesAndKeepsItsDirectionWhenFiltersChange) {
  ShowMarket();
  const Ids descending = {KNIFE_ST, KNIFE,  RIFLE_ST, RIFLE, NAMELESS, NIGHT_SMG,
                          SPLIT,    PISTOL, FRAGMENT, CHARM, STICKER,  FREE};
  market->SortByPrice();
  EXPECT_EQ(Listed(), descending);
  EXPECT_TRUE(market->_priceArrow->activeSelf());
  EXPECT_NEAR(ArrowZ(market->_priceArrow), 0.0f, 1e-3f);
  market->SortByPrice();
  EXPECT_EQ(Listed(), Ids(descending.rbegin(), descending.rend()));
  EXPECT_NEAR(std::abs(ArrowZ(market->_priceArrow)), 180.0f, 1e-3f);

  // New filters applied on the filter panel: the cheapest first still.
  const FilterPtr knives = MakeFilter("Knife", FilterType::Category);
  const FilterPtr statTrack = MakeFilter("StatTrack", FilterType::Category);
  FilterStorage::SetFilters({knives, statTrack});
  panels->OpenFilter();
  ShowMarket();
  EXPECT_EQ(Listed(), (Ids{RIFLE_ST, KNIFE, KNIFE_ST}));
  EXPECT_EQ(MarketChipTexts(), (std::vector<std::string>{"Knife", "StatTrack"}));

  // Pressing a chip removes only its filter and keeps the cheapest first.
  Tap(*Chips<FilterMarketItem>(market->_filterContent)[1]);
  EXPECT_EQ(FilterStorage::Filters(), (std::vector<FilterPtr>{knives}));
  EXPECT_EQ(Listed(), (Ids{KNIFE, KNIFE_ST}));
  EXPECT_EQ(MarketChipTexts(), (std::vector<std::string>{"Knife"}));
  EXPECT_NEAR(std::abs(ArrowZ(market->_priceArrow)), 180.0f, 1e-3f);
  // The next press of the sort turns the order round.
  market->SortByPrice();
  EXPECT_EQ(Listed(), (Ids{KNIFE_ST, KNIFE}));
}

TEST_F(Marketplace, RaritySortListsOnlyWeaponsWhoseGradeIdsNameAGrade) {
  ShowMarket();
  // The rarest grade first; the split weapon, listed under both its grades, stands at the later
  // place; the nameless weapon, whose ids name no grade, is gone.
  market->SortByRarity();
  EXPECT_EQ(Listed(), (Ids{KNIFE_ST, KNIFE, FRAGMENT, NIGHT_SMG, CHARM, RIFLE_ST, RIFLE, FREE,
                           SPLIT, STICKER, PISTOL}));
  EXPECT_TRUE(market->_rarityArrow->activeSelf());
  EXPECT_NEAR(ArrowZ(market->_rarityArrow), 0.0f, 1e-3f);
  market->SortByRarity();
  EXPECT_EQ(Listed(), (Ids{PISTOL, STICKER, FREE, RIFLE, RIFLE_ST, CHARM, NIGHT_SMG, FRAGMENT,
                           SPLIT, KNIFE, KNIFE_ST}));
  EXPECT_NEAR(std::abs(ArrowZ(market->_rarityArrow)), 180.0f, 1e-3f);
  EXPECT_TRUE(market->_isRarity);

  // Choosing the price sort hides the rarity arrow and brings the nameless weapon back.
  market->SortByPrice();
  EXPECT_FALSE(market->_rarityArrow->activeSelf());
  EXPECT_FALSE(market->_isRarity);
  const Ids listed = Listed();
  EXPECT_NE(std::find(listed.begin(), listed.end(), NAMELESS), listed.end());

  // The order stays when the panel is shown again with the same filters.
  panels->OpenInventoryPanel();
  ShowMarket();
  EXPECT_EQ(Listed(), listed);
}

TEST_F(Marketplace, ChipsStandForTheActiveFiltersAndOnlyRarityChipsTakeTheGradeColour) {
  ShowMarket();
  const engine::Color templateColour = LayoutKit::TEXT;
  FilterStorage::SetFilters({MakeFilter("Rare", FilterType::Rarity),
                             MakeFilter("First Collection", FilterType::Collection),
                             MakeFilter("Knife", FilterType::Category),
                             MakeFilter("Rare", FilterType::Name)});
  panels->OpenInventoryPanel();
  ShowMarket();
  const std::vector<FilterMarketItem*> chips = Chips<FilterMarketItem>(market->_filterContent);
  ASSERT_EQ(chips.size(), 4u);
  EXPECT_EQ(chips[0]->_text->color, (engine::Color{0.1f, 0.3f, 0.9f, 1.0f}));
  for (std::size_t i = 1; i < 4; ++i) EXPECT_EQ(chips[i]->_text->color, templateColour) << i;
  EXPECT_EQ(MarketChipTexts(),
            (std::vector<std::string>{"Rare", "First Collection", "Knife", "Rare"}));

  // Hiding the panel takes the chips away; the next showing makes one fresh set.
  panels->OpenInventoryPanel();
  Frames(1);
  EXPECT_TRUE(Chips<FilterMarketItem>(market->_filterContent).empty());
  ShowMarket();
  EXPECT_EQ(Chips<FilterMarketItem>(market->_filterContent).size(), 4u);
}

TEST_F(Marketplace, AListMadeShorterWhileScrolledDownIsBroughtBackIntoView) {
  ShowMarket();
  engine::RectTransform& content = *market->_handler->rectTransform();
  content.anchoredPosition.y = 500.0f;  // within the four rows of offers
  Frames(2);
  EXPECT_FLOAT_EQ(content.anchoredPosition.y, 500.0f);
  FilterStorage::SetFilters({MakeFilter("Knife", FilterType::Category)});
  panels->OpenInventoryPanel();
  ShowMarket();
  Frames(1);
  EXPECT_FLOAT_EQ(content.anchoredPosition.y, 0.0f);
}

TEST_F(Marketplace, AnOfferShowsItsWeaponAndOpensItsPage) {
  ShowMarket();
  const MarketScrollItem* rifle = OfferOf(RIFLE);
  EXPECT_EQ(rifle->_previewImage->sprite.path, "Weapons/w2_preview");
  EXPECT_EQ(OfferOf(PISTOL)->_previewImage->sprite.path, "Weapons/w1");
  EXPECT_EQ(rifle->_nameText->text, "Rifle | Storm");
  EXPECT_EQ(OfferOf(KNIFE_ST)->_priceText->text, "1500");
  EXPECT_TRUE(rifle->_rarityImage->gameObject().activeSelf());
  EXPECT_EQ(rifle->_rarityImage->sprite.path, "Rarity/grad_RARE");
  // A nameless weapon is shown with the nameless grade.
  EXPECT_EQ(OfferOf(NAMELESS)->_rarityImage->sprite.path, "Rarity/grad_NAME1");
  // Only StatTrack offers show a StatTrack mark.
  for (int id : Listed()) {
    const MarketScrollItem* offer = OfferOf(id);
    ASSERT_TRUE(offer) << id;
    const bool statTrack = id == RIFLE_ST || id == KNIFE_ST;
    const bool shown = offer->_statTrack && offer->_statTrack->gameObject().activeInHierarchy();
    EXPECT_EQ(shown, statTrack) << id;
  }

  ForgetSounds();
  Tap(*rifle);
  ASSERT_TRUE(MarketStorage::currentClickedWeapon);
  EXPECT_EQ(MarketStorage::currentClickedWeapon->id, WeaponOf(RIFLE).id);
  EXPECT_EQ(panels->_currentPanel.get(), itemPanel);
  EXPECT_FALSE(marketPanel->activeSelf());
  EXPECT_EQ(page->_name->text, "Rifle | Storm");
  EXPECT_EQ(Plays(clickClip), 1);
}

}  // namespace
}  // namespace market_test
