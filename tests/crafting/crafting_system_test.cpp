// The crafting screen: which entries it lists beside the chosen one and how they look, the
// selection of ten by taps with its counter and craft button, the craft itself (ten spent, one of
// the next grade gained, both counters, the win panel), the crafts that have no result and spend
// nothing, leaving the screen, and the spread of results over the candidates.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "battlepass/battle_pass_core.h"
#include "catalogue/data_base_handler.h"
#include "catalogue/lookups.h"
#include "crafting_fixture.h"
#include "shell/toast.h"

namespace crafting_test {
namespace {

using Ids = std::vector<int>;

// The weapon of the newest entry, which a craft adds.
const Weapon* NewestWeapon() {
  const StorageItem& entry = Storage::GetStorage().storageItems.back();
  if (entry.itemType != ItemType::Weapon) return nullptr;
  return Catalogue::FindWeaponByIdText(DataBaseHandler::WeaponDatabase().weapons, entry.itemId);
}

std::string GradeOf(const Weapon& weapon) {
  const Rarity* r =
      Catalogue::FindRarityOfWeapon(DataBaseHandler::RarityDatabase().rarities, weapon);
  return r ? r->chanceId : "";
}

// ---- Listing
// --------------------------------------------------------------------------------------

class CraftingList : public CraftingFixture {};

TEST_F(CraftingList, ChosenEntryFirstThenEveryOtherEntryOfItsGradeAndFlagInInventoryOrder) {
  const int dust = AddWeapon(DUST);  // COMMON as a case and as a box drop
  const int boxed = AddWeapon(BOXED);
  AddWeapon(PLAIN_ST);  // StatTrack: kept apart
  const int chosen = AddWeapon(PLAIN);
  AddWeapon(KNIFE);
  AddWeapon(STICKER);
  AddWeapon(STORM);                    // RARE
  const int quiet = AddWeapon(QUIET);  // nameless, listed by its case grade
  Add(ItemType::Case, "1C");
  Add(ItemType::Gift, "");
  const int fragment = Add(ItemType::Fragment, "798");  // a COMMON fragment record resolves too
  const int skin = AddWeapon(COMMON_SKIN);
  AddWeapon(9999);  // no such weapon
  const int again = AddWeapon(PLAIN);

  OpenCrafting(chosen);
  EXPECT_EQ(Listed(), (Ids{chosen, dust, boxed, quiet, fragment, skin, again}));
  EXPECT_EQ(Checked(), Ids{chosen});
  EXPECT_EQ(crafting->_storageIds, Ids{chosen});
  EXPECT_EQ(Counter(), "1/10");
  EXPECT_FALSE(CraftEnabled());
}

TEST_F(CraftingList, StatTrackEntryListsOnlyStatTrackEntriesOfItsGrade) {
  AddWeapon(PLAIN);
  const int chosen = AddWeapon(PLAIN_ST);
  AddWeapon(STORM_ST);  // StatTrack, but RARE
  const int other = AddWeapon(PLAIN_ST);
  OpenCrafting(chosen);
  EXPECT_EQ(Listed(), (Ids{chosen, other}));
}

TEST_F(CraftingList, ViewsShowTheirWeapon) {
  struct Case {
    int weaponId;
    std::string name;
    std::string picture;
    std::string gradient;
    bool statTrack;
  };
  const std::vector<Case> cases = {
      {PLAIN, "Rifle | Plain", "Weapons/w40", "Rarity/grad_COMMON", false},
      {PLAIN_ST, "Rifle | Plain", "Weapons/w41", "Rarity/grad_COMMON", true},
      {PREVIEWED, "Pistol | Shown", "Weapons/w45_preview", "Rarity/grad_COMMON", false},
      // Its own grade, not the nameless display grade.
      {QUIET, "Blade | Quiet", "Weapons/w43", "Rarity/grad_COMMON", false},
      {STORM, "Rifle | Storm", "Weapons/w2_preview", "Rarity/grad_RARE", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + " " + std::to_string(c.weaponId));
    const int id = AddWeapon(c.weaponId);
    OpenCrafting(id);
    CraftingItem* view = ViewOf(id);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->_nameText->text, c.name);
    EXPECT_EQ(view->_spriteImage->sprite.path, c.picture);
    EXPECT_TRUE(view->_gradImage->gameObject().activeSelf());
    EXPECT_EQ(view->_gradImage->sprite.path, c.gradient);
    EXPECT_EQ(view->_statTrack->activeSelf(), c.statTrack);
    EXPECT_TRUE(view->CheckMark()->activeSelf());
    Storage::RemoveItem(id);
  }
}

TEST_F(CraftingList, AnEntryThatIsGoneListsNothing) {
  AddWeapon(PLAIN);
  Add(ItemType::Gift, "");
  OpenCrafting(77);
  EXPECT_TRUE(Views().empty());
  EXPECT_EQ(Counter(), "0/10");
  EXPECT_FALSE(CraftEnabled());
}

// ---- Selection
// ------------------------------------------------------------------------------------

class CraftingSelection : public CraftingFixture {
 protected:
  CraftingSelection() {
    ids = AddWeapons(PLAIN, 12);
    OpenCrafting(ids[0]);
  }
  Ids ids;
};

TEST_F(CraftingSelection, TapsToggleTheCheckMarkWithTheClickEffect) {
  ForgetSounds();
  Tap(ViewOf(ids[1])->gameObject());
  EXPECT_EQ(Checked(), (Ids{ids[0], ids[1]}));
  EXPECT_EQ(Counter(), "2/10");
  EXPECT_EQ(Clicks(), 1);

  // The chosen entry may be let go too; the selection keeps its order.
  Tap(ViewOf(ids[0])->gameObject());
  EXPECT_EQ(crafting->_storageIds, Ids{ids[1]});
  EXPECT_FALSE(ViewOf(ids[0])->CheckMark()->activeSelf());
  EXPECT_EQ(Counter(), "1/10");
  EXPECT_EQ(Clicks(), 2);
}

TEST_F(CraftingSelection, TenAtMostAndTheButtonOnlyWithTen) {
  Select({ids[1], ids[2], ids[3], ids[4], ids[5], ids[6], ids[7], ids[8]});
  EXPECT_EQ(Counter(), "9/10");
  EXPECT_FALSE(CraftEnabled());
  Select({ids[9]});
  EXPECT_EQ(Counter(), "10/10");
  EXPECT_TRUE(CraftEnabled());

  Select({ids[10]});  // an eleventh is ignored
  EXPECT_EQ(static_cast<int>(crafting->_storageIds.size()), 10);
  EXPECT_FALSE(ViewOf(ids[10])->CheckMark()->activeSelf());

  Select({ids[4]});  // one let go
  EXPECT_EQ(Counter(), "9/10");
  EXPECT_FALSE(CraftEnabled());
  EXPECT_FALSE(ViewOf(ids[4])->CheckMark()->activeSelf());

  // A tap on the button that cannot be pressed spends nothing.
  Tap(crafting->_selectButton->gameObject());
  EXPECT_EQ(Inventory().size(), ids.size());
  EXPECT_EQ(panels->_currentPanel.get(), craftingPanel);
}

TEST_F(CraftingList, AutoSelectFillsUpToTenWithTheEntriesWorthLeast) {
  const int base = AddWeapon(COMMON_SKIN);      // worth 490
  const Ids dear = AddWeapons(COMMON_SKIN, 4);  // 490 each
  const Ids cheap = AddWeapons(PLAIN, 6);       // 20 each
  const int stickered = AddWeapon(PLAIN);       // 20 and a sticker worth 60
  Storage::AddCustom(stickered).CustomElementData.emplace_back(STICKER, engine::Vec3{0, 0, 0});
  EXPECT_FLOAT_EQ(CraftingSystem::EntryValue(Inventory().back()), 80.0f);
  OpenCrafting(base);
  Select({dear[2]});  // chosen by hand: stays chosen
  ASSERT_TRUE(crafting->_autoSelectButton->interactable());

  ForgetSounds();
  Tap(crafting->_autoSelectButton->gameObject());
  EXPECT_EQ(Clicks(), 1);
  const Ids expected{base,     dear[2],  cheap[0], cheap[1],  cheap[2],
                     cheap[3], cheap[4], cheap[5], stickered, dear[0]};
  EXPECT_EQ(crafting->_storageIds, expected);
  Ids checked = Checked();
  Ids sorted = expected;
  std::sort(checked.begin(), checked.end());
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(checked, sorted) << "the views in view show the selection";
  EXPECT_EQ(Counter(), "10/10");
  EXPECT_TRUE(CraftEnabled());
  EXPECT_FALSE(crafting->_autoSelectButton->interactable()) << "nothing left to add";
}

TEST_F(CraftingList, AutoSelectWithFewerThanTenListedTakesThemAllAndCannotCraft) {
  const Ids four = AddWeapons(PLAIN, 4);
  AddWeapon(PLAIN_ST);  // another flag: never listed, never selected
  OpenCrafting(four[0]);
  crafting->AutoSelect();
  EXPECT_EQ(crafting->_storageIds, four);
  EXPECT_EQ(Counter(), "4/10");
  EXPECT_FALSE(CraftEnabled());
  EXPECT_FALSE(crafting->_autoSelectButton->interactable());
  // Letting one go makes room again.
  Select({four[1]});
  EXPECT_TRUE(crafting->_autoSelectButton->interactable());
}

// ---- Crafting
// -------------------------------------------------------------------------------------

class CraftingCraft : public CraftingFixture {
 protected:
  // Lists the entry `chosen`, selects the others (with it, ten), and taps the craft button.
  void CraftTen(int chosen, const Ids& others) {
    OpenCrafting(chosen);
    Select(others);
    ASSERT_TRUE(CraftEnabled());
    Tap(crafting->_selectButton->gameObject());
  }
};

TEST_F(CraftingCraft, TenEntriesBecomeOneWeaponOfTheNextGrade) {
  const int keep = Add(ItemType::Case, "1C");
  Ids ten = AddWeapons(PLAIN, 6);
  ten.push_back(AddWeapon(BOXED));  // a box weapon with case weapons
  ten.push_back(AddWeapon(DUST));
  ten.push_back(AddWeapon(QUIET));
  ten.push_back(AddWeapon(COMMON_SKIN));
  const int spare = AddWeapon(PLAIN);
  const int daily = CraftCounter(true);
  const int season = CraftCounter(false);
  {
    engine::BuildScope scope(eng.scene());
    shell::BuildToast(canvas);
  }

  CraftTen(ten[0], Ids(ten.begin() + 1, ten.end()));

  const std::vector<StorageItem> left = Inventory();
  ASSERT_EQ(left.size(), 3u);
  EXPECT_EQ(left[0].storageId, keep);
  EXPECT_EQ(left[1].storageId, spare);
  EXPECT_EQ(left[2].itemType, ItemType::Weapon);
  const Weapon* result = NewestWeapon();
  ASSERT_TRUE(result);
  EXPECT_EQ(GradeOf(*result), "RARE");
  EXPECT_FALSE(result->isStatTrack);
  EXPECT_FALSE(result->isCharm || result->isKnife || result->isSticker || result->isFragment);
  EXPECT_EQ(CraftCounter(true), daily + 1);
  EXPECT_EQ(CraftCounter(false), season + 1);
  ASSERT_TRUE(Toast::instance);
  EXPECT_EQ(Toast::instance->Message(), "Crafted from 10 items: " + result->weaponName);

  // The win panel presents it and the screen behind is empty again.
  EXPECT_EQ(panels->_currentPanel.get(), winPanel);
  EXPECT_TRUE(winPanel->activeSelf());
  EXPECT_FALSE(craftingPanel->activeSelf());
  EXPECT_EQ(win->_weaponText->text, result->weaponName);
  Frames(1);
  EXPECT_TRUE(Views().empty());
  EXPECT_TRUE(crafting->_storageIds.empty());
  EXPECT_EQ(Counter(), "0/10");
}

TEST_F(CraftingCraft, StatTrackInputsGiveAStatTrackResult) {
  const Ids ten = AddWeapons(PLAIN_ST, 10);
  CraftTen(ten[0], Ids(ten.begin() + 1, ten.end()));
  const Weapon* result = NewestWeapon();
  ASSERT_TRUE(result);
  EXPECT_EQ(result->id, STORM_ST);  // the only StatTrack weapon of the next grade
  EXPECT_EQ(Inventory().size(), 1u);
  EXPECT_EQ(win->_weaponText->text,
            std::string(WinPanelController::STAT_TRACK_PREFIX) + result->weaponName);
}

TEST_F(CraftingCraft, NamelessBaseCraftsByItsOwnGrade) {
  // Its display grade is the last one, which has no next grade; its own grade has.
  const Ids ten = AddWeapons(QUIET, 10);
  CraftTen(ten[0], Ids(ten.begin() + 1, ten.end()));
  const Weapon* result = NewestWeapon();
  ASSERT_TRUE(result);
  EXPECT_EQ(GradeOf(*result), "RARE");
  EXPECT_EQ(Inventory().size(), 1u);
}

TEST_F(CraftingCraft, BaseIsTheFirstEntryStillSelected) {
  const int chosen = AddWeapon(PLAIN_ST);
  const Ids ten = AddWeapons(PLAIN_ST, 10);
  OpenCrafting(chosen);
  Select({chosen});  // let go of the chosen entry
  Select(ten);
  EXPECT_EQ(crafting->_storageIds, ten);
  Tap(crafting->_selectButton->gameObject());
  const std::vector<StorageItem> left = Inventory();
  ASSERT_EQ(left.size(), 2u);
  EXPECT_EQ(left[0].storageId, chosen);
  ASSERT_TRUE(NewestWeapon());
  EXPECT_EQ(NewestWeapon()->id, STORM_ST);
}

TEST_F(CraftingCraft, WithoutAResultNothingIsSpentAndThePlayerIsTold) {
  struct Case {
    const char* what;
    int weaponId;
    SystemLanguage language;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"the last grade", LAST_GRADE_SKIN, SystemLanguage::English,
       "No weapon of the next rarity can be made from these items. They stay in your inventory."},
      {"no StatTrack weapon of the next grade", STORM_ST, SystemLanguage::Ukrainian,
       "З цих предметів не можна створити зброю наступної рідкості. Вони залишаються в "
       "інвентарі."},
      {"no StatTrack weapon, in Russian", STORM_ST, SystemLanguage::Russian,
       "Из этих предметов нельзя создать оружие следующей редкости. Они остаются в инвентаре."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const StorageItem& e : Inventory()) Storage::RemoveItem(e.storageId);
    LanguageContoller::ChangeLanguage(c.language);
    const Ids ten = AddWeapons(c.weaponId, 10);
    const std::vector<StorageItem> before = Inventory();
    const int daily = CraftCounter(true);
    const int season = CraftCounter(false);

    CraftTen(ten[0], Ids(ten.begin() + 1, ten.end()));
    EXPECT_EQ(Inventory(), before);
    EXPECT_EQ(CraftCounter(true), daily);
    EXPECT_EQ(CraftCounter(false), season);
    EXPECT_EQ(panels->_currentPanel.get(), craftingPanel);
    ASSERT_TRUE(crafting->_noResultMessage->activeSelf());
    const auto* label = crafting->_noResultMessage->GetComponentInChildren<engine::Text>();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text, c.message);
    // The selection stays; changing it takes the notice away.
    EXPECT_EQ(crafting->_storageIds, ten);
    Select({ten[9]});
    EXPECT_FALSE(crafting->_noResultMessage->activeSelf());
    panels->OpenInventoryPanel();
  }
}

TEST_F(CraftingCraft, ResultsSpreadEvenlyOverTheCandidates) {
  // The next grade's weapons without StatTrack, charm or fragment: 2, 7, 8 and 99.
  std::map<int, int> picks;
  constexpr int CRAFTS = 240;
  for (int i = 0; i < CRAFTS; ++i) {
    const Ids ten = AddWeapons(PLAIN, 10);
    CraftTen(ten[0], Ids(ten.begin() + 1, ten.end()));
    const Weapon* result = NewestWeapon();
    ASSERT_TRUE(result);
    ++picks[result->id];
    Storage::RemoveItem(Storage::GetStorage().storageItems.back().storageId);
    panels->OpenInventoryPanel();
  }
  EXPECT_EQ(picks.size(), 4u);
  for (int id : {STORM, EMBER, ECHO, RARE_SKIN}) {
    SCOPED_TRACE(id);
    EXPECT_GT(picks[id], CRAFTS / 4 / 2);
    EXPECT_LT(picks[id], CRAFTS / 4 * 3 / 2);
  }
}

TEST_F(CraftingList, TheScreenShowsEveryPossibleResultWithItsChance) {
  const Ids ids = AddWeapons(PLAIN, 2);
  OpenCrafting(ids[0]);
  // The next grade's candidates, as a craft picks among them: four, a quarter each.
  std::vector<std::string> shown;
  for (const auto& view : crafting->_resultViews) {
    const auto* name = view->Find("Name")->GetComponent<engine::Text>();
    const auto* chance = view->Find("Chance")->GetComponent<engine::Text>();
    shown.push_back(view->name + " " + chance->text);
    EXPECT_FALSE(name->text.empty());
  }
  const std::vector<std::string> expected = {
      "craftingResult" + std::to_string(STORM) + " 25.00\u00a0%",
      "craftingResult" + std::to_string(EMBER) + " 25.00\u00a0%",
      "craftingResult" + std::to_string(ECHO) + " 25.00\u00a0%",
      "craftingResult" + std::to_string(RARE_SKIN) + " 25.00\u00a0%"};
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(crafting->_resultsTitle->text, "Possible results · Rare");

  // Nothing to give: no tiles, and the title says so.
  panels->OpenInventoryPanel();
  EXPECT_TRUE(crafting->_resultViews.empty());
  const Ids last = AddWeapons(LAST_GRADE_SKIN, 1);
  OpenCrafting(last[0]);
  EXPECT_TRUE(crafting->_resultViews.empty());
  EXPECT_EQ(crafting->_resultsTitle->text, "Nothing can be crafted from these items");
}

// ---- Leaving
// ----------------------------------------------------------------------------------------

TEST_F(CraftingList, BackLeadsToTheInventoryAndEmptiesTheScreen) {
  const Ids ids = AddWeapons(PLAIN, 4);
  OpenCrafting(ids[0]);
  Select({ids[1], ids[2]});
  const engine::Object* back = craftingPanel->Find("Back");
  ASSERT_TRUE(back);
  Tap(*back);
  EXPECT_EQ(panels->_currentPanel.get(), inventoryPanel);
  EXPECT_TRUE(inventoryPanel->activeSelf());
  EXPECT_FALSE(craftingPanel->activeSelf());
  EXPECT_TRUE(Views().empty());
  EXPECT_TRUE(crafting->_craftingItems.empty());
  EXPECT_TRUE(crafting->_storageIds.empty());
  EXPECT_EQ(Counter(), "0/10");
  EXPECT_FALSE(CraftEnabled());
  EXPECT_EQ(Inventory().size(), ids.size());

  // Opening it again starts from the new choice alone.
  OpenCrafting(ids[3]);
  EXPECT_EQ(Listed(), (Ids{ids[3], ids[0], ids[1], ids[2]}));
  EXPECT_EQ(Checked(), Ids{ids[3]});
}

}  // namespace
}  // namespace crafting_test
