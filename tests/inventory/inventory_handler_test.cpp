// The inventory list: tiles built newest first with fragments collapsed per grade, the count,
// the three orders over two calls and after the panel is shown again, and the sale of one weapon
// through the confirmation panel, bound to the entry it was opened for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battlepass/battle_pass_core.h"
#include "inventory_fixture.h"
#include "platform/core/math.h"
#include "shell/number_format.h"

namespace inventory_test {
namespace {

using NumberFormat::FormatGeneral;

class InventoryList : public InventoryFixture {};

TEST_F(InventoryList, CountCaptionFollowsTheLanguage) {
  struct Case {
    SystemLanguage language;
    int weapons;
    std::string text;
  };
  const std::vector<Case> cases = {
      {SystemLanguage::English, 0, "<color=#808080>Items: </color>0"},
      {SystemLanguage::Russian, 0, "<color=#808080>Предметов: </color>0"},
      {SystemLanguage::Ukrainian, 2, "<color=#808080>Предметів: </color>2"},
      {SystemLanguage::English, 3, "<color=#808080>Items: </color>3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    for (const StorageItem& e : Storage::GetStorage().storageItems.ToVector()) {
      Storage::RemoveItem(e.storageId);
    }
    for (int i = 0; i < c.weapons; ++i) AddWeapon(RIFLE_100);
    LanguageContoller::ChangeLanguage(c.language);
    ShowInventory();
    EXPECT_EQ(CountText(), c.text);
    EXPECT_EQ(static_cast<int>(Tiles().size()), c.weapons);
  }
}

// With the battle-pass track: level 1 is reached with no stars, and its free reward (a random case)
// is granted when the list is first shown (the inventory is the home panel, shown at start), before
// the list is built; later showings grant nothing more.
class InventoryWithTrack : public InventoryFixture {
 protected:
  InventoryWithTrack() : InventoryFixture(InventoryCatalogue(true)) {}
};

TEST_F(InventoryWithTrack, ReachedRewardsAreListedWhenTheListIsShown) {
  const std::vector<StorageItem> atStart = Storage::GetStorage().storageItems.ToVector();
  ASSERT_EQ(atStart.size(), 1u);
  EXPECT_EQ(atStart[0].itemType, ItemType::Case);
  EXPECT_TRUE(eng.prefs().has("VIZEREDEZ_/FreePass_check_0"));
  ASSERT_EQ(Tiles().size(), 1u);
  EXPECT_EQ(Tiles()[0]->StorageId(), atStart[0].storageId);

  const int weapon = AddWeapon(RIFLE_100);
  inventoryPanel->SetActive(false);
  ShowInventory();
  EXPECT_EQ(Order(), (std::vector<int>{weapon, atStart[0].storageId}));
  EXPECT_EQ(Storage::GetStorage().storageItems.size(), 2u);
}

TEST_F(InventoryList, FragmentsCollapseIntoOneTilePerGradeNewestFirst) {
  const int weapon = AddWeapon(RIFLE_100);
  const std::vector<int> uncommon = AddFragments("798", 12);
  const std::vector<int> rare = AddFragments("799", 3);
  AddFragments("797", 1);  // outside the grade table
  const int gift = Add(ItemType::Gift, "");
  ShowInventory();

  // Newest first; each grade's tile stands where its newest fragment stands.
  EXPECT_EQ(Order(), (std::vector<int>{gift, rare.back(), uncommon.back(), weapon}));
  EXPECT_EQ(CountText(), "<color=#808080>Items: </color>4");
  Item* tile = TileOf(uncommon.back());
  ASSERT_TRUE(tile);
  EXPECT_EQ(tile->_storageIds, std::vector<int>(uncommon.rbegin(), uncommon.rend()));
  ASSERT_GE(handler->_uncommonFragment, 0);
  EXPECT_EQ(handler->_items[static_cast<std::size_t>(handler->_uncommonFragment)].entry.storageId,
            tile->StorageId());
  EXPECT_EQ(handler->_unFragmentCount, 12);
  EXPECT_EQ(handler->_rareFragmentCount, 3);

  // Hiding gives the tiles back; the rows are kept for the next showing.
  inventoryPanel->SetActive(false);
  EXPECT_EQ(handler->RowCount(), 4);
}

TEST_F(InventoryList, ShowingAgainListsTheKeptRowsOnlyWhileTheStorageIsUnchanged) {
  const int first = AddWeapon(RIFLE_100);
  const std::vector<int> uncommon = AddFragments("798", 2);
  ShowInventory();
  ASSERT_TRUE(TileOf(first));
  EXPECT_TRUE(TileOf(first)->NewItem()->activeSelf());
  const Inventory::InventoryRow* kept = handler->RowAt(0);

  // Unchanged: the same rows, every one of them listed before.
  ShowInventory();
  EXPECT_EQ(handler->RowAt(0), kept);
  EXPECT_EQ(Order(), (std::vector<int>{uncommon.back(), first}));
  EXPECT_FALSE(TileOf(first)->NewItem()->activeSelf());
  EXPECT_FALSE(TileOf(uncommon.back())->NewItem()->activeSelf());

  // Each kind of change made while the list was hidden is listed on the next showing.
  const int second = AddWeapon(SMG_50);
  ShowInventory();
  EXPECT_EQ(Order(), (std::vector<int>{second, uncommon.back(), first}));
  EXPECT_TRUE(TileOf(second)->NewItem()->activeSelf());
  EXPECT_FALSE(TileOf(first)->NewItem()->activeSelf());

  Storage::RemoveItem(uncommon.back());
  ShowInventory();
  EXPECT_EQ(Order(), (std::vector<int>{second, uncommon.front(), first}));
  EXPECT_EQ(TileOf(uncommon.front())->_storageIds, std::vector<int>{uncommon.front()});
  EXPECT_EQ(CountText(), "<color=#808080>Items: </color>3");

  // A whole new list (a load) with the same numbers and counts is still a new list.
  eng.prefs().setString("Storage", R"({"gold":5,"coins":5,"storageItems":[{"itemType":0,)"
                                   R"("itemId":"31","storageId":)" +
                                       std::to_string(first) + "}]}");
  Storage::Init();
  ShowInventory();
  EXPECT_EQ(Order(), std::vector<int>{first});
  ASSERT_TRUE(TileOf(first));
  EXPECT_EQ(TileOf(first)->itemID, "31");
}

TEST_F(InventoryList, EachFragmentIdOfTheGradeTableHasItsTileAndNoOtherIdHasOne) {
  struct Case {
    std::string itemId;
    int InventoryHandler::*tile;  // the grade's row; null: no tile expected
  };
  const std::vector<Case> cases = {
      {"798", &InventoryHandler::_uncommonFragment},
      {"799", &InventoryHandler::_rareFragment},
      {"800", &InventoryHandler::_epicFragment},
      {"801", &InventoryHandler::_legendaryFragment},
      {"802", &InventoryHandler::_arcaneFragment},
      {"803", &InventoryHandler::_namelessFragment},
      {"797", nullptr},
      {"804", nullptr},
      {"0798", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.itemId);
    for (const StorageItem& e : Storage::GetStorage().storageItems.ToVector()) {
      Storage::RemoveItem(e.storageId);
    }
    const int id = Add(ItemType::Fragment, c.itemId);
    ShowInventory();
    if (c.tile) {
      ASSERT_EQ(Tiles().size(), 1u);
      ASSERT_EQ(handler->*c.tile, 0);
      EXPECT_EQ(handler->_items[0].entry.storageId, id);
      EXPECT_EQ(TileOf(id)->_storageIds, std::vector<int>{id});
    } else {
      EXPECT_TRUE(Tiles().empty());
      EXPECT_EQ(CountText(), "<color=#808080>Items: </color>0");
    }
  }
}

class InventoryOrders : public InventoryFixture {
 protected:
  InventoryOrders() {
    // Storage order: the order the tiles are created in is the reverse.
    knife = AddWeapon(KNIFE_CASE4);  // CASE4, 50
    box = Add(ItemType::Box, "1B");
    rifle = AddWeapon(RIFLE_100);  // COMMON, 100
    smg = AddWeapon(SMG_50);       // RARE, 50... priced 50 like the knife
    caseEntry = Add(ItemType::Case, "1C");
    split = AddWeapon(SPLIT_60);                // COMMON and RARE, 60
    fragments = AddFragments("798", 2).back();  // priced 5
    gift = Add(ItemType::Gift, "");
    ShowInventory();
    // _items order (creation): gift, fragments, split, case, smg, rifle, box, knife.
  }
  float ArrowZ(const engine::Ref<engine::Object>& arrow) const {
    return engine::EulerFromQuat(arrow->transform().localRotation()).z;
  }
  int knife = 0, box = 0, rifle = 0, smg = 0, caseEntry = 0, split = 0, fragments = 0, gift = 0;
};

TEST_F(InventoryOrders, RaritySortAlternatesAndRestartsWhenShownAgain) {
  // The first call: the last rarity first, each rarity and the non-weapons in reverse _items
  // order; the split weapon is moved twice and stays where its later (COMMON) place puts it.
  const std::vector<int> rarestFirst = {knife, smg, split, rifle, box, caseEntry, fragments, gift};
  // The second: the non-weapons in _items order, then the commonest rarity on.
  const std::vector<int> commonestNext = {gift,  fragments, caseEntry, box,
                                          split, rifle,     smg,       knife};
  handler->SortByRarity();
  EXPECT_EQ(Order(), rarestFirst);
  EXPECT_TRUE(handler->_isRarityUp);
  EXPECT_TRUE(handler->_rarityArrow->activeSelf());
  EXPECT_FLOAT_EQ(ArrowZ(handler->_rarityArrow), 0.0f);
  EXPECT_EQ(handler->_rarityText->color, (engine::Color{1, 1, 1, 1}));

  handler->SortByRarity();
  EXPECT_EQ(Order(), commonestNext);
  EXPECT_FALSE(handler->_isRarityUp);
  EXPECT_NEAR(std::abs(ArrowZ(handler->_rarityArrow)), 180.0f, 0.01f);

  // The price sort hides the rarity arrow and greys its caption; the rarity direction stays.
  handler->SortByPrice();
  EXPECT_FALSE(handler->_rarityArrow->activeSelf());
  EXPECT_EQ(handler->_rarityText->color, (engine::Color{0.5f, 0.5f, 0.5f, 1}));
  handler->SortByRarity();
  EXPECT_EQ(Order(), rarestFirst);

  // Shown again: both directions start over, arrows hidden, captions grey.
  ShowInventory();
  EXPECT_FALSE(handler->_rarityArrow->activeSelf());
  EXPECT_FALSE(handler->_priceArrow->activeSelf());
  EXPECT_EQ(handler->_priceText->color, (engine::Color{0.5f, 0.5f, 0.5f, 1}));
  handler->SortByRarity();
  EXPECT_EQ(Order(), rarestFirst);
}

TEST_F(InventoryOrders, PriceSortAlternatesWithContainersFirst) {
  handler->SortByPrice();
  ASSERT_EQ(Order().size(), 8u);
  // Cases, boxes and gifts first in reverse _items order, then the dearest first.
  const std::vector<int> first = Order();
  EXPECT_EQ(std::vector<int>(first.begin(), first.begin() + 3),
            (std::vector<int>{box, caseEntry, gift}));
  EXPECT_EQ(first[3], rifle);
  EXPECT_EQ(first[4], split);
  EXPECT_EQ(first[7], fragments);
  // The two priced 50 follow in either order.
  EXPECT_TRUE((first[5] == smg && first[6] == knife) || (first[5] == knife && first[6] == smg));
  EXPECT_TRUE(handler->_isPriceUp);
  EXPECT_FLOAT_EQ(ArrowZ(handler->_priceArrow), 0.0f);
  EXPECT_EQ(handler->_priceText->color, (engine::Color{1, 1, 1, 1}));

  handler->SortByPrice();
  const std::vector<int> second = Order();
  EXPECT_EQ(std::vector<int>(second.begin(), second.begin() + 3),
            (std::vector<int>{box, caseEntry, gift}));
  EXPECT_EQ(second[3], fragments);
  EXPECT_EQ(second[6], split);
  EXPECT_EQ(second[7], rifle);
  EXPECT_FALSE(handler->_isPriceUp);
  EXPECT_NEAR(std::abs(ArrowZ(handler->_priceArrow)), 180.0f, 0.01f);

  ShowInventory();
  handler->SortByPrice();
  EXPECT_TRUE(handler->_isPriceUp);
  EXPECT_EQ(Order()[3], rifle);
}

TEST_F(InventoryOrders, NewEntriesFirstKeepsDirectionsAndArrows) {
  // Listed once already: every mark is off. Two new entries arrive, then the list is shown.
  const int newer = AddWeapon(PISTOL_0);
  ShowInventory();
  const int newest = AddWeapon(SMG_50);
  ShowInventory();  // `newest` is marked now; `newer` was seen by the previous showing
  ASSERT_TRUE(TileOf(newest)->NewItem()->activeSelf());
  ASSERT_FALSE(TileOf(newer)->NewItem()->activeSelf());
  handler->SortByRarity();
  handler->SortByKeyPresence();
  const std::vector<int> order = Order();
  EXPECT_EQ(order.front(), newest);
  // The others in _items order, reversed by the way an order is applied.
  EXPECT_EQ(std::vector<int>(order.begin() + 1, order.end()),
            (std::vector<int>{knife, box, rifle, smg, caseEntry, split, fragments, gift, newer}));
  EXPECT_TRUE(handler->_isRarityUp);
  EXPECT_TRUE(handler->_rarityArrow->activeSelf());
  EXPECT_FALSE(handler->_priceArrow->activeSelf());
}

class InventorySale : public InventoryFixture {
 protected:
  int SellCounters() const {
    return eng.prefs().getInt(BattlePassCore::DailySellTag(), 0) * 1000 +
           eng.prefs().getInt(BattlePassCore::SellTag(), 0);
  }
  void OpenSale(int storageId) {
    Item* tile = TileOf(storageId);
    ASSERT_TRUE(tile);
    PressTile(tile);
    ASSERT_TRUE(tile->_sellButton->gameObject().activeSelf());
    TapButton(*tile->_sellButton);
    ASSERT_TRUE(handler->_sellPanel->activeSelf());
  }
};

TEST_F(InventorySale, SaleWithStickersShowsAndCreditsTheirValue) {
  const int rifle = AddWeapon(RIFLE_100);
  ApplyElements(rifle, {STICKER_30});
  const int other = AddWeapon(SMG_50);
  ShowInventory();
  const float gold = Storage::Gold();

  OpenSale(rifle);
  EXPECT_EQ(handler->_priceNoCommission->text, "156");
  EXPECT_EQ(handler->_priceWithCommission->text, "130");
  EXPECT_EQ(handler->_weaponName->text, "Rifle | Hundred");
  EXPECT_TRUE(handler->_gradSprite->gameObject().activeSelf());
  EXPECT_EQ(handler->_gradSprite->sprite.path, "Rarity/grad_COMMON");
  EXPECT_EQ(Storage::Gold(), gold);  // nothing changes before the confirmation

  ForgetSounds();
  TapButton(*handler->_sellButton);
  EXPECT_FALSE(handler->_sellPanel->activeSelf());
  EXPECT_EQ(Storage::Gold(), gold + 130.0f);
  EXPECT_FALSE(HasEntry(rifle));
  EXPECT_EQ(Inventory::FindCustomData(rifle), nullptr);
  EXPECT_EQ(SellCounters(), 1001);
  EXPECT_EQ(Order(), std::vector<int>{other});
  EXPECT_EQ(CountText(), "<color=#808080>Items: </color>1");
  EXPECT_EQ(Plays(clickClip), 1);
  EXPECT_EQ(Plays(coinsClip), 1);
}

TEST_F(InventorySale, PanelOpenedForOneTileThenAnotherSellsOnlyTheSecond) {
  const int first = AddWeapon(RIFLE_100);
  const int second = AddWeapon(SMG_50);
  ShowInventory();
  const float gold = Storage::Gold();
  OpenSale(first);
  Tap(*LayoutKit::OverlayDialog(handler->_sellPanel.get())->Find("Close"));
  ASSERT_FALSE(handler->_sellPanel->activeSelf());
  OpenSale(second);
  EXPECT_EQ(handler->_sellButton->onClick.listenerCount(), 1);
  TapButton(*handler->_sellButton);
  EXPECT_EQ(Storage::Gold(), gold + 50.0f);
  EXPECT_TRUE(HasEntry(first));
  EXPECT_FALSE(HasEntry(second));
  EXPECT_EQ(SellCounters(), 1001);
}

TEST_F(InventorySale, ConfirmationSellsTheEntryItWasOpenedForNotATile) {
  const int keep = AddWeapon(RIFLE_100);
  const int target = AddWeapon(SMG_50);
  ShowInventory();
  const float gold = Storage::Gold();

  // The entry goes while the confirmation is up, and a new item takes its number: not paid for.
  OpenSale(target);
  Storage::RemoveItem(target);
  const int reused = AddWeapon(PISTOL_0);
  ASSERT_EQ(reused, target);
  TapButton(*handler->_sellButton);
  EXPECT_FALSE(handler->_sellPanel->activeSelf());
  EXPECT_EQ(Storage::Gold(), gold);
  EXPECT_TRUE(HasEntry(reused));
  EXPECT_EQ(SellCounters(), 0);

  // The list is rebuilt while the confirmation stays up: the tile it was opened from is gone,
  // the entry is still there and is the one sold.
  ShowInventory();
  OpenSale(keep);
  inventoryPanel->SetActive(false);
  inventoryPanel->SetActive(true);
  Frames(1);
  ASSERT_TRUE(handler->_sellPanel->activeSelf());
  TapButton(*handler->_sellButton);
  EXPECT_EQ(Storage::Gold(), gold + 100.0f);
  EXPECT_FALSE(HasEntry(keep));
  EXPECT_EQ(Order(), std::vector<int>{reused});
  EXPECT_EQ(SellCounters(), 1001);
}

TEST_F(InventorySale, RemovingATileWhoseEntryIsGoneRemovesOnlyTheTile) {
  const int rifle = AddWeapon(RIFLE_100);
  AddWeapon(SMG_50);
  ShowInventory();
  Storage::RemoveItem(rifle);
  handler->RemoveItem(TileOf(rifle));
  EXPECT_EQ(Tiles().size(), 1u);
  EXPECT_EQ(CountText(), "<color=#808080>Items: </color>1");
  EXPECT_EQ(Storage::GetStorage().storageItems.size(), 1u);
}

TEST_F(InventorySale, ALongListHasTilesForWhatIsInViewAndSellsFarDownWithoutARebuild) {
  // 600 entries, every tenth one with a sticker; the first listing marks them all seen.
  std::vector<int> ids;
  for (int i = 0; i < 600; ++i) {
    ids.push_back(AddWeapon(i % 2 ? RIFLE_100 : SMG_50));
    if (i % 10 == 0) ApplyElements(ids.back(), {STICKER_5});
  }
  ShowInventory();
  EXPECT_EQ(CountText(), "<color=#808080>Items: </color>600");
  EXPECT_LE(handler->_content->childCount(), 30);
  for (std::size_t i = 0; i < ids.size(); ++i) {
    const std::string seenKey = std::to_string(ids[i]) + (i % 2 ? "/30" : "/31");
    EXPECT_TRUE(eng.prefs().has(seenKey)) << seenKey;
  }
  // Far down the list (newest first: position 590 is the tenth entry), the tile shows its entry
  // with the mark, the sticker and the sell value of this listing.
  const int far = ids[9];
  Item* tile = handler->ScrollTo(far);
  ASSERT_TRUE(tile);
  Frames(1);
  EXPECT_EQ(tile->StorageId(), far);
  EXPECT_EQ(tile->gameObject().name, "inventoryItem" + std::to_string(far));
  EXPECT_TRUE(tile->NewItem()->activeSelf());
  const int stickered = ids[10];
  Item* withSticker = TileOf(stickered);
  ASSERT_TRUE(withSticker);
  EXPECT_TRUE(withSticker->stickers[0]->gameObject().activeSelf());
  EXPECT_FALSE(tile->stickers[0]->gameObject().activeSelf());

  // Sold from there: one row fewer, the rows after it move up, the list is not rebuilt.
  const float gold = Storage::Gold();
  OpenSale(far);
  TapButton(*handler->_sellButton);
  EXPECT_FLOAT_EQ(Storage::Gold(), gold + 100.0f);
  EXPECT_EQ(CountText(), "<color=#808080>Items: </color>599");
  std::vector<int> expected(ids.rbegin(), ids.rend());
  expected.erase(std::find(expected.begin(), expected.end(), far));
  EXPECT_EQ(Order(), expected);
  EXPECT_FALSE(TileOf(far));
  Frames(1);
  Item* next = TileOf(ids[8]);
  ASSERT_TRUE(next);
  EXPECT_TRUE(next->NewItem()->activeSelf());  // still this listing's mark
  EXPECT_EQ(SellCounters(), 1001);

  // Shown again, every entry has been listed before: no marks, wherever it is scrolled.
  ShowInventory();
  for (int id : {ids[599], ids[300], ids[0]}) {
    Item* t = handler->ScrollTo(id);
    ASSERT_TRUE(t) << id;
    EXPECT_FALSE(t->NewItem()->activeSelf()) << id;
  }
}

TEST(InventoryNumbers, GeneralAndOneDecimalForms) {
  struct Case {
    float value;
    std::string general;
    std::string oneDecimal;
  };
  const std::vector<Case> cases = {
      {130.0f, "130", "130"},
      {130.0f * 1.2f, "156", "156"},
      {12.5f, "12.5", "12.5"},
      {0.0f, "0", ""},
      {0.25f, "0.25", ".3"},
      {0.04f, "0.04", ""},
      {112.0f, "112", "112"},
      {99.95f, "99.95", "100"},
      {-1.0f, "-1", "-1"},
      {1234567.0f, "1234567", "1234567"},
      {12345678.0f, "1.234568E+07", "12345680"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(NumberFormat::FormatGeneral(c.value), c.general);
    EXPECT_EQ(NumberFormat::FormatOneDecimal(c.value), c.oneDecimal);
  }
}

}  // namespace
}  // namespace inventory_test
