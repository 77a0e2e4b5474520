// Selling every weapon at once: the inventory's value (applied elements in, fragments counted but
// kept), the payout a fifth lower and fixed when the confirmation is shown, the caption in each
// language, the rebuilt list afterwards; and the help menu that opens at the finger.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "battlepass/battle_pass_core.h"
#include "inventory/context_menu.h"
#include "inventory/context_menu_controller.h"
#include "inventory_fixture.h"

namespace inventory_test {
namespace {

class InventorySellAll : public InventoryFixture {
 protected:
  SellAll::SellAllButton* Button() const {
    return inventoryPanel->GetComponentInChildren<SellAll::SellAllButton>();
  }
  SellAll::SellAllItemPanel* Panel() const { return Button()->sellAllItemPanel.get(); }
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
      {"ten fragments priced 5 count and stay",
       [this] {
         ApplyElements(AddWeapon(RIFLE_100), {STICKER_10});
         AddWeapon(SMG_50);
         AddFragments("798", 10);
       },
       "210", "168", 168.0f, 10},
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

TEST_F(InventorySellAll, SaleRebuildsTheListAndCountsNoSale) {
  AddWeapon(RIFLE_100);
  AddWeapon(SMG_50);
  const int gift = Add(ItemType::Gift, "");
  ShowInventory();
  ASSERT_EQ(Tiles().size(), 3u);
  Tap(*Button()->button);
  TapButton(*Panel()->sell);
  EXPECT_TRUE(inventoryPanel->activeSelf());
  EXPECT_EQ(Order(), std::vector<int>{gift});
  EXPECT_EQ(CountText(), "<color=#808080>Items: </color>1");
  EXPECT_EQ(Button()->text->text, "Sell all for <color=#FFE5BD>G 0</color>");
  EXPECT_FALSE(eng.prefs().has(BattlePassCore::SellTag()));
  EXPECT_FALSE(eng.prefs().has(BattlePassCore::DailySellTag()));
}

TEST_F(InventorySellAll, PayoutIsTheOneShownEvenIfTheInventoryChangedSince) {
  AddWeapon(RIFLE_100);
  ShowInventory();
  Tap(*Button()->button);
  EXPECT_FLOAT_EQ(Panel()->_real, 80.0f);
  AddWeapon(SMG_50);  // arrives while the confirmation is up
  const float gold = Storage::Gold();
  TapButton(*Panel()->sell);
  EXPECT_FLOAT_EQ(Storage::Gold(), gold + 80.0f);
  EXPECT_EQ(CountEntries(ItemType::Weapon, "31"), 0);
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
  // A sale while the button stays shown leaves its caption as it was.
  Item* tile = Tiles().front();
  handler->SellItem(*tile->currentWeapon, tile, {}, 0.0f);
  handler->_sellButton->Press();
  EXPECT_EQ(Button()->text->text, "Продати все за <color=#FFE5BD>G 160</color>");
}

TEST_F(InventorySellAll, HelpMenuOpensWithItsCornerAtTheFinger) {
  engine::Object* help = inventoryPanel->Find("Content/Header/Help");
  ASSERT_TRUE(help);
  auto* opener = help->GetComponent<Inventory::ContextMenu>();
  ASSERT_TRUE(opener);
  engine::Object* menu = &opener->_contextMenuController->gameObject();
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
