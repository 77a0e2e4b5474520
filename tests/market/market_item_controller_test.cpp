// The market page of one weapon: what it shows, a purchase and a sale end to end with the gold and
// the battle-pass counters, gold short of the price when the page is filled and when the player
// confirms, fragment records, and the way back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battlepass/battle_pass_core.h"
#include "market_fixture.h"
#include "shell/toast.h"

namespace market_test {
namespace {

// The tests open the page for a weapon, press its controls and then read what changed: gold and
// entries in Storage, counters in the preferences, the open dialogs and the toast. ShowPage stores
// the weapon in MarketStorage before it opens the panel, because the page fills itself from there.
// A purchase runs from a seller row through the purchase panel to its confirm, a sale from the
// sell button through the sale panel to its confirm. Either one fills the page again, so the
// notices and the sell button are checked after the deal as well.
class MarketPage : public MarketFixture {
 protected:
  // The screen's confirmation layer, as the assembly puts it over the panels.
  MarketPage() {
    // The base constructor has closed its own build scope by now, so adding objects to the scene
    // takes a new one. The canvas already exists at this point.
    engine::BuildScope scope(eng.scene());
    shell::BuildToast(canvas);
  }
  // A key that was never written reads as 0, so a fresh player starts at zero without any setup.
  int DailyBuys() { return Counter(BattlePassCore::DailyBuyTag()); }
  int SeasonBuys() { return Counter(BattlePassCore::BuyTag()); }
  int DailySales() { return Counter(BattlePassCore::DailySellTag()); }
  int SeasonSales() { return Counter(BattlePassCore::SellTag()); }
  // The first seller row's buy button, then the purchase panel's confirm.
  void Buy() {
    Tap(*page->_auctions[0].buyButton);
    Tap(*page->_buy);
  }
  // Needs at least one owned copy when the page is filled; without one the sell button is not
  // interactable.
  void Sell() {
    Tap(*page->_sellButton);
    Tap(*page->_sell);
  }
  bool Shown(const engine::Ref<engine::Object>& o) const { return o->activeSelf(); }
  // What the confirmation over the screen says now; empty when none is shown.
  std::string ToastText() const {
    const Toast* toast = Toast::instance.get();
    return toast ? toast->Message() : std::string();
  }
};

TEST_F(MarketPage, ShowsTheWeaponItsPricesAndItsSellers) {
  struct Case {
    int id;
    std::string name;  // the label with the StatTrack prefix
    bool statTrack;
    std::string picture;
    std::string price;
    std::string listed;  // price x 1.2
  };
  // The three cases differ in where the data comes from. RIFLE has a list picture that replaces
  // its sprite, while the others fall back to the sprite. CHARM has no case grade, so its "Rare"
  // comes from the box grade. The listed price is 480 x 1.2 = 576 and 12 x 1.2 = 14.4.
  const std::vector<Case> cases = {
      {RIFLE_ST, "<color=#FFAD41>STATTRACK* </color>Rifle | Storm", true, "Weapons/w3", "480",
       "576"},
      {RIFLE, "Rifle | Storm", false, "Weapons/w2_preview", "300", "360"},
      {CHARM, "Charm | Bell", false, "Weapons/w7", "12", "14.4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShowPage(c.id);
    // The catalogue name without the StatTrack prefix: the title carries the prefix, the two
    // dialogs do not.
    const std::string plain = WeaponOf(c.id).weaponName;
    EXPECT_EQ(page->_name->text, c.name);
    for (const auto* label : {&page->_prevBuyWeaponNameText, &page->_prevSellWeaponNameText}) {
      EXPECT_EQ((*label)->text, plain);
    }
    // The page itself names the weapon once, in its title, and states the grade.
    int naming = 0;
    // The search stays inside the panel's content because the dialogs, which lie beside it, name
    // the weapon too. PlainText drops the colour tags.
    for (const engine::Text* label :
         LayoutKit::PanelContent(itemPanel)->GetComponentsInChildren<engine::Text>()) {
      naming += label->PlainText().find(plain) != std::string::npos;
    }
    EXPECT_EQ(naming, 1);
    EXPECT_TRUE(page->_rarityLine->activeSelf());
    EXPECT_EQ(page->_rarityText->PlainText(), "Rarity: Rare");
    EXPECT_EQ(page->_statImage->gameObject().activeSelf(), c.statTrack);
    for (const auto* image : {&page->_previewImage, &page->_prevBuyImage, &page->_prevSellImage}) {
      EXPECT_EQ((*image)->sprite.path, c.picture);
    }
    EXPECT_EQ(page->_rarityImage->sprite.path, "Rarity/grad_RARE");
    EXPECT_EQ(page->_prevBuyRarityImage->sprite.path, "Rarity/grad_RARE");
    EXPECT_EQ(page->_collectionImage->sprite.path,
              c.id == CHARM ? "Collections/logo_C2" : "Collections/logo_C1");
    EXPECT_EQ(page->_prevBuyPriceText->text, c.price);
    EXPECT_EQ(page->_prevSellPriceText->text, c.price);
    // This is the price with the 1.2 factor; a sale credits the plain one, as the sale test shows.
    EXPECT_EQ(page->_prevSellPriceWithoutComissionText->text, c.listed);
    ASSERT_EQ(page->_auctions.size(), static_cast<std::size_t>(MarketLayout::SELLER_ROWS));
    int seller = 0;
    for (const MarketItemController::Auction& row : page->_auctions) {
      EXPECT_EQ(row.name->text, "Seller " + std::to_string(++seller));
      EXPECT_EQ(row.priceText->text, c.price);
      const std::string avatar = row.avatarImage->sprite.path;
      // Either picture is accepted because the test does not fix which avatar a seller gets.
      EXPECT_TRUE(avatar == "Avatars/a0" || avatar == "Avatars/a1") << avatar;
    }
    // Nothing owned: nothing to sell.
    EXPECT_FALSE(page->_sellButton->interactable());
    panels->OpenMarket();
  }
  // CHARM was the last case, so the label still holds its collection, C2.
  EXPECT_EQ(page->_collectionName->text, "Second Collection");
}

TEST_F(MarketPage, TheGradeAndTheKindReadInThePlayersLanguage) {
  struct Case {
    SystemLanguage language;
    int id;
    std::string rarity;  // the grade line, without its colours
    std::string title;   // the title, without its colours
  };
  // English keeps the catalogue's grade name; the relic grade (CASE4) has its translations; a
  // grade the table does not know (COMMON) keeps the catalogue's name in every language.
  const std::vector<Case> cases = {
      {SystemLanguage::English, KNIFE, "Rarity: Covert", "Knife | Fang"},
      {SystemLanguage::Russian, KNIFE, "Редкость: Реликвия", "Knife | Fang"},
      {SystemLanguage::Ukrainian, KNIFE, "Рідкість: Реліквія", "Knife | Fang"},
      {SystemLanguage::Russian, STICKER, "Редкость: Common", "Sticker | Star"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rarity);
    // The language is changed before the page is shown, so that the page is filled in it.
    LanguageContoller::ChangeLanguage(c.language);
    ShowPage(c.id);
    EXPECT_EQ(page->_rarityText->PlainText(), c.rarity);
    EXPECT_EQ(page->_name->PlainText(), c.title);
    // Raw text can be compared here because none of these weapons is StatTrack and the dialog
    // label carries no tags.
    EXPECT_EQ(page->_prevBuyWeaponNameText->text, c.title);
    panels->OpenMarket();
  }
}

TEST_F(MarketPage, CaptionsStayOnOneLineAndDialogTitlesClearTheirCloseControl) {
  for (SystemLanguage language :
       {SystemLanguage::English, SystemLanguage::Russian, SystemLanguage::Ukrainian}) {
    SCOPED_TRACE(static_cast<int>(language));
    LanguageContoller::ChangeLanguage(language);
    ShowMarket();
    for (const char* path :
         {"Content/Header/SortRarity/LabelBox/Label", "Content/Header/SortPrice/LabelBox/Label"}) {
      EXPECT_TRUE(FitsOneLine(*marketPanel->Find(path)->GetComponent<engine::Text>())) << path;
    }
    ShowFilters();
    for (const char* path : {"Content/Name/Add", "Content/Reset", "Content/Apply"}) {
      EXPECT_TRUE(FitsOneLine(*filterPanel->Find(path)->GetComponentInChildren<engine::Text>()))
          << path;
    }
    // The StatTrack prefix makes this title longer than the bare weapon name, which is the harder
    // case for one line.
    ShowPage(RIFLE_ST);
    EXPECT_TRUE(FitsOneLine(*page->_name));
    EXPECT_TRUE(FitsOneLine(*page->_rarityText));
    for (const char* path : {"Content/Inspect", "Content/Sell", "Content/Seller0/Buy"}) {
      EXPECT_TRUE(FitsOneLine(*itemPanel->Find(path)->GetComponentInChildren<engine::Text>()))
          << path;
    }
    for (const char* dialog : {"BuyPanel", "SellPanel", "AdPanel"}) {
      engine::Object* overlay = itemPanel->Find(dialog);
      // The dialogs are switched on directly, since taps would bring up AdPanel only with gold
      // short of the price. The frame after it lets the layout settle before rectangles are
      // measured.
      overlay->SetActive(true);
      Frames(1);
      engine::Object* title = overlay->Find("Dialog/Title");
      EXPECT_TRUE(FitsOneLine(*title->GetComponentInChildren<engine::Text>())) << dialog;
      EXPECT_FALSE(title->worldRect().Overlaps(overlay->Find("Dialog/Close")->worldRect()))
          << dialog;
      overlay->SetActive(false);
    }
    panels->OpenMarket();
  }
}

TEST_F(MarketPage, APurchaseChargesThePriceAddsTheWeaponAndCountsOnce) {
  ShowPage(RIFLE_ST);
  // The third row, where Buy() takes the first: each seller must lead to the same purchase.
  Tap(*page->_auctions[2].buyButton);
  EXPECT_TRUE(Shown(page->_buyPanel));
  EXPECT_FALSE(Shown(page->_prevNotEnoughMoney));
  ForgetSounds();
  Tap(*page->_buy);

  // 1000 - 480 = 520.
  EXPECT_FLOAT_EQ(Storage::Gold(), 520.0f);
  EXPECT_EQ(CountEntries(ItemType::Weapon, RIFLE_ST), 1);
  EXPECT_EQ(Storage::GetStorage().storageItems.size(), 1u);
  EXPECT_EQ(DailyBuys(), 1);
  EXPECT_EQ(SeasonBuys(), 1);
  // The key is spelled out, so a changed key name fails here even when the tag helpers change
  // along with it. Counts already saved under the old name would otherwise be lost.
  EXPECT_EQ(eng.prefs().getInt("VIZEREDEZ__buy", 0), 1);
  EXPECT_EQ(SeasonSales(), 0);
  EXPECT_FALSE(Shown(page->_buyPanel));
  EXPECT_EQ(Plays(coinsClip), 1);
  // The page is filled again: the bought copy can be sold at once.
  EXPECT_TRUE(page->_sellButton->interactable());
  // The purchase confirms itself with what it cost, then the confirmation goes by itself.
  EXPECT_EQ(ToastText(), "Bought: Rifle | Storm  -480 G");
  // The extra 0.1 seconds carries the run past the end of the fade.
  RunFor(Toast::SHOW_SECONDS + Toast::FADE_SECONDS + 0.1f);
  EXPECT_EQ(ToastText(), "");

  // A second purchase of the same weapon; 40 gold is left, short of a third.
  Buy();
  EXPECT_FLOAT_EQ(Storage::Gold(), 40.0f);
  EXPECT_EQ(CountEntries(ItemType::Weapon, RIFLE_ST), 2);
  EXPECT_EQ(SeasonBuys(), 2);
  // The purchase itself went through. The notice comes from filling the page again, when the 40
  // gold left is compared with the price of 480.
  EXPECT_TRUE(Shown(page->_prevNotEnoughMoney));
}

TEST_F(MarketPage, ASaleRemovesTheOldestCopyWithItsStickersAndCreditsThePlainPrice) {
  const int oldest = AddWeapon(RIFLE);
  // A pistol between the rifles shows that the copy to sell is chosen by weapon and not by its
  // place in the inventory alone.
  const int other = AddWeapon(PISTOL);
  const int second = AddWeapon(RIFLE);
  const int third = AddWeapon(RIFLE);
  CustomData& stickers = Storage::AddCustom(oldest);
  // The sticker is worth 5 in the catalogue, so a sale that counted it would end at 1305 and not
  // at 1300.
  stickers.CustomElementData.emplace_back(STICKER, engine::Vec3{0, 0, 0});
  Storage::Save();

  ShowPage(RIFLE);
  ASSERT_TRUE(page->_sellButton->interactable());
  Tap(*page->_sellButton);
  EXPECT_TRUE(Shown(page->_sellPanel));
  EXPECT_EQ(page->_prevSellPriceText->text, "300");
  ForgetSounds();
  Tap(*page->_sell);

  EXPECT_FLOAT_EQ(Storage::Gold(), 1300.0f);  // the catalogue price; the sticker adds nothing
  EXPECT_EQ(ToastText(), "Sold: Rifle | Storm  +300 G");
  std::vector<int> left;
  // The rifles differ in nothing but their storage ids, so the ids show which copy went and that
  // the rest kept their order.
  for (const StorageItem& e : Storage::GetStorage().storageItems) left.push_back(e.storageId);
  EXPECT_EQ(left, (std::vector<int>{other, second, third}));
  // The sticker record belongs to the sold entry's id and must go with it, or it would remain for
  // an entry that no longer exists.
  EXPECT_TRUE(Storage::GetCustomStorage().CustomDataItem.empty());
  EXPECT_EQ(DailySales(), 1);
  EXPECT_EQ(SeasonSales(), 1);
  EXPECT_EQ(eng.prefs().getInt("VIZEREDEZ__sell", 0), 1);
  EXPECT_EQ(SeasonBuys(), 0);
  EXPECT_FALSE(Shown(page->_sellPanel));
  EXPECT_EQ(Plays(coinsClip), 1);

  // The next sales take the next copies; with none left the control goes dull.
  EXPECT_TRUE(page->_sellButton->interactable());
  Sell();
  Sell();
  EXPECT_EQ(CountEntries(ItemType::Weapon, RIFLE), 0);
  EXPECT_EQ(CountEntries(ItemType::Weapon, PISTOL), 1);
  // Two more sales at 300 each: 1300 + 600 = 1900.
  EXPECT_FLOAT_EQ(Storage::Gold(), 1900.0f);
  EXPECT_EQ(SeasonSales(), 3);
  EXPECT_FALSE(page->_sellButton->interactable());
}

TEST_F(MarketPage, AConfirmWhoseEntryIsGonePaysNothing) {
  const int only = AddWeapon(RIFLE);
  // The page is filled while the copy still exists, so its sell button is active and the
  // confirmation can open.
  ShowPage(RIFLE);
  Tap(*page->_sellButton);
  ASSERT_TRUE(Shown(page->_sellPanel));
  // The entry leaves the inventory another way while the confirmation is open.
  Storage::RemoveItem(only);
  // Read after the removal, so the comparison covers the confirm tap alone.
  const float gold = Storage::Gold();
  Tap(*page->_sell);
  EXPECT_FLOAT_EQ(Storage::Gold(), gold);
  EXPECT_EQ(SeasonSales(), 0);
  EXPECT_FALSE(Shown(page->_sellPanel));
  // The failed confirm must also fill the page again; otherwise the button would stay active with
  // nothing left to sell.
  EXPECT_FALSE(page->_sellButton->interactable());
}

TEST_F(MarketPage, GoldShortOfThePriceOffersTheAdvertPanelAndChargesNothing) {
  struct Case {
    float gold;
    bool bought;
  };
  // Gold equal to the price is enough. The 479.5 case is half a coin short and would slip through
  // if the balance were rounded up before the comparison.
  const std::vector<Case> cases = {{480.0f, true}, {479.5f, false}, {0.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gold);
    // ToVector gives a separate list to walk, because RemoveItem changes the inventory during the
    // loop. Clearing it keeps the rifle bought in the first case out of the later counts.
    for (const StorageItem& e : Storage::GetStorage().storageItems.ToVector()) {
      Storage::RemoveItem(e.storageId);
    }
    SetGold(c.gold);
    // The counter runs on from case to case, so each case checks the difference and not the total.
    const int buysBefore = SeasonBuys();
    ShowPage(RIFLE_ST);
    EXPECT_EQ(Shown(page->_prevNotEnoughMoney), !c.bought);
    ForgetSounds();
    Buy();
    EXPECT_EQ(CountEntries(ItemType::Weapon, RIFLE_ST), c.bought ? 1 : 0);
    EXPECT_FLOAT_EQ(Storage::Gold(), c.bought ? 0.0f : c.gold);
    EXPECT_EQ(SeasonBuys(), buysBefore + (c.bought ? 1 : 0));
    EXPECT_EQ(Shown(page->_adPanel), !c.bought);
    // On a refusal the purchase panel stays open together with the advert panel, while a purchase
    // closes it.
    EXPECT_EQ(Shown(page->_buyPanel), !c.bought);
    // Both dialogs are closed by hand so that the next case does not start with them open.
    page->_adPanel->SetActive(false);
    page->_buyPanel->SetActive(false);
  }
}

TEST_F(MarketPage, GoldSpentElsewhereAfterThePageWasFilledIsCheckedAtConfirm) {
  ShowPage(KNIFE);
  Tap(*page->_auctions[0].buyButton);
  // The page was filled with 1000 gold against a price of 900, so there is no notice yet. The 800
  // left after the withdrawal is too little, and the confirm has to compare again instead of
  // relying on the state from filling.
  ASSERT_FALSE(Shown(page->_prevNotEnoughMoney));
  // The balance drops while the purchase panel is open.
  Storage::RemoveMoney(200.0f);
  ForgetSounds();
  Tap(*page->_buy);
  EXPECT_FLOAT_EQ(Storage::Gold(), 800.0f);
  EXPECT_EQ(CountEntries(ItemType::Weapon, KNIFE), 0);
  EXPECT_EQ(SeasonBuys(), 0);
  EXPECT_EQ(DailyBuys(), 0);
  EXPECT_TRUE(Shown(page->_adPanel));
  EXPECT_TRUE(Shown(page->_prevNotEnoughMoney));
  EXPECT_EQ(Plays(coinsClip), 0);
  // The one click belongs to the confirm tap; a refused purchase plays no coins.
  EXPECT_EQ(Plays(clickClip), 1);
}

TEST_F(MarketPage, AFragmentRecordIsBoughtAsAFragmentAndNeverOfferedForSale) {
  ShowPage(FRAGMENT);
  Buy();
  // The record's fragment flag decides the entry type, though the id is the same. An entry stored
  // as a weapon would make the sell button active, as it does after buying a rifle.
  EXPECT_EQ(CountEntries(ItemType::Fragment, FRAGMENT), 1);
  EXPECT_EQ(CountEntries(ItemType::Weapon, FRAGMENT), 0);
  EXPECT_FLOAT_EQ(Storage::Gold(), 980.0f);
  EXPECT_FALSE(page->_sellButton->interactable());
}

TEST_F(MarketPage, TheBackControlLeadsWhereThePageWasOpenedFrom) {
  struct Case {
    ReturnTypeMarketItem from;
    engine::Object* panel;
  };
  const std::vector<Case> cases = {{ReturnTypeMarketItem::Inventory, inventoryPanel},
                                   {ReturnTypeMarketItem::Market, marketPanel}};
  // Checked before the loop, which overwrites the value.
  EXPECT_EQ(page->returnTypeMarketItem, ReturnTypeMarketItem::Market);
  for (const Case& c : cases) {
    ShowPage(PISTOL);
    // Set after ShowPage because that helper opens the page the market's way; the origin under
    // test is then put in by hand.
    page->returnTypeMarketItem = c.from;
    page->Return();
    EXPECT_EQ(panels->_currentPanel.get(), c.panel);
    EXPECT_FALSE(itemPanel->activeSelf());
  }
}

TEST_F(MarketPage, InspectShowsTheWeaponOnTheWinPanelWhoseBackReturnsHere) {
  ShowPage(RIFLE_ST);
  page->Inspect();
  Frames(1);
  EXPECT_EQ(panels->_currentPanel.get(), winPanel);
  auto* win = winPanel->GetComponent<WinPanelController>();
  EXPECT_EQ(win->_weaponText->text, "<color=#FFAD41>STATTRACK* </color>Rifle | Storm");
  win->_backButton->Press();
  Frames(1);
  EXPECT_EQ(panels->_currentPanel.get(), itemPanel);
  // Coming back must show the weapon that was inspected, with its prefix, and not an empty or
  // different page.
  EXPECT_EQ(page->_name->text, "<color=#FFAD41>STATTRACK* </color>Rifle | Storm");
}

}  // namespace
}  // namespace market_test
