// Shared by the crafting tests: the small catalogue with a few more weapons of the commonest
// grade, an empty storage, the real crafting panel beside the real win panel and a placeholder
// inventory, all wired to a panel controller; a countable click effect; taps through the UI as a
// finger makes them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battlepass/battle_pass_core.h"
#include "catalogue_fixture.h"
#include "crafting/crafting_item.h"
#include "crafting/crafting_layout.h"
#include "crafting/crafting_system.h"
#include "finger.h"
#include "game_fixture.h"
#include "opening/opening_layout.h"
#include "opening/win_panel_controller.h"
#include "platform/assets/audio_clip.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/prefs/prefs_store.h"
#include "screen/screen_layout.h"
#include "shell/language_contoller.h"
#include "shell/layout_kit.h"
#include "shell/panel_controller.h"
#include "shell/sound_contoller.h"
#include "sound_probe.h"
#include "state/storage.h"
#include "storage_entries.h"
#include "test_engine.h"

namespace crafting_test {

// Weapon ids the fixture adds to the shared small catalogue, all of the grade COMMON.
inline constexpr int PLAIN = 40;      // case drop
inline constexpr int PLAIN_ST = 41;   // case drop, StatTrack
inline constexpr int BOXED = 42;      // box drop only
inline constexpr int QUIET = 43;      // nameless, case grade COMMON
inline constexpr int KNIFE = 44;      // knife
inline constexpr int PREVIEWED = 45;  // has a list picture of its own
// From the shared catalogue: 1 is COMMON from case and box, 2 RARE with a list picture, 3 RARE
// StatTrack, 5 a COMMON sticker, 6 a RARE charm, 7 RARE, 8 nameless RARE, 98 a COMMON skin,
// 99 a RARE skin, 103 a nameless skin of the last grade NAME1, 798 a COMMON fragment record.
inline constexpr int DUST = 1;
inline constexpr int STORM = 2;
inline constexpr int STORM_ST = 3;
inline constexpr int STICKER = 5;
inline constexpr int EMBER = 7;
inline constexpr int ECHO = 8;
inline constexpr int COMMON_SKIN = 98;
inline constexpr int RARE_SKIN = 99;
inline constexpr int LAST_GRADE_SKIN = 103;

inline testing_support::CatalogueData CraftingCatalogue() {
  testing_support::CatalogueData d = testing_support::SmallCatalogue();
  auto add = [&](int id, const char* name, bool inCase, bool inBox) {
    Weapon x;
    x.id = id;
    x.weaponName = name;
    x.caseId = inCase ? "1C" : "";
    x.rarityCaseId = inCase ? "COMMON" : "";
    x.boxId = inBox ? "1B" : "";
    x.rarityBoxId = inBox ? "COMMON" : "";
    x.price = 20.0f;
    x.sprite = engine::PictureRef{"Weapons/w" + std::to_string(id)};
    x.collectionId = "C1";
    d.weapons.weapons.push_back(x);
    return &d.weapons.weapons.back();
  };
  add(PLAIN, "Rifle | Plain", true, false);
  add(PLAIN_ST, "Rifle | Plain", true, false)->isStatTrack = true;
  add(BOXED, "Smg | Boxed", false, true);
  add(QUIET, "Blade | Quiet", true, false)->isNameless = true;
  add(KNIFE, "Knife | Dull", true, false)->isKnife = true;
  add(PREVIEWED, "Pistol | Shown", true, false)->previewSprite =
      engine::PictureRef{"Weapons/w45_preview"};
  return d;
}

class CraftingFixture : public testing_support::GameFixture {
 protected:
  CraftingFixture() : GameFixture(CraftingCatalogue()) {
    StartPlayer();
    BuildLayout();
    Frames(1);  // first frame: the panel controller publishes itself
  }

  void BuildLayout() {
    engine::BuildScope scope(eng.scene());
    AddCanvas();
    inventoryPanel = Placeholder("InventoryPanel", true);
    craftingPanel =
        LayoutKit::ScreenPanel("CraftingPanel", canvas, {"Crafting", "Крафт", "Крафт"}, false);
    CraftingLayout::BuildCraftingPanel(craftingPanel);
    crafting = craftingPanel->GetComponent<CraftingSystem>();
    craftingPanel->SetActive(false);
    winPanel = OpeningLayout::BuildWinPanel(canvas);
    win = winPanel->GetComponent<WinPanelController>();

    AddPanelController();
    panels->_inventoryPanel = inventoryPanel;
    panels->_winPanel = winPanel;
    panels->_craftingPanel = craftingPanel;
    screen::SetPanelHooks(*panels, {.winController = win, .craftingSystem = crafting});

    AddSound(64)->_click = clickClip;
  }

  // ---- storage
  int Add(ItemType type, const std::string& id) { return testing_support::AddEntry(type, id); }
  int AddWeapon(int weaponId) { return Add(ItemType::Weapon, std::to_string(weaponId)); }
  std::vector<int> AddWeapons(int weaponId, int count) {
    std::vector<int> ids;
    for (int i = 0; i < count; ++i) ids.push_back(AddWeapon(weaponId));
    return ids;
  }
  std::vector<StorageItem> Inventory() const {
    return Storage::GetStorage().storageItems.ToVector();
  }
  int CraftCounter(bool daily) const {
    return eng.prefs().getInt(daily ? BattlePassCore::DailyCraftTag() : BattlePassCore::CraftTag(),
                              0);
  }

  // ---- the screen
  // Opens crafting for an entry the way the inventory's craft action does.
  void OpenCrafting(int storageId) {
    panels->OpenCraftingPanel(storageId);
    Frames(1);
  }
  // The listed views in on-screen order.
  std::vector<CraftingItem*> Views() const {
    std::vector<CraftingItem*> out;
    const auto* list = crafting->_content->GetComponent<engine::PooledList>();
    for (int i = 0; list && i < list->count(); ++i) {
      engine::Object* tile = list->TileAt(i);
      if (auto* view = tile ? tile->GetComponent<CraftingItem>() : nullptr) out.push_back(view);
    }
    return out;
  }
  std::vector<int> Listed() const {
    std::vector<int> out;
    for (CraftingItem* view : Views()) out.push_back(view->Entry().storageId);
    return out;
  }
  std::vector<int> Checked() const {
    std::vector<int> out;
    for (CraftingItem* view : Views()) {
      if (view->CheckMark()->activeSelf()) out.push_back(view->Entry().storageId);
    }
    return out;
  }
  CraftingItem* ViewOf(int storageId) const {
    for (CraftingItem* view : Views()) {
      if (view->Entry().storageId == storageId) return view;
    }
    return nullptr;
  }
  // Selects the listed entries, in this order, as taps on their views would.
  void Select(const std::vector<int>& storageIds) {
    for (int id : storageIds) crafting->Click(id, ViewOf(id));
  }
  std::string Counter() const { return crafting->_countOfSelectedItems->text; }
  bool CraftEnabled() const { return crafting->_selectButton->interactable(); }

  // ---- sounds
  int Clicks() const { return testing_support::Plays(*sound, clickClip); }

  engine::Object* inventoryPanel = nullptr;
  engine::Object* craftingPanel = nullptr;
  CraftingSystem* crafting = nullptr;
  engine::Object* winPanel = nullptr;
  WinPanelController* win = nullptr;
};

}  // namespace crafting_test
