// Shared by the inventory tests, on the shared game fixture: a small catalogue with priced weapons,
// stickers and fragments, an empty storage, the real inventory panel beside the real opening screen
// and win panel and placeholder panels, all wired to the panel controller; countable click and
// coin effects; taps through the UI as a finger makes them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "catalogue_fixture.h"
#include "finger.h"
#include "fits_one_line.h"
#include "game_fixture.h"
#include "inventory/inventory_handler.h"
#include "inventory/inventory_layout.h"
#include "inventory/item.h"
#include "inventory/sell_all_button.h"
#include "inventory/sell_all_item_panel.h"
#include "opening/case_open_controller.h"
#include "opening/opening_layout.h"
#include "opening/win_panel_controller.h"
#include "platform/assets/audio_clip.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/prefs/prefs_store.h"
#include "platform/ui/pooled_list.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "screen/screen_layout.h"
#include "shell/language_contoller.h"
#include "shell/layout_kit.h"
#include "shell/panel_controller.h"
#include "shell/sound_contoller.h"
#include "sound_probe.h"
#include "state/storage.h"
#include "storage_entries.h"
#include "test_engine.h"

namespace inventory_test {

using Inventory::InventoryHandler;
using Inventory::Item;

// Weapon ids the fixture catalogue adds to the shared small catalogue.
inline constexpr int STICKER_5 = 20;   // sticker priced 5
inline constexpr int STICKER_7 = 21;   // sticker priced 7
inline constexpr int STICKER_30 = 22;  // sticker priced 30
inline constexpr int STICKER_10 = 23;  // sticker priced 10
inline constexpr int RIFLE_100 = 30;   // COMMON, priced 100
inline constexpr int SMG_50 = 31;      // RARE, priced 50
inline constexpr int PISTOL_0 = 32;    // COMMON, priced 0
inline constexpr int SPLIT_60 = 33;    // COMMON as a case drop, RARE as a box drop, priced 60
inline constexpr int MEDAL = 34;       // COMMON, priced -1: unsellable
// From the shared catalogue: 4 is a CASE4 knife, 5 a sticker, 6 a charm, 8 a nameless weapon
// priced -1, 798..803 the fragment grades.
inline constexpr int KNIFE_CASE4 = 4;
inline constexpr int STICKER = 5;
inline constexpr int CHARM = 6;
inline constexpr int NAMELESS = 8;

using testing_support::FitsOneLine;

// The small catalogue with the inventory's weapons. Without `withRewardTrack` the battle-pass
// track is empty, so that showing the list grants nothing and the tests see only their own entries.
inline testing_support::CatalogueData InventoryCatalogue(bool withRewardTrack = false) {
  testing_support::CatalogueData d = testing_support::SmallCatalogue();
  if (!withRewardTrack) d.rewards.rewards.clear();
  auto& w = d.weapons.weapons;
  auto add = [&](int id, const char* name, const char* caseGrade, const char* boxGrade, float price,
                 bool sticker = false) {
    Weapon x;
    x.id = id;
    x.weaponName = name;
    x.caseId = "1C";
    x.rarityCaseId = caseGrade;
    x.boxId = boxGrade[0] ? "1B" : "";
    x.rarityBoxId = boxGrade;
    x.price = price;
    x.sprite = engine::PictureRef{"Weapons/w" + std::to_string(id)};
    x.albedo = engine::TextureRef{"Textures/w" + std::to_string(id) + "_albedo"};
    x.collectionId = "C1";
    x.isSticker = sticker;
    w.push_back(x);
  };
  add(STICKER_5, "Sticker | Five", "COMMON", "", 5, true);
  add(STICKER_7, "Sticker | Seven", "COMMON", "", 7, true);
  add(STICKER_30, "Sticker | Thirty", "COMMON", "", 30, true);
  add(STICKER_10, "Sticker | Ten", "COMMON", "", 10, true);
  add(RIFLE_100, "Rifle | Hundred", "COMMON", "", 100);
  add(SMG_50, "Smg | Fifty", "RARE", "", 50);
  add(PISTOL_0, "Pistol | Free", "COMMON", "", 0);
  add(SPLIT_60, "Rifle | Split", "COMMON", "RARE", 60);
  add(MEDAL, "Reward | Medal", "COMMON", "", -1);
  for (Weapon& x : w) {
    if (x.id == 798) x.price = 5;
  }
  return d;
}

class InventoryFixture : public testing_support::GameFixture {
 protected:
  InventoryFixture() : InventoryFixture(InventoryCatalogue()) {}
  explicit InventoryFixture(const testing_support::CatalogueData& data) : GameFixture(data) {
    StartPlayer({.gold = 1000.0f});
    BuildLayout();
    Frames(1);  // first frame: the panel controller publishes itself
  }

  void BuildLayout() {
    engine::BuildScope scope(eng.scene());
    AddCanvas();
    inventoryPanel = LayoutKit::ScreenPanel("InventoryPanel", canvas,
                                            {"Inventory", "Инвентарь", "Інвентар"}, true);
    InventoryLayout::BuildInventoryPanel(inventoryPanel);
    handler = inventoryPanel->GetComponent<InventoryHandler>();
    casePanel = OpeningLayout::BuildCaseOpenPanel(canvas);
    winPanel = OpeningLayout::BuildWinPanel(canvas);
    opener = casePanel->GetComponent<CaseOpenController>();
    marketItemPanel = Placeholder("MarketItemPanel");
    craftingPanel = Placeholder("CraftingPanel");
    inspectPanel = Placeholder("InspectPanel");
    customizationPanel = Placeholder("CustomizationPanel");

    AddPanelController();
    panels->_inventoryPanel = inventoryPanel;
    panels->_openCasePanel = casePanel;
    panels->_winPanel = winPanel;
    panels->_marketItemPanel = marketItemPanel;
    panels->_craftingPanel = craftingPanel;
    panels->_inspectPanel = inspectPanel;
    panels->_customizationPanel = customizationPanel;
    screen::SetPanelHooks(*panels, {.caseController = opener,
                                    .winController = winPanel->GetComponent<WinPanelController>()});

    AddSound(64);
    sound->_click = clickClip;
    sound->_coins = coinsClip;
  }

  // ---- storage
  int Add(ItemType type, const std::string& id) { return testing_support::AddEntry(type, id); }
  int AddWeapon(int weaponId) { return Add(ItemType::Weapon, std::to_string(weaponId)); }
  std::vector<int> AddFragments(const std::string& id, int count) {
    std::vector<int> ids;
    for (int i = 0; i < count; ++i) ids.push_back(Add(ItemType::Fragment, id));
    return ids;
  }
  void ApplyElements(int storageId, const std::vector<int>& elementIds) {
    CustomData& data = Storage::AddCustom(storageId);
    for (int id : elementIds) data.CustomElementData.emplace_back(id, engine::Vec3{0, 0, 0});
    Storage::Save();
  }

  // ---- the list
  // Shows the inventory again through the panel controller, which rebuilds the list, and runs a
  // frame so the tiles are laid out.
  void ShowInventory() {
    panels->OpenInventoryPanel();
    Frames(1);
  }
  // The tiles of the rows in view, in on-screen order (every row while the list is shorter than
  // the pool of tiles).
  std::vector<Item*> Tiles() const {
    std::vector<Item*> out;
    const auto* list = handler->_content->GetComponent<engine::PooledList>();
    for (int p = 0; p < handler->RowCount(); ++p) {
      engine::Object* tile = list ? list->TileAt(p) : nullptr;
      if (Item* item = tile ? tile->GetComponent<Item>() : nullptr) out.push_back(item);
    }
    return out;
  }
  Item* TileOf(int storageId) const { return handler->TileOf(storageId); }
  // The storage ids of the rows in on-screen order.
  std::vector<int> Order() const { return handler->ShownOrder(); }
  // The names of the tile's menu buttons that are shown, in menu order; none while the menu has
  // never been opened (it is built then).
  static std::vector<std::string> MenuShown(const Item* item) {
    std::vector<std::string> out;
    const engine::Object* menu = item->gameObject().Find("Menu");
    if (!menu || !menu->activeSelf()) return out;
    for (engine::Object* button : menu->children()) {
      if (button->activeSelf()) out.push_back(button->name);
    }
    return out;
  }
  std::string CountText() const { return handler->_countOfItems->text; }

  // ---- fingers
  // Taps a button where its picture is (a menu button's slot is taller than its pill).
  void TapButton(const engine::Button& b) {
    Tap(b.targetGraphic ? b.targetGraphic->gameObject() : b.gameObject());
  }
  // Presses a tile near its top edge, which is in view for the first two rows of the list.
  void PressTile(const Item* item) {
    Frames(1);
    const engine::Rect r = eng.ui().CanvasRect(item->gameObject());
    TapAt({r.x + r.width * 0.5f, r.y + r.height - 40.0f});
  }

  engine::Object* inventoryPanel = nullptr;
  InventoryHandler* handler = nullptr;
  engine::Object* casePanel = nullptr;
  engine::Object* winPanel = nullptr;
  CaseOpenController* opener = nullptr;
  engine::Object* marketItemPanel = nullptr;
  engine::Object* craftingPanel = nullptr;
  engine::Object* inspectPanel = nullptr;
  engine::Object* customizationPanel = nullptr;
};

}  // namespace inventory_test
