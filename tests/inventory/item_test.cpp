// The inventory tile: what each kind of entry offers in its menu, the menu built only when it
// first opens, its captions in each language, the new-entry mark, the sticker slots, the menu
// placement, the actions and where they lead, stripping applied elements for gold, and the fragment
// paths (create from ten, trade ten up).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "catalogue/data_base_handler.h"
#include "inventory/item_click_event.h"
#include "inventory/ui_position_adjuster.h"
#include "inventory_fixture.h"
#include "shell/grade_texts.h"

namespace inventory_test {
namespace {

using Names = std::vector<std::string>;

// Shares the inventory fixture's catalogue without the battle-pass track, so a tile found here
// belongs to an entry the test itself added. The helpers press tiles for real, which matters
// because a tile has no menu objects or button references until its first press.
class InventoryTile : public InventoryFixture {
 protected:
  // Lists one entry and opens its menu by pressing the tile.
  Item* ListAndPress(ItemType type, const std::string& id) {
    // Storage is not cleared first, so repeated calls in one test pile entries up. The list runs
    // newest first, which puts the entry just added in the first row, where PressTile can reach
    // it.
    const int storageId = Add(type, id);
    ShowInventory();
    Item* tile = TileOf(storageId);
    // A missing tile is returned as null without a press, so callers must check the result before
    // using it.
    if (tile) PressTile(tile);
    return tile;
  }
  // Needs a tile whose menu has been opened, since the inspect/open button is empty before that.
  // An empty result means the button keeps its ordinary picture.
  static std::string InspectPicture(const Item* tile) {
    const auto* image =
        dynamic_cast<const engine::Image*>(tile->_inspectOpenButton->targetGraphic.get());
    // A target graphic that is not an image yields "?", which matches neither expected picture, so
    // the comparison fails instead of passing as "no override".
    return image ? image->overrideSprite.path : "?";
  }
};

// Walks one entry of each kind through a press and compares the visible buttons. Price 0 and price
// -1 sit side by side because the limit for selling lies between them: 0 still offers Sell, Market
// and Crafting, -1 leaves only InspectOpen.
TEST_F(InventoryTile, EachKindOfEntryOffersItsActions) {
  struct Case {
    const char* what;
    ItemType type;
    std::string id;
    Names menu;
    bool onlyAction;  // the inspect/open button carries the single-action picture
  };
  const std::vector<Case> cases = {
      {"priced weapon",
       ItemType::Weapon,
       "30",
       {"InspectOpen", "Sell", "Market", "Crafting"},
       false},
      {"price 0 is sellable",
       ItemType::Weapon,
       "32",
       {"InspectOpen", "Sell", "Market", "Crafting"},
       false},
      {"price -1", ItemType::Weapon, "34", {"InspectOpen"}, true},
      {"nameless, price -1", ItemType::Weapon, "8", {"InspectOpen"}, true},
      {"CASE4 grade", ItemType::Weapon, "4", {"InspectOpen", "Sell", "Market"}, false},
      {"sticker", ItemType::Weapon, "5", {"InspectOpen", "Sell", "Market", "Use"}, false},
      {"charm", ItemType::Weapon, "6", {"InspectOpen", "Sell", "Market"}, false},
      {"case", ItemType::Case, "1C", {"InspectOpen"}, true},
      {"box", ItemType::Box, "1B", {"InspectOpen"}, true},
      {"gift", ItemType::Gift, "", {"InspectOpen"}, true},
      {"unknown weapon", ItemType::Weapon, "9999", {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Item* tile = ListAndPress(c.type, c.id);
    ASSERT_TRUE(tile);
    EXPECT_EQ(MenuShown(tile), c.menu);
    EXPECT_EQ(InspectPicture(tile), c.onlyAction ? "UI/Buttons/one_item" : "");
    // Ids 34 and 8 are the two weapons priced -1.
    const bool unsellable = c.id == "34" || c.id == "8";
    // An empty reference is stricter than a hidden button. A case, for instance, shows no Sell
    // button, yet its reference is still set; the reference is empty just for the unsellable
    // weapons.
    EXPECT_EQ(!tile->_sellButton, unsellable);
    // Stickers and charms lose the crafting reference as well. The CASE4 knife (id 4) does not:
    // its menu hides Crafting while the reference stays set, so code must not read a set reference
    // as "this action is offered".
    EXPECT_EQ(!tile->_craftingButton, unsellable || c.id == "5" || c.id == "6");
    tile->CloseMenu();
  }
}

// Follows one tile from no menu, through its first opening, to a second opening after another tile
// had its turn. The checks compare child counts and references as well as visible buttons, so a
// menu built too early or built twice is noticed.
TEST_F(InventoryTile, MenuIsBuiltTheFirstTimeItOpens) {
  struct Case {
    const char* what;
    ItemType type;
    std::string id;
    int entries;  // more than one for fragments of a grade
    Names menu;
  };
  const std::vector<Case> cases = {
      {"priced weapon", ItemType::Weapon, "30", 1, {"InspectOpen", "Sell", "Market", "Crafting"}},
      {"unsellable weapon", ItemType::Weapon, "34", 1, {"InspectOpen"}},
      {"case", ItemType::Case, "1C", 1, {"InspectOpen"}},
      {"ten fragments", ItemType::Fragment, "798", 10, {"Market", "CreateWeapon", "UpperRarity"}},
  };
  // Every tile's menu holds all eight, dropped ones too, in this order.
  const Names buttons = {"InspectOpen", "Sell",         "Market",       "Crafting",
                         "Use",         "RemoveCustom", "CreateWeapon", "UpperRarity"};
  // Counts direct children named "Menu", adding each comparison as 0 or 1. A result of 2 would
  // mean that reopening had built a second menu beside the first.
  auto menus = [](const Item* tile) {
    int n = 0;
    for (const engine::Object* child : tile->gameObject().children()) n += child->name == "Menu";
    return n;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears what the previous case left, so that the list holds just this case's tile and the
    // bystander's.
    for (const StorageItem& e : Storage::GetStorage().storageItems.ToVector()) {
      Storage::RemoveItem(e.storageId);
    }
    int storageId = -1;
    // Keeps the id of the last entry added. For the ten fragments that is the newest one, the id
    // under which TileOf finds the grade's single tile.
    for (int i = 0; i < c.entries; ++i) storageId = Add(c.type, c.id);
    // Added last, the gift lists first and the tested tile second, so both are within reach of
    // PressTile.
    const int bystander = Add(ItemType::Gift, "");
    ShowInventory();
    Item* tile = TileOf(storageId);
    ASSERT_TRUE(tile);
    // Taken before the first opening. The menu must then raise the count by exactly one and sit at
    // this index, behind the children that were already there.
    const int children = tile->gameObject().childCount();
    EXPECT_FALSE(tile->HasMenu());
    EXPECT_EQ(menus(tile), 0);
    EXPECT_FALSE(tile->_menuPanel);
    EXPECT_FALSE(tile->_inspectOpenButton);
    EXPECT_FALSE(tile->_findInTheMarket);
    // Closing a menu that was never opened builds nothing.
    tile->CloseMenu();
    EXPECT_FALSE(tile->HasMenu());

    PressTile(tile);
    EXPECT_TRUE(tile->HasMenu());
    ASSERT_EQ(tile->gameObject().childCount(), children + 1);
    const engine::Object* menu = tile->gameObject().GetChild(children);  // drawn over the tile
    ASSERT_EQ(menu->name, "Menu");
    Names built;
    for (const engine::Object* child : menu->children()) built.push_back(child->name);
    EXPECT_EQ(built, buttons);
    EXPECT_EQ(tile->_menuPanel.get(), menu->GetComponent<Inventory::UIPositionAdjuster>());
    EXPECT_EQ(MenuShown(tile), c.menu);
    // The other tile's menu was only closed, so it was not built.
    EXPECT_FALSE(TileOf(bystander)->HasMenu());
    EXPECT_EQ(menus(TileOf(bystander)), 0);

    // Opening it again, after another tile had its turn, reuses the menu.
    PressTile(TileOf(bystander));
    // Pressing the bystander has closed this tile's menu. MenuShown gives an empty list for a
    // closed menu, just as it does for one that was never built.
    EXPECT_TRUE(MenuShown(tile).empty());
    PressTile(tile);
    EXPECT_EQ(menus(tile), 1);
    EXPECT_EQ(MenuShown(tile), c.menu);
    // The bystander's menu exists by now, so this shows it was closed by the press on the other
    // tile.
    EXPECT_EQ(MenuShown(TileOf(bystander)), Names{});
  }
}

// Checks picture, name, grade and StatTrack mark per kind of entry. Gifts and cases put their
// picture in overrideSprite, while weapons put theirs in sprite, so the two must be read from
// different fields.
TEST_F(InventoryTile, TilesShowTheirRecord) {
  const int gift = Add(ItemType::Gift, "");
  const int caseEntry = Add(ItemType::Case, "1C");
  const int statTrack = AddWeapon(3);  // RARE, StatTrack, no preview picture
  const int preview = AddWeapon(2);    // RARE, with a preview picture
  const int nameless = AddWeapon(NAMELESS);
  ShowInventory();

  Item* g = TileOf(gift);
  EXPECT_FALSE(g->_gradImage->gameObject().activeSelf());
  EXPECT_EQ(g->_spriteImage->overrideSprite.path, "Gifts/gift");
  EXPECT_EQ(g->_nameText->text, "Gift");
  // A gift has no weapon record, so code that reads currentWeapon has to allow for null.
  EXPECT_EQ(g->currentWeapon, nullptr);

  Item* k = TileOf(caseEntry);
  EXPECT_EQ(k->_spriteImage->overrideSprite.path, "Cases/1C");
  EXPECT_EQ(k->_nameText->text, "First Case");

  Item* s = TileOf(statTrack);
  EXPECT_TRUE(s->_statTrack->gameObject().activeSelf());
  // With no preview picture the weapon's own sprite is shown; weapon 2 below has a preview, and
  // that one is used instead.
  EXPECT_EQ(s->_spriteImage->sprite.path, "Weapons/w3");
  EXPECT_EQ(s->_gradImage->overrideSprite.path, "Rarity/grad_RARE");
  EXPECT_EQ(s->_rarity->chanceId, "RARE");

  Item* p = TileOf(preview);
  EXPECT_FALSE(p->_statTrack->gameObject().activeSelf());
  EXPECT_EQ(p->_spriteImage->sprite.path, "Weapons/w2_preview");

  // A nameless weapon is shown with the grade whose id holds "NAME1", whatever its case grade.
  EXPECT_EQ(TileOf(nameless)->_rarity->chanceId, "NAME1");
}

// The language and sell value in force when the list is shown are the ones the menu uses, even
// though its captions are created later, at the first press. Each round therefore changes both
// between the showing and the press.
TEST_F(InventoryTile, CaptionsFollowTheLanguageTheTileWasBuiltIn) {
  struct Case {
    SystemLanguage language;
    std::string open, inspect, sell, remove, market;
  };
  const std::vector<Case> cases = {
      {SystemLanguage::English, "OPEN", "INSPECT", "SELL FOR <color=#FFE5BD>112 G</color>",
       "remove custom for <color=#FFE5BD>100 G</color>", "MARKET"},
      {SystemLanguage::Russian, "ОТКРЫТЬ", "ОСМОТРЕТЬ", "ПРОДАТЬ ЗА <color=#FFE5BD>112 G</color>",
       "Снять кастом за <color=#FFE5BD>100 G</color>", "РЫНОК"},
      {SystemLanguage::Ukrainian, "ВІДЧИНИТИ", "ОГЛЯД", "ПРОДАТИ ЗА <color=#FFE5BD>112 G</color>",
       "Зняти кастом за <color=#FFE5BD>100 G</color>", "РИНОК"},
  };
  const int rifle = AddWeapon(RIFLE_100);
  // The rifle's 100 plus the stickers' 5 and 7 give the 112 in the sell captions. The 100 in the
  // remove captions is the fee for taking stickers off, not the rifle's price.
  ApplyElements(rifle, {STICKER_5, STICKER_7});
  const int caseEntry = Add(ItemType::Case, "1C");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.open);
    LanguageContoller::ChangeLanguage(c.language);
    ShowInventory();
    // The player switches language while the list stays up, then opens the menus; a sticker
    // applied meanwhile does not change the sell caption either.
    LanguageContoller::ChangeLanguage(
        c.language == SystemLanguage::English ? SystemLanguage::Russian : SystemLanguage::English);
    // Would make the value 142 (112 + 30) if the caption were worked out at the press; 112 is
    // still expected.
    ApplyElements(rifle, {STICKER_30});
    PressTile(TileOf(caseEntry));
    EXPECT_EQ(TileOf(caseEntry)->_inspectOpenText->text, c.open);
    Item* tile = TileOf(rifle);
    PressTile(tile);
    EXPECT_EQ(tile->_inspectOpenText->text, c.inspect);
    EXPECT_EQ(tile->_sellText->text, c.sell);
    EXPECT_EQ(tile->_removeCustomText->text, c.remove);
    // The market caption is read by its path inside the menu, which exists only after the press
    // above.
    EXPECT_EQ(tile->gameObject().Find("Menu/Market/Pill")->GetComponent<engine::Text>()->text,
              c.market);
    // Takes the extra sticker off again, so that the next language starts from 5 and 7 and its
    // caption is 112 too.
    Storage::AddCustom(rifle).CustomElementData.pop_back();
    Storage::Save();
  }
}

// The value row appears for weapons that can be sold, stickers included, and stays hidden for the
// rest. A weapon's value includes its applied stickers: 100 + 5 + 7 = 112.
TEST_F(InventoryTile, WeaponTilesShowWhatASaleBrings) {
  struct Case {
    const char* what;
    int storageId;
    bool shown;
    std::string value;
  };
  const int rifle = AddWeapon(RIFLE_100);
  ApplyElements(rifle, {STICKER_5, STICKER_7});
  const int sticker = AddWeapon(STICKER_30);
  const int medal = AddWeapon(MEDAL);
  const int caseEntry = Add(ItemType::Case, "1C");
  const int gift = Add(ItemType::Gift, "");
  // Two fragments share one tile, which is found by the id of the newer.
  const int fragment = AddFragments("798", 2).back();
  ShowInventory();
  const std::vector<Case> cases = {
      {"a weapon with its stickers", rifle, true, "112"},
      {"a sticker", sticker, true, "30"},
      {"an unsellable weapon", medal, false, ""},
      {"a case", caseEntry, false, ""},
      {"a gift", gift, false, ""},
      {"fragments", fragment, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Item* tile = TileOf(c.storageId);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->_valueRow->activeSelf(), c.shown);
    if (c.shown) {
      EXPECT_EQ(tile->_valueText->text, c.value);
      EXPECT_TRUE(FitsOneLine(*tile->_valueText));
    }
  }
  // A tile the list gives to another entry shows that entry's value, or none.
  Item* reused = TileOf(rifle);
  // The rifle was the first entry added, so the front of the storage is the rifle's own entry and
  // initialising its tile again must give the same 112.
  reused->Init(Storage::GetStorage().storageItems.ToVector().front(), handler, false);
  EXPECT_EQ(reused->_itemType, ItemType::Weapon);
  EXPECT_EQ(reused->_valueText->text, "112");
  // The same tile now takes a gift entry. It last showed 112, so the row has to be hidden
  // explicitly or the rifle's value would remain on the gift.
  StorageItem giftEntry;
  giftEntry.itemType = ItemType::Gift;
  giftEntry.storageId = gift;
  reused->Init(giftEntry, handler, false);
  EXPECT_FALSE(reused->_valueRow->activeSelf());
}

// Covers names in two ways: through tiles for entries in storage, and directly through GradeTexts
// for records that are not in the catalogue. Only the kind of item is translated; the part after
// the colon, such as "Paper Plane", stays as it is.
TEST_F(InventoryTile, NamesReadInThePlayersLanguage) {
  struct Case {
    SystemLanguage language;
    std::string gift, sticker, fragment;
  };
  Weapon sticker;
  sticker.weaponName = "Sticker: Paper Plane";
  sticker.isSticker = true;
  Weapon charm;
  charm.weaponName = "Charm: Bell";
  charm.isCharm = true;
  // The fixture's first fragment grade is RARE, a grade the table does not know: its catalogue
  // name stays.
  const Weapon* fragmentRecord = Inventory::WeaponOfItemId("798");
  // The record's name is read in the table below, so a null record must stop the test here.
  ASSERT_NE(fragmentRecord, nullptr);
  const std::vector<Case> cases = {
      {SystemLanguage::English, "Gift", "Sticker: Paper Plane", fragmentRecord->weaponName},
      {SystemLanguage::Russian, "Подарок", "Наклейка: Paper Plane", "Фрагмент: "},
      {SystemLanguage::Ukrainian, "Подарунок", "Наліпка: Paper Plane", "Фрагмент: "},
  };
  const int gift = Add(ItemType::Gift, "");
  const int fragment = AddFragments("798", 1).back();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gift);
    // Must come before the list is shown, because a tile keeps the name in the language it was
    // built in.
    LanguageContoller::ChangeLanguage(c.language);
    ShowInventory();
    EXPECT_EQ(TileOf(gift)->_nameText->text, c.gift);
    // With no language argument, ItemName follows the language set at the top of the loop.
    EXPECT_EQ(GradeTexts::ItemName(sticker), c.sticker);
    // rfind with position 0 returns 0 just when the text starts with the given string. For Russian
    // and Ukrainian this pins the translated prefix and leaves the rest of the name open.
    EXPECT_EQ(TileOf(fragment)->_nameText->text.rfind(c.fragment, 0), 0u)
        << TileOf(fragment)->_nameText->text;
  }
  EXPECT_EQ(GradeTexts::ItemName(charm, SystemLanguage::Ukrainian), "Брелок: Bell");
  // Grades by id: English is the catalogue's name; an id the table does not know keeps it.
  EXPECT_EQ(GradeTexts::GradeName("STURDY", "Sturdy", SystemLanguage::English), "Sturdy");
  EXPECT_EQ(GradeTexts::GradeName("STURDY", "Sturdy", SystemLanguage::Russian), "Прочный");
  EXPECT_EQ(GradeTexts::GradeName("STURDY", "Sturdy", SystemLanguage::Ukrainian), "Міцний");
  // Even in Russian, an id missing from the table gives back the name passed in, so a new grade
  // still reads as something.
  EXPECT_EQ(GradeTexts::GradeName("NEWGRADE", "Shiny", SystemLanguage::Russian), "Shiny");
}

// Repeats the width checks in all three languages, since the same caption differs in length
// between them. The storage is filled so that the count has two digits and the sell caption a
// three-digit price.
TEST_F(InventoryTile, CaptionsThatMustStayOnOneLineFit) {
  for (int i = 0; i < 9; ++i) AddWeapon(SMG_50);  // with the rifle, "Items: 10"
  const int rifle = AddWeapon(RIFLE_100);         // the newest: the first tile
  ApplyElements(rifle, {STICKER_5, STICKER_7});   // "SELL FOR 112 G"
  for (SystemLanguage language :
       {SystemLanguage::English, SystemLanguage::Russian, SystemLanguage::Ukrainian}) {
    SCOPED_TRACE(static_cast<int>(language));
    LanguageContoller::ChangeLanguage(language);
    ShowInventory();
    // Makes sure the caption measured next really holds the two-digit count.
    EXPECT_NE(CountText().find("10"), std::string::npos);
    EXPECT_TRUE(FitsOneLine(*handler->_countOfItems));
    EXPECT_TRUE(FitsOneLine(*handler->_rarityText));
    EXPECT_TRUE(FitsOneLine(*handler->_priceText));
    EXPECT_TRUE(
        FitsOneLine(*inventoryPanel->Find("Content/SellAll/Label")->GetComponent<engine::Text>()));
    Item* tile = TileOf(rifle);
    PressTile(tile);
    Frames(1);
    EXPECT_TRUE(FitsOneLine(*tile->_sellText));
    EXPECT_TRUE(FitsOneLine(*tile->_inspectOpenText));
    // The confirmations' titles stay clear of their close control.
    for (const char* dialog : {"SellPanel", "SellAllPanel"}) {
      engine::Object* overlay = inventoryPanel->Find(dialog);
      // The dialogs are switched on directly, without a sale behind them, because just the title
      // and the close control are measured. The frame that follows lays them out before their
      // rectangles are read.
      overlay->SetActive(true);
      Frames(1);
      engine::Object* title = overlay->Find("Dialog/Title");
      EXPECT_TRUE(FitsOneLine(*title->GetComponentInChildren<engine::Text>())) << dialog;
      EXPECT_FALSE(title->worldRect().Overlaps(overlay->Find("Dialog/Close")->worldRect()))
          << dialog;
      // Closed again so that no dialog is up when the next language presses its tile.
      overlay->SetActive(false);
    }
  }
}

// The mark depends on a saved key made of storage id, slash and item id. Showing the list writes
// the key, so the entry is marked on that showing and unmarked on the next.
TEST_F(InventoryTile, NewMarkShowsOnTheFirstListingOnly) {
  const int rifle = AddWeapon(RIFLE_100);
  const int gift = Add(ItemType::Gift, "");
  ShowInventory();
  EXPECT_TRUE(TileOf(rifle)->NewItem()->activeSelf());
  EXPECT_TRUE(TileOf(gift)->NewItem()->activeSelf());
  // For a rifle stored under number 1, the key would be "1/30".
  EXPECT_EQ(eng.prefs().getInt(std::to_string(rifle) + "/30", 0), 1);
  EXPECT_TRUE(eng.prefs().has(std::to_string(gift) + "/"));  // a gift's key ends in the slash

  ShowInventory();
  EXPECT_FALSE(TileOf(rifle)->NewItem()->activeSelf());
  EXPECT_FALSE(TileOf(gift)->NewItem()->activeSelf());

  // The last entry goes and a new one of the same item takes its number: it reads as seen.
  Storage::RemoveItem(gift);
  const int again = Add(ItemType::Gift, "");
  // Confirms that the number was reused, which the check below depends on: same number and same
  // empty item id make the same key, so the new gift counts as seen.
  ASSERT_EQ(again, gift);
  // Has a number and item id not listed together before, so its key is missing and the mark shows.
  const int other = AddWeapon(SMG_50);
  ShowInventory();
  EXPECT_FALSE(TileOf(again)->NewItem()->activeSelf());
  EXPECT_TRUE(TileOf(other)->NewItem()->activeSelf());
}

// Slots are filled from the first one in the order the elements were applied, and unused slots
// stay hidden.
TEST_F(InventoryTile, StickerSlotsShowTheAppliedElementsInOrder) {
  const int rifle = AddWeapon(RIFLE_100);
  ApplyElements(rifle, {STICKER_7, CHARM});
  const int plain = AddWeapon(SMG_50);
  ShowInventory();
  const Item* tile = TileOf(rifle);
  // Checked with an assertion because the lines below index all five slots.
  ASSERT_EQ(tile->stickers.size(), 5u);
  EXPECT_TRUE(tile->stickers[0]->gameObject().activeSelf());
  // A slot shows the element's albedo texture rather than its list sprite; STICKER_7 has id 21,
  // hence w21.
  EXPECT_EQ(tile->stickers[0]->sprite.path, "Textures/w21_albedo");
  // The slot is on although the charm has no picture: whether a slot shows follows from the
  // element being applied, not from its texture.
  EXPECT_TRUE(tile->stickers[1]->gameObject().activeSelf());
  EXPECT_EQ(tile->stickers[1]->sprite.path, "");  // the charm of the shared catalogue has none
  for (std::size_t i = 2; i < 5; ++i)
    EXPECT_FALSE(tile->stickers[i]->gameObject().activeSelf()) << i;
  for (const auto& slot : TileOf(plain)->stickers) EXPECT_FALSE(slot->gameObject().activeSelf());
  // Adds up the applied elements alone, 7 for the sticker and 70 for the charm. The rifle's own
  // 100 is not part of it.
  EXPECT_FLOAT_EQ(tile->GetPriceForCustom(DataBaseHandler::WeaponDatabase()), 7.0f + 70.0f);
}

// At most one menu is open at a time: pressing the case's tile closes the rifle's menu. A tap
// elsewhere leaves the open one alone.
TEST_F(InventoryTile, PressingATileClosesEveryOtherMenu) {
  const int a = AddWeapon(RIFLE_100);
  const int b = Add(ItemType::Case, "1C");
  ShowInventory();
  PressTile(TileOf(a));
  EXPECT_FALSE(MenuShown(TileOf(a)).empty());
  PressTile(TileOf(b));
  EXPECT_TRUE(MenuShown(TileOf(a)).empty());
  EXPECT_EQ(MenuShown(TileOf(b)), Names{"InspectOpen"});
  // A tap beside the tiles closes nothing.
  Tap(*handler->_countOfItems);
  EXPECT_EQ(MenuShown(TileOf(b)), Names{"InspectOpen"});
}

// Moves one tile up and down the canvas and asks its menu to place itself each time. Canvas y
// grows upwards, so 300 is in the lower half and 1500 in the upper; the placement changes between
// 959 and 961, and 960 itself is not pinned down.
TEST_F(InventoryTile, MenuPlacementDependsOnTheScreenHalf) {
  const int a = AddWeapon(RIFLE_100);
  ShowInventory();
  PressTile(TileOf(a));
  // Available only after the press above, which builds the menu.
  Inventory::UIPositionAdjuster* menu = TileOf(a)->_menuPanel.get();
  ASSERT_TRUE(menu);
  engine::RectTransform& tile = *TileOf(a)->gameObject().rectTransform();
  struct Case {
    float tileCentreY;  // canvas y of the tile's centre
    engine::Vec2 position;
    float spacing;
    bool reverse;
    engine::TextAnchor alignment;
  };
  const std::vector<Case> cases = {
      {300, {0, 75}, -120, false, engine::TextAnchor::UpperCenter},
      {959, {0, 75}, -120, false, engine::TextAnchor::UpperCenter},
      {961, {0, 0}, 0, true, engine::TextAnchor::LowerCenter},
      {1500, {0, 0}, 0, true, engine::TextAnchor::LowerCenter},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tileCentreY);
    // An earlier case can leave the menu at {0, 75}. Resetting it makes each case measure from the
    // same starting position.
    menu->rectTransform->rectTransform()->anchoredPosition = {0, 0};
    const float now = menu->ScreenY();
    // Shifts the tile by the difference between the wanted and the present height. With the menu
    // at 1400 and 300 wanted, the tile moves by -1100 and carries its menu along.
    tile.anchoredPosition.y += c.tileCentreY - now;
    ASSERT_NEAR(menu->ScreenY(), c.tileCentreY, 0.01f);
    // Places the menu directly instead of through another press, so the tile stays at the height
    // just set.
    menu->SetInspected(false);
    EXPECT_EQ(menu->rectTransform->rectTransform()->anchoredPosition, c.position);
    EXPECT_FLOAT_EQ(menu->verticalLayoutGroup->spacing, c.spacing);
    EXPECT_EQ(menu->verticalLayoutGroup->reverseArrangement, c.reverse);
    EXPECT_EQ(menu->verticalLayoutGroup->childAlignment, c.alignment);
  }
}

TEST_F(InventoryTile, OpenMenusStayWithinTheirTile) {
  // The fullest menus, in the upper and the lower half of the screen: every button shown lies
  // inside the tile or the row gap below it (the next row is drawn over anything lower), and
  // none hides another's caption.
  for (int i = 0; i < 6; ++i) {
    // Six tiles make two rows of three, and one sticker each adds RemoveCustom to the four usual
    // weapon buttons, giving the five expected below.
    const int id = AddWeapon(RIFLE_100);
    ApplyElements(id, {STICKER_5});
  }
  ShowInventory();
  // The first row stands in the upper half of the screen, the second in the lower half.
  for (Item* tile : {Tiles()[0], Tiles()[3]}) {
    // Both tile pointers were taken before the loop. They stay valid because opening and closing
    // menus does not rebuild the list.
    PressTile(tile);
    Frames(1);
    ASSERT_EQ(MenuShown(tile).size(), 5u);
    const engine::Rect cell = eng.ui().CanvasRect(tile->gameObject());
    std::vector<float> tops;
    for (const engine::Object* slot : tile->gameObject().Find("Menu")->children()) {
      // Hidden slots are still children of the menu and must not count towards the spacing.
      if (!slot->activeSelf()) continue;
      const engine::Rect pill = eng.ui().CanvasRect(*slot->Find("Pill"));
      EXPECT_GE(pill.y, cell.y - InventoryLayout::TILE_SPACING_Y) << slot->name;
      EXPECT_LE(pill.y + pill.height, cell.y + cell.height + 75.0f) << slot->name;
      // Top edges are collected because pills may overlap; what matters is how much of each one
      // stays visible.
      tops.push_back(pill.y + pill.height);
    }
    // Each pill leaves at least 80 units of the one above it uncovered.
    std::sort(tops.begin(), tops.end());
    // After sorting, neighbours in the vector are neighbours on screen. Tops at 100, 180 and 260
    // pass, while 100 and 170 fail with a gap of 70.
    for (std::size_t i = 1; i < tops.size(); ++i) EXPECT_GE(tops[i] - tops[i - 1], 80.0f) << i;
    tile->CloseMenu();
  }
}

class InventoryActions : public InventoryTile {};

// Presses one menu button per case and checks where it leads. Some targets become the current
// panel and hide the inventory; others open over it and leave it active.
TEST_F(InventoryActions, ButtonsLeadWhereTheyShould) {
  struct Case {
    const char* what;
    ItemType type;
    std::string id;
    const char* button;
    const char* expectedShown;  // the panel's name under the screen root
    bool becomesCurrent;
  };
  const std::vector<Case> cases = {
      {"inspect a weapon", ItemType::Weapon, "30", "InspectOpen", "InspectPanel", false},
      {"inspect a sticker", ItemType::Weapon, "5", "InspectOpen", "WinPanel", true},
      {"inspect a charm", ItemType::Weapon, "6", "InspectOpen", "WinPanel", true},
      {"market", ItemType::Weapon, "30", "Market", "MarketItemPanel", true},
      {"market for fragments", ItemType::Fragment, "799", "Market", "MarketItemPanel", true},
      {"crafting", ItemType::Weapon, "30", "Crafting", "CraftingPanel", true},
      {"use a sticker", ItemType::Weapon, "5", "Use", "CustomizationPanel", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // These two open without becoming the current panel, so one left open by an earlier case could
    // make the check below pass without the button doing anything.
    for (engine::Object* o : {inspectPanel, customizationPanel}) o->SetActive(false);
    Item* tile = ListAndPress(c.type, c.id);
    ASSERT_TRUE(tile);
    const engine::Button* button =
        tile->gameObject().Find("Menu")->Find(c.button)->GetComponent<engine::Button>();
    // Drops the sounds of the tile press, so that the click counted below comes from the menu
    // button.
    ForgetSounds();
    TapButton(*button);
    engine::Object* target = canvas->Find(c.expectedShown);
    ASSERT_TRUE(target);
    EXPECT_TRUE(target->activeSelf());
    EXPECT_EQ(panels->_currentPanel.get() == target, c.becomesCurrent);
    // The inventory is hidden exactly when the target took over as current panel.
    EXPECT_EQ(inventoryPanel->activeSelf(), !c.becomesCurrent);
    // At least one rather than exactly one, because switching panels can play a click of its own.
    EXPECT_GE(Plays(clickClip), 1);
    // The customization panel opens over a list that is still active, so the tile remains and its
    // menu has to be closed.
    if (std::string(c.button) == "Use") {
      EXPECT_TRUE(MenuShown(tile).empty());
    }
    ShowInventory();
  }
}

// Each container hands the opening screen its simulator type, its item id and the one storage id
// it was opened from. A gift has an empty item id, so it is told apart by the type.
TEST_F(InventoryActions, ContainersOpenOnTheOpeningScreenWithTheirEntry) {
  struct Case {
    ItemType type;
    std::string id;
    SimulatorType simulator;
    std::string caseId;
  };
  const std::vector<Case> cases = {
      {ItemType::Case, "1C", SimulatorType::Case, "1C"},
      {ItemType::Box, "1B", SimulatorType::Box, "1B"},
      {ItemType::Gift, "", SimulatorType::Gift, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caseId);
    // Entries of earlier cases stay in storage, so the exact list of one id checked below also
    // proves that this tile's entry was passed and not another's.
    const int storageId = Add(c.type, c.id);
    ShowInventory();
    PressTile(TileOf(storageId));
    TapButton(*TileOf(storageId)->_inspectOpenButton);
    EXPECT_EQ(panels->_currentPanel.get(), casePanel);
    EXPECT_EQ(opener->_simulatorType, c.simulator);
    EXPECT_EQ(opener->_caseId, c.caseId);
    EXPECT_EQ(opener->_storageIds, std::vector<int>{storageId});
    EXPECT_TRUE(HasEntry(storageId));  // spent only when the opening starts
    ShowInventory();
  }
}

// Tries the removal just short of the fee and then with exactly the fee. The refused attempt comes
// first because it must leave the stickers in place for the paid one.
TEST_F(InventoryActions, RemovingElementsReturnsThemForOneHundredGold) {
  const int rifle = AddWeapon(RIFLE_100);
  ApplyElements(rifle, {STICKER_5, STICKER_7});
  const int medal = AddWeapon(MEDAL);  // unsellable, but its stickers can still come off
  ApplyElements(medal, {STICKER_10});
  ShowInventory();

  struct Case {
    float gold;
    bool removes;
  };
  for (const Case& c : {Case{99.5f, false}, Case{100.0f, true}}) {
    SCOPED_TRACE(c.gold);
    // Adds the difference to reach the wanted amount: from 1000 the first round adds -900.5, and
    // from 99.5 the second adds 0.5.
    Storage::AddMoney(c.gold - Storage::Gold());
    ShowInventory();
    Item* tile = TileOf(rifle);
    PressTile(tile);
    ASSERT_EQ(MenuShown(tile),
              (Names{"InspectOpen", "Sell", "Market", "Crafting", "RemoveCustom"}));
    const std::size_t entries = Storage::GetStorage().storageItems.size();
    ForgetSounds();
    TapButton(*tile->_removeCustom);
    // A refused removal plays just the button's own click.
    EXPECT_EQ(Plays(clickClip), c.removes ? 2 : 1);  // the second is the panel switch's
    if (!c.removes) {
      EXPECT_EQ(Storage::Gold(), 99.5f);
      EXPECT_EQ(Storage::GetStorage().storageItems.size(), entries);
      EXPECT_EQ(Inventory::FindCustomData(rifle)->CustomElementData.size(), 2u);
      continue;
    }
    EXPECT_EQ(Storage::Gold(), 0.0f);
    // Asserted because the two new entries are read by index next. They are appended in the order
    // the stickers were applied: STICKER_5 is id 20 and STICKER_7 is id 21.
    ASSERT_EQ(Storage::GetStorage().storageItems.size(), entries + 2);
    const auto& items = Storage::GetStorage().storageItems;
    EXPECT_EQ(items[entries].itemId, "20");
    EXPECT_EQ(items[entries + 1].itemId, "21");
    ASSERT_NE(Inventory::FindCustomData(rifle), nullptr);  // kept, now empty
    EXPECT_TRUE(Inventory::FindCustomData(rifle)->CustomElementData.empty());
    // The list was rebuilt: no sticker slots and no remove button on the weapon any more.
    Item* rebuilt = TileOf(rifle);
    // The two returned stickers are newer and list first, so the rifle moves from position 1 to 3
    // and is shown by another tile. The old pointer no longer stands for it, though the second row
    // is still within reach of PressTile.
    ASSERT_NE(rebuilt, tile);
    for (const auto& slot : rebuilt->stickers) EXPECT_FALSE(slot->gameObject().activeSelf());
    PressTile(rebuilt);
    EXPECT_EQ(MenuShown(rebuilt), (Names{"InspectOpen", "Sell", "Market", "Crafting"}));
  }

  // The previous removal left 0 gold, so this provides exactly one more fee.
  Storage::AddMoney(100.0f);
  ShowInventory();
  PressTile(TileOf(medal));
  // The medal cannot be sold, yet RemoveCustom is offered: that button depends on the applied
  // elements, not on the price.
  ASSERT_EQ(MenuShown(TileOf(medal)), (Names{"InspectOpen", "RemoveCustom"}));
  TapButton(*TileOf(medal)->_removeCustom);
  EXPECT_EQ(CountEntries(ItemType::Weapon, "23"), 1);
  EXPECT_EQ(Storage::Gold(), 0.0f);
}

class InventoryFragments : public InventoryTile {};

// Ten fragments are the threshold for the mark and for CreateWeapon. Grade 803 is the last in the
// grade table, so even twelve of them offer no UpperRarity.
TEST_F(InventoryFragments, CountMarkAndMenuFollowTheNumberHeld) {
  struct Case {
    std::string grade;
    int count;
    std::string text;
    bool marked;
    Names menu;
  };
  const std::vector<Case> cases = {
      {"798", 9, "<color=white>9</color>/10", false, {"Market"}},
      {"798", 10, "<color=white>10/10</color>", true, {"Market", "CreateWeapon", "UpperRarity"}},
      {"803", 12, "<color=white>12/10</color>", true, {"Market", "CreateWeapon"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    for (const StorageItem& e : Storage::GetStorage().storageItems.ToVector()) {
      Storage::RemoveItem(e.storageId);
    }
    const std::vector<int> ids = AddFragments(c.grade, c.count);
    ShowInventory();
    Item* tile = TileOf(ids.back());
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->_countText->text, c.text);
    EXPECT_TRUE(tile->_countText->gameObject().activeSelf());
    // Reads the image component's own switch, not whether its object is active.
    EXPECT_EQ(tile->_fragmentImage->enabled(), c.marked);
    PressTile(tile);
    EXPECT_EQ(MenuShown(tile), c.menu);
  }
}

// With twelve held, the first ten ids go to the opening screen, oldest first, and the two newest
// stay out. The tile itself keeps its ids newest first, so the order has to be turned round on the
// way.
TEST_F(InventoryFragments, CreateHandsTheTenOldestToTheOpeningScreen) {
  const std::vector<int> ids = AddFragments("798", 12);
  ShowInventory();
  Item* tile = TileOf(ids.back());
  PressTile(tile);
  TapButton(*tile->_createWeaponButton);
  EXPECT_EQ(panels->_currentPanel.get(), casePanel);
  EXPECT_EQ(opener->_simulatorType, SimulatorType::Fragment);
  EXPECT_EQ(opener->_caseId, "798");
  EXPECT_EQ(opener->_storageIds, std::vector<int>(ids.begin(), ids.begin() + 10));
  EXPECT_EQ(CountEntries(ItemType::Fragment, "798"), 12);  // spent when the opening starts
}

// Ten of grade 798 become one of grade 799: 23 - 10 leaves 13, and 2 + 1 makes 3. Holding more
// than twenty also shows that one press trades a single batch.
TEST_F(InventoryFragments, UpgradeTradesTheTenOldestForOneOfTheNextGrade) {
  const std::vector<int> uncommon = AddFragments("798", 23);
  AddFragments("799", 2);
  ShowInventory();
  Item* tile = TileOf(uncommon.back());
  PressTile(tile);
  TapButton(*tile->_upperRarityButton);

  for (std::size_t i = 0; i < 10; ++i) EXPECT_FALSE(HasEntry(uncommon[i])) << i;
  for (std::size_t i = 10; i < 23; ++i) EXPECT_TRUE(HasEntry(uncommon[i])) << i;
  EXPECT_EQ(CountEntries(ItemType::Fragment, "798"), 13);
  EXPECT_EQ(CountEntries(ItemType::Fragment, "799"), 3);
  // The new fragment is appended to storage, which makes it the newest of its grade and gives that
  // grade's tile its id.
  EXPECT_EQ(Storage::GetStorage().storageItems.back().itemId, "799");
  EXPECT_EQ(panels->_currentPanel.get(), winPanel);
  EXPECT_EQ(winPanel->GetComponent<WinPanelController>()->_weaponText->text, "Fragment 799");

  // Back on the list: thirteen uncommon fragments and three rare ones.
  winPanel->GetComponent<WinPanelController>()->_backButton->Press();
  ASSERT_TRUE(inventoryPanel->activeSelf());
  EXPECT_EQ(handler->_unFragmentCount, 13);
  EXPECT_EQ(handler->_rareFragmentCount, 3);
  // The handler's grade fields are row positions in _items, not storage ids, so the tile is
  // reached through the row's entry. This works only for a grade that has a row. Tiles are looked
  // up anew because the list was rebuilt after the trade.
  auto gradeTile = [&](int row) {
    return TileOf(handler->_items[static_cast<std::size_t>(row)].entry.storageId);
  };
  ASSERT_TRUE(gradeTile(handler->_uncommonFragment));
  ASSERT_TRUE(gradeTile(handler->_rareFragment));
  // From ten upwards the whole text is white; below ten only the number held is, as with the 3 of
  // the rare grade.
  EXPECT_EQ(gradeTile(handler->_uncommonFragment)->_countText->text, "<color=white>13/10</color>");
  EXPECT_EQ(gradeTile(handler->_rareFragment)->_countText->text, "<color=white>3</color>/10");
}

// Covers changes to the subscriber list from inside a callback. One removed during a raise is not
// called by it, and one added during a raise waits for the next.
TEST(InventoryClickEvent, SubscribersMayComeAndGoDuringARaise) {
  Inventory::ItemClickEvent event;
  std::vector<std::string> calls;
  // Declared ahead of the first callback, which captures both by reference. The id of the second
  // subscriber is filled in before the raise, so the callback sees the real value.
  Inventory::ItemClickEvent::Id second = 0;
  Inventory::ItemClickEvent::Id third = 0;
  const auto first = event.Subscribe([&](int id) {
    calls.push_back("first " + std::to_string(id));
    event.Unsubscribe(second);  // not called after its removal
    third = event.Subscribe([&](int i) { calls.push_back("third " + std::to_string(i)); });
  });
  second = event.Subscribe([&](int id) { calls.push_back("second " + std::to_string(id)); });
  event.Raise(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"first 1"}));
  // The two left are the first and the third: the second was removed and the third added during
  // the raise.
  EXPECT_EQ(event.SubscriberCount(), 2);

  calls.clear();
  // Removed before the next raise, since its callback would otherwise run again and subscribe
  // another "third".
  event.Unsubscribe(first);
  event.Unsubscribe(first);   // twice is harmless
  event.Unsubscribe(second);  // a stale id misses the slot's new owner
  event.Raise(2);
  // The third being called shows that neither repeated removal touched it, although it took over
  // the slot the second had used.
  EXPECT_EQ(calls, (std::vector<std::string>{"third 2"}));
  event.Unsubscribe(third);
  EXPECT_FALSE(event.HasSubscribers());
}

}  // namespace
}  // namespace inventory_test
