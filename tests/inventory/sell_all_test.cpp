// Selling every weapon at once: the value of what the sale removes (applied elements in;
// fragments, cases, boxes and gifts neither counted nor sold), the payout a fifth lower and worked
// out from the removed entries at the confirmation, the caption in each language and after every
// sale, the list afterwards; and the help menu that opens at the finger.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "battlepass/battle_pass_core.h"
#include "inventory/context_menu.h"
#include "inventory/context_menu_controller.h"
#include "inventory_fixture.h"
#include "shell/toast.h"

namespace inventory_test {
namespace {

class InventorySellAll : public InventoryFixture {
 protected:
  // The screen's confirmation layer, as the assembly puts it over the panels.
  InventorySellAll() {
    engine::BuildScope scope(eng.scene());
    shell::BuildToast(canvas);
  }
  SellAll::SellAllButton* Button() const {
    return inventoryPanel->GetComponentInChildren<SellAll::SellAllButton>();
  }
  SellAll::SellAllItemPanel* Panel() const { return Button()->sellAllItemPanel.get(); }
  // What the confirmation over the screen says now; empty when none is shown.
  std::string ToastText() const {
    const Toast* toast = Toast::instance.get();
    return toast ? toast->Message() : std::string();
  }
  void ClearStorage() {
    for (const StorageItem& e : Storage::GetStorage().storageItems.ToVector()) {
      Storage::RemoveItem(e.storageId);
    }
  }
};

TEST_F(InventorySellAll, TotalPayoutAndWhatStays) {
  struct Case {
    const char* what;
    std::function<void()> fill;
    std::string total;
    std::string payout;
    float credited;
    int left;  // entries left after the sale
  };
  const std::vector<Case> cases = {
      {"two weapons, one with a sticker",
       [this] {
         ApplyElements(AddWeapon(RIFLE_100), {STICKER_10});
         AddWeapon(SMG_50);
       },
       "160", "128", 128.0f, 0},
      {"ten fragments priced 5 neither count nor go",
       [this] {
         ApplyElements(AddWeapon(RIFLE_100), {STICKER_10});
         AddWeapon(SMG_50);
         AddFragments("798", 10);
       },
       "160", "128", 128.0f, 10},
      {"containers count nothing and stay",
       [this] {
         Add(ItemType::Case, "1C");
         Add(ItemType::Box, "1B");
         Add(ItemType::Gift, "");
         AddWeapon(SMG_50);
       },
       "50", "40", 40.0f, 3},
      {"an unsellable weapon counts -1 and is sold too",
       [this] {
         AddWeapon(MEDAL);
         AddWeapon(RIFLE_100);
       },
       "99", "79.2", 79.2f, 0},
      {"empty", [] {}, "0", "0", 0.0f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearStorage();
    c.fill();
    ShowInventory();
    ASSERT_FALSE(Panel()->gameObject().activeSelf());
    Tap(*Button()->button);
    ASSERT_TRUE(Panel()->gameObject().activeSelf());
    EXPECT_EQ(Panel()->price->text, c.total);
    EXPECT_EQ(Panel()->realPrice->text, c.payout);
    const float gold = Storage::Gold();
    ForgetSounds();
    TapButton(*Panel()->sell);
    EXPECT_FLOAT_EQ(Storage::Gold(), gold + c.credited);
    EXPECT_EQ(static_cast<int>(Storage::GetStorage().storageItems.size()), c.left);
    EXPECT_EQ(CountEntries(ItemType::Weapon, "30") + CountEntries(ItemType::Weapon, "31"), 0);
    EXPECT_FALSE(Panel()->gameObject().activeSelf());
    EXPECT_EQ(Plays(coinsClip), 1);
  }
}

TEST_F(InventorySellAll, SaleTakesTheSoldRowsOffTheShownListAndCountsNoSale) {
  AddWeapon(RIFLE_100);
  AddWeapon(SMG_50);
  const int gift = Add(ItemType::Gift, "");
  ShowInventory();
  ASSERT_EQ(Tiles().size(), 3u);
  ASSERT_TRUE(handler->IsNew(handler->_items[0]));
  Tap(*Button()->button);
  TapButton(*Panel()->sell);
  EXPECT_EQ(ToastText(), "Weapons sold: 2  +120 G");
  EXPECT_TRUE(inventoryPanel->activeSelf());
  // The list stays the one shown (no panel switch): the gift keeps this listing's new mark.
  ASSERT_EQ(handler->RowCount(), 1);
  EXPECT_TRUE(handler->IsNew(*handler->RowAt(0)));
  ASSERT_TRUE(TileOf(gift));
  EXPECT_TRUE(TileOf(gift)->NewItem()->activeSelf());
  EXPECT_EQ(Order(), std::vector<int>{gift});
  EXPECT_EQ(CountText(), "<color=#808080>Items: </color>1");
  EXPECT_EQ(Button()->text->text, "Sell all for <color=#FFE5BD>G 0</color>");
  EXPECT_FALSE(eng.prefs().has(BattlePassCore::SellTag()));
  EXPECT_FALSE(eng.prefs().has(BattlePassCore::DailySellTag()));
}

TEST_F(InventorySellAll, PayoutIsForExactlyTheEntriesTheSaleRemoves) {
  AddWeapon(RIFLE_100);
  const int sold = AddWeapon(SMG_50);
  ShowInventory();
  Tap(*Button()->button);
  EXPECT_FLOAT_EQ(Panel()->_real, 120.0f);
  // One weapon leaves and another arrives while the confirmation is up: the sale pays for what
  // it removes at that moment.
  Storage::RemoveItem(sold);
  AddWeapon(PISTOL_0);
  AddWeapon(RIFLE_100);
  const float gold = Storage::Gold();
  TapButton(*Panel()->sell);
  EXPECT_FLOAT_EQ(Storage::Gold(), gold + 160.0f);
  EXPECT_EQ(CountEntries(ItemType::Weapon, "30") + CountEntries(ItemType::Weapon, "32"), 0);
}

TEST_F(InventorySellAll, PressingAgainWithOnlyFragmentsLeftPaysNothing) {
  // Fragments are not sold, so they must not be paid for: pressing again and again with only
  // fragments held once made gold out of nothing.
  AddFragments("798", 3);
  AddWeapon(SMG_50);
  ShowInventory();
  const float gold = Storage::Gold();
  for (int press = 0; press < 3; ++press) {
    SCOPED_TRACE(press);
    Tap(*Button()->button);
    TapButton(*Panel()->sell);
    Frames(1);
    EXPECT_FLOAT_EQ(Storage::Gold(), gold + 40.0f);
    EXPECT_EQ(CountEntries(ItemType::Fragment, "798"), 3);
    EXPECT_EQ(Button()->text->text, "Sell all for <color=#FFE5BD>G 0</color>");
  }
}

TEST_F(InventorySellAll, CaptionIsComposedWhenShownInThePlayersLanguage) {
  ApplyElements(AddWeapon(RIFLE_100), {STICKER_10});
  AddWeapon(SMG_50);
  struct Case {
    SystemLanguage language;
    std::string caption;
  };
  const std::vector<Case> cases = {
      {SystemLanguage::English, "Sell all for <color=#FFE5BD>G 160</color>"},
      {SystemLanguage::Russian, "Продавать все за <color=#FFE5BD>G 160</color>"},
      {SystemLanguage::Ukrainian, "Продати все за <color=#FFE5BD>G 160</color>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    LanguageContoller::ChangeLanguage(c.language);
    ShowInventory();
    EXPECT_EQ(Button()->text->text, c.caption);
  }
  // A sale while the button stays shown is taken off its caption.
  Item* tile = Tiles().front();
  ASSERT_EQ(tile->currentWeapon->id, SMG_50);
  handler->SellItem(*tile->currentWeapon, tile, {}, 0.0f);
  handler->_sellButton->Press();
  Frames(1);
  EXPECT_EQ(Button()->text->text, "Продати все за <color=#FFE5BD>G 110</color>");
  EXPECT_EQ(ToastText(), "Продано: Smg | Fifty  +50 G");
}

TEST_F(InventorySellAll, HelpMenuOpensWithItsCornerAtTheFinger) {
  engine::Object* help = inventoryPanel->Find("Content/Header/Help");
  ASSERT_TRUE(help);
  auto* contextMenu = help->GetComponent<Inventory::ContextMenu>();
  ASSERT_TRUE(contextMenu);
  engine::Object* menu = &contextMenu->_contextMenuController->gameObject();
  ASSERT_FALSE(menu->activeSelf());
  Frames(1);
  const engine::Vec2 finger = eng.ui().CanvasRect(*help).center() + engine::Vec2{10, -6};
  TapAt(finger);
  ASSERT_TRUE(menu->activeSelf());
  const engine::Rect r = eng.ui().CanvasRect(*menu);
  EXPECT_NEAR(r.x, finger.x, 0.5f);
  EXPECT_NEAR(r.y + r.height, finger.y, 0.5f);
  // Tapping the menu closes it.
  Tap(*menu);
  EXPECT_FALSE(menu->activeSelf());
}

}  // namespace
}  // namespace inventory_test
