// Shared by the market tests: a catalogue made for filtering and ordering, an empty inventory with
// 1000 gold, the real marketplace, filter panel and item page beside the real win panel and a
// placeholder inventory, all wired to a panel controller; countable click and coin effects; taps
// through the UI as a finger makes them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "catalogue/data_base_handler.h"
#include "catalogue_fixture.h"
#include "finger.h"
#include "fits_one_line.h"
#include "game_fixture.h"
#include "market/filter_controller.h"
#include "market/filter_item.h"
#include "market/filter_market_item.h"
#include "market/filter_storage.h"
#include "market/market_item_controller.h"
#include "market/market_layout.h"
#include "market/market_place_controller.h"
#include "market/market_scroll_item.h"
#include "market/market_storage.h"
#include "market/selected_item.h"
#include "opening/opening_layout.h"
#include "opening/win_panel_controller.h"
#include "platform/assets/audio_clip.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/prefs/prefs_store.h"
#include "platform/ui/text.h"
#include "screen/screen_layout.h"
#include "shell/language_contoller.h"
#include "shell/layout_kit.h"
#include "shell/panel_controller.h"
#include "shell/sound_contoller.h"
#include "sound_probe.h"
#include "state/storage.h"
#include "storage_entries.h"
#include "test_engine.h"

namespace market_test {

using Ids = std::vector<int>;

// The catalogue, in catalogue order. Grades: COMMON "Common", RARE "Rare", CASE4 "Covert",
// NAME1 "Nameless"; collections C1 "First Collection", C2 "Second Collection", REW, NIGHT, NAM.
inline constexpr int PISTOL = 1;      // COMMON, 40, C1
inline constexpr int RIFLE = 2;       // RARE, 300, C1, with a list picture
inline constexpr int RIFLE_ST = 3;    // StatTrack RARE, 480, C1
inline constexpr int KNIFE = 4;       // knife CASE4, 900, C2
inline constexpr int KNIFE_ST = 5;    // StatTrack knife CASE4, 1500, C2
inline constexpr int STICKER = 6;     // sticker, COMMON as a box drop, 5, C2
inline constexpr int CHARM = 7;       // charm, RARE as a box drop, 12, C2
inline constexpr int NAMELESS = 8;    // nameless, both grade ids match no grade, 250, C1
inline constexpr int MEDAL = 9;       // COMMON, -1, REW: never offered
inline constexpr int NIGHT_SMG = 10;  // RARE, 75, NIGHT
inline constexpr int FRAGMENT = 11;   // fragment record, RARE, 20, C1
inline constexpr int SPLIT = 12;      // COMMON as a case drop, RARE as a box drop, 60, C1
inline constexpr int FREE = 13;       // COMMON, 0, C1

using testing_support::FitsOneLine;

inline testing_support::CatalogueData MarketCatalogue() {
  testing_support::CatalogueData d = testing_support::SmallCatalogue();
  auto pic = [](std::string path) { return engine::PictureRef{std::move(path)}; };
  d.rarities.rarities[0].chanceColor = {0.5f, 0.6f, 0.7f, 0.25f};
  d.rarities.rarities[1].chanceColor = {0.1f, 0.3f, 0.9f, 0.5f};
  d.collections.collections = {
      {"C1", "First Collection", pic("Collections/logo_C1"), pic("Collections/bg_C1")},
      {"C2", "Second Collection", pic("Collections/logo_C2"), pic("Collections/bg_C2")},
      {"REW", "Rewards", pic("Collections/logo_REW"), pic("Collections/bg_REW")},
      {"NIGHT", "Night", pic("Collections/logo_NIGHT"), pic("Collections/bg_NIGHT")},
      {"NAM", "Nameless Collection", pic("Collections/logo_NAM"), pic("Collections/bg_NAM")},
  };
  std::vector<Weapon>& w = d.weapons.weapons;
  w.clear();
  auto add = [&](int id, const char* name, const char* caseGrade, const char* boxGrade, float price,
                 const char* collection) -> Weapon& {
    Weapon x;
    x.id = id;
    x.weaponName = name;
    x.caseId = caseGrade[0] ? "1C" : "";
    x.rarityCaseId = caseGrade;
    x.boxId = boxGrade[0] ? "1B" : "";
    x.rarityBoxId = boxGrade;
    x.price = price;
    x.sprite = pic("Weapons/w" + std::to_string(id));
    x.collectionId = collection;
    w.push_back(x);
    return w.back();
  };
  add(PISTOL, "Pistol | Dust", "COMMON", "COMMON", 40, "C1");
  add(RIFLE, "Rifle | Storm", "RARE", "", 300, "C1").previewSprite = pic("Weapons/w2_preview");
  add(RIFLE_ST, "Rifle | Storm", "RARE", "", 480, "C1").isStatTrack = true;
  add(KNIFE, "Knife | Fang", "CASE4", "", 900, "C2").isKnife = true;
  Weapon& knifeSt = add(KNIFE_ST, "Knife | Fang", "CASE4", "", 1500, "C2");
  knifeSt.isKnife = true;
  knifeSt.isStatTrack = true;
  add(STICKER, "Sticker | Star", "", "COMMON", 5, "C2").isSticker = true;
  add(CHARM, "Charm | Bell", "", "RARE", 12, "C2").isCharm = true;
  add(NAMELESS, "Blade | Echo", "GHOST", "GHOST", 250, "C1").isNameless = true;
  add(MEDAL, "Medal | Reward", "COMMON", "", -1, "REW");
  add(NIGHT_SMG, "Smg | Night", "RARE", "", 75, "NIGHT");
  add(FRAGMENT, "Fragment | Rare", "RARE", "", 20, "C1").isFragment = true;
  add(SPLIT, "Split | Rifle", "COMMON", "RARE", 60, "C1");
  add(FREE, "Pistol | Free", "COMMON", "", 0, "C1");
  return d;
}

class MarketFixture : public testing_support::GameFixture {
 protected:
  MarketFixture() : GameFixture(MarketCatalogue()) {
    StartPlayer({.gold = 1000.0f});
    testing_support::WriteFile(catalogue().dir(), "Layout/Avatars.json",
                               R"({"_sprites": ["Avatars/a0", "Avatars/a1"]})");
    BuildLayout();
    Frames(1);  // first frame: the panel controller publishes itself
  }

  void BuildLayout() {
    engine::BuildScope scope(eng.scene());
    AddCanvas();
    inventoryPanel = Placeholder("InventoryPanel", true);
    marketPanel = LayoutKit::ScreenPanel("MarketPanel", canvas, {"Market", "", ""}, false);
    MarketLayout::BuildMarketPanel(marketPanel);
    market = marketPanel->GetComponent<MarketPlaceController>();
    filterPanel = LayoutKit::ScreenPanel("FilterPanel", canvas, {"Filters", "", ""}, false);
    MarketLayout::BuildFilterPanel(filterPanel);
    filters = filterPanel->GetComponent<FilterController>();
    itemPanel = LayoutKit::ScreenPanel("MarketItemPanel", canvas, {"Item", "", ""}, false);
    auto* avatars = canvas->AddComponent<AvatarController>();
    avatars->_sprites = AvatarController::LoadPictures();
    MarketLayout::BuildMarketItemPanel(itemPanel, avatars);
    page = itemPanel->GetComponent<MarketItemController>();
    winPanel = OpeningLayout::BuildWinPanel(canvas);
    for (engine::Object* hidden : {marketPanel, filterPanel, itemPanel, winPanel}) {
      hidden->SetActive(false);
    }

    AddPanelController();
    panels->_inventoryPanel = inventoryPanel;
    panels->_marketPanel = marketPanel;
    panels->_filterPanel = filterPanel;
    panels->_marketItemPanel = itemPanel;
    panels->_winPanel = winPanel;
    screen::SetPanelHooks(*panels, {.winController = winPanel->GetComponent<WinPanelController>()});

    AddSound(16);
    sound->_click = clickClip;
    sound->_coins = coinsClip;
  }

  static const Weapon& WeaponOf(int id) {
    for (const Weapon& w : DataBaseHandler::WeaponDatabase().weapons) {
      if (w.id == id) return w;
    }
    throw std::logic_error("no weapon " + std::to_string(id));
  }
  static int AddWeapon(int weaponId) {
    return testing_support::AddEntry(ItemType::Weapon, std::to_string(weaponId));
  }
  using GameFixture::CountEntries;
  static int CountEntries(ItemType type, int weaponId) {
    return testing_support::CountEntries(type, std::to_string(weaponId));
  }
  int Counter(const std::string& key) { return eng.prefs().getInt(key, 0); }

  // ---- the marketplace
  void ShowMarket() {
    panels->OpenMarket();
    Frames(1);
  }
  // The weapon ids of the shown offers, in on-screen order.
  std::vector<int> Listed() const {
    std::vector<int> out;
    for (const Weapon* weapon : market->_shown) out.push_back(weapon->id);
    return out;
  }
  MarketScrollItem* OfferOf(int weaponId) const { return market->OfferOf(weaponId); }
  // Live chips under a parent, in order.
  template <class Chip>
  static std::vector<Chip*> Chips(const engine::Ref<engine::Object>& parent) {
    std::vector<Chip*> out;
    for (engine::Object* child : parent->children()) {
      if (child->destroying()) continue;
      if (auto* chip = child->GetComponent<Chip>()) out.push_back(chip);
    }
    return out;
  }
  // The texts of the marketplace's chips and of the filter panel's chips, in order.
  std::vector<std::string> MarketChipTexts() const {
    std::vector<std::string> out;
    for (FilterMarketItem* chip : Chips<FilterMarketItem>(market->_filterContent)) {
      out.push_back(chip->_text->text);
    }
    return out;
  }
  std::vector<std::string> ChosenChipTexts() const {
    std::vector<std::string> out;
    for (SelectedItem* chip : Chips<SelectedItem>(filters->_selectedContent)) {
      out.push_back(chip->_chipText->text);
    }
    return out;
  }
  static float ArrowZ(const engine::Ref<engine::Object>& arrow) {
    return engine::EulerFromQuat(arrow->transform().localRotation()).z;
  }

  // ---- the filter panel
  void ShowFilters() {
    panels->OpenFilter();
    Frames(1);
  }
  // The choice standing for a filter of this name and type; null when there is none.
  FilterItem* Choice(const std::string& name, FilterType type) const {
    for (const auto& item : filters->_filterItems) {
      if (item && item->_filter->name == name && item->_filter->type == type) return item.get();
    }
    return nullptr;
  }

  // ---- the item page
  // Opens the page of a weapon as an offer of the list does.
  void ShowPage(int weaponId) {
    MarketStorage::currentClickedWeapon = WeaponOf(weaponId);
    panels->OpenMarketItemFromMarket();
    Frames(1);
  }

  engine::Object* inventoryPanel = nullptr;
  engine::Object* marketPanel = nullptr;
  engine::Object* filterPanel = nullptr;
  engine::Object* itemPanel = nullptr;
  engine::Object* winPanel = nullptr;
  MarketPlaceController* market = nullptr;
  FilterController* filters = nullptr;
  MarketItemController* page = nullptr;
};

}  // namespace market_test
