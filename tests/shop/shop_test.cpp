// The shop: offer tiles filled from the catalogue (gold cases, coin boxes, zero-priced cases as
// advert offers), the purchase dialogs with their amount, total and low-balance warning, and the
// purchase itself — charged once, one entry per unit, reported, or refused with the add-money
// panel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shop/shop_item.h"
#include "shop_fixture.h"

namespace shop_test {
namespace {

// Drives the shop as a player would, tapping tiles and dialog buttons, then reads the outcome back
// from storage, the recorded analytics and the count of coin sounds. A purchase runs from Init on
// a dialog's controller, through the slider that sets the amount, to the Buy button; Init has to
// come before the slider, because a new offer starts again at one unit. The advert tests must also
// let the load delay pass before they expect an advert on the screen. Storage is reached through
// static calls, so the test that loops over several purchases clears it between rows.
class Shop : public ShopFixture {
 protected:
  void ShowShop() {
    panels->OpenShop();
    Frames(1);
  }
  // Returns the first tile under the shop panel that carries this catalogue id, or nullptr when
  // none does, so a caller that dereferences the result directly must pass an id the shop really
  // offers.
  ShopItem* Tile(const std::string& id) const {
    for (ShopItem* item : shopPanel->GetComponentsInChildren<ShopItem>(true)) {
      if (item->_caseId == id) return item;
    }
    return nullptr;
  }
  engine::Object* BuyButton(engine::Object* dialog) const { return dialog->Find("Dialog/Buy"); }
  // Looked up by name under the canvas because the fixture keeps no pointer to the add-money
  // panels.
  engine::Object* AddMoney(const char* name) const { return canvas->Find(name); }
};

TEST_F(Shop, TilesShowNamePriceAndCurrencyAndAZeroPricedCaseIsAnAdvertOffer) {
  ShowShop();
  struct Case {
    const char* id;
    const char* name;
    const char* price;  // empty: no price shown
    bool ads;
    const char* picture;
  };
  // The first three prices are the ones ShopCatalogue sets (25, 0 and 12.5); 7B keeps the price of
  // the small catalogue it starts from.
  const Case cases[] = {
      {"1C", "First Case", "25", false, "Cases/shop_1C"},
      {"FC", "Fragment Case", "", true, "Cases/shop_FC"},
      {"1B", "First Box", "12.5", false, "Boxes/shop_1B"},
      {"7B", "Sticker Box", "50", false, "Boxes/shop_7B"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    ShopItem* tile = Tile(c.id);
    // Stops the test here, since the checks below dereference the tile.
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->_caseName->text, c.name);
    EXPECT_EQ(tile->_isAds, c.ads);
    EXPECT_EQ(tile->_adsObject->activeSelf(), c.ads);
    EXPECT_EQ(tile->_goldObject->activeSelf(), !c.ads);
    EXPECT_EQ(tile->_priceText->gameObject().activeSelf(), !c.ads);
    // The advert offer's price object is hidden, so its text is left unchecked.
    if (!c.ads) {
      EXPECT_EQ(tile->_priceText->text, c.price);
    }
    EXPECT_EQ(tile->_image->sprite.path, c.picture);
  }
}

TEST_F(Shop, ACaseTileOpensTheGoldDialogAndABoxTileTheCoinDialog) {
  ShowShop();
  Tap(*Tile("1C"));
  EXPECT_TRUE(buyPanel->activeSelf());
  EXPECT_FALSE(buySilverPanel->activeSelf());
  EXPECT_TRUE(shopPanel->activeSelf()) << "the dialog opens above the shop";
  // Closed by hand so that the last check shows what the box tile did, not what the case tile left
  // open.
  buyPanel->SetActive(false);
  Tap(*Tile("1B"));
  EXPECT_TRUE(buySilverPanel->activeSelf());
  EXPECT_FALSE(buyPanel->activeSelf());
}

TEST_F(Shop, WatchingAnAdvertForTheAdvertOfferAddsOneCase) {
  ShowShop();
  // Nothing loaded yet: the press only asks for an advert.
  Tap(*Tile("FC"));
  EXPECT_EQ(Local().showing(), nullptr);
  EXPECT_EQ(CountEntries(ItemType::Case, "FC"), 0);
  EXPECT_FALSE(buyPanel->activeSelf());
  // Runs 1.2 seconds, past the 1-second load delay, so the second press finds an advert to show.
  RunFor(LOAD_DELAY + 0.2f);
  Tap(*Tile("FC"));
  ASSERT_NE(Local().showing(), nullptr);
  WatchRewarded();
  EXPECT_EQ(CountEntries(ItemType::Case, "FC"), 1);
  EXPECT_EQ(AdCounters(false), 1);
  // A case earned by an advert must not be reported as a purchase.
  EXPECT_TRUE(analytics->events.empty());
}

TEST_F(Shop, TheDialogShowsTheOfferAndTheSliderSetsAmountTotalAndWarning) {
  buyPanel->SetActive(true);
  buyController->Init("1C", ItemType::Case);
  EXPECT_EQ(buyController->_caseName->text, "First Case");
  EXPECT_EQ(buyController->_caseLogo->sprite.path, "Cases/1C");
  EXPECT_EQ(buyController->_amountCount->text, "1");
  struct Case {
    float gold;
    float amount;
    const char* shown;
    const char* total;
    bool warning;
  };
  // At 25 gold a case, three cost 75: a balance of 74 warns, while exactly 75 does not. Two cost
  // 50, which 40 cannot cover.
  for (const Case& c : {Case{100, 3, "3", "75", false}, Case{74, 3, "3", "75", true},
                        Case{75, 3, "3", "75", false}, Case{40, 2, "2", "50", true}}) {
    SCOPED_TRACE(c.gold);
    SetGold(c.gold);
    // Neighbouring rows use the same amount, so the slider goes back to 1 first; otherwise
    // SetValue(3) would set the value it already holds.
    buyController->_slider->SetValueWithoutNotify(1);
    // Moving the slider is what updates the dialog.
    buyController->_slider->SetValue(c.amount);
    EXPECT_EQ(buyController->_amountCount->text, c.shown);
    EXPECT_EQ(buyController->_priceText->text, c.total);
    EXPECT_EQ(buyController->_notEnoughMoney->activeSelf(), c.warning);
  }
  // A new offer starts again at one unit.
  silverController->Init("1B", ItemType::Box);
  EXPECT_EQ(silverController->_caseName->text, "First Box");
  // The slider is not touched here, so Init alone must set the total for one box and compare it
  // with the starting balance of 0 coins.
  EXPECT_EQ(silverController->_priceText->text, "12.5");
  EXPECT_TRUE(silverController->_notEnoughMoney->activeSelf()) << "no coins";
}

TEST_F(Shop, BuyingChargesTheTotalOnceAndAddsOneEntryPerUnit) {
  struct Case {
    const char* name;
    bool box;
    float balance;
    float amount;
    bool bought;
    float balanceAfter;
    const char* event;
  };
  // Four cases cost 4 x 25 = 100, so 100 gold ends at 0 and 99 is refused untouched. Two boxes
  // cost 2 x 12.5 = 25, leaving 5 of 30 coins; three cost 37.5 and are refused.
  const Case cases[] = {
      {"four cases with exactly enough gold", false, 100, 4, true, 0, "buy_coins"},
      {"four cases one gold short", false, 99, 4, false, 99, ""},
      {"two boxes for coins", true, 30, 2, true, 5, "buy_coins_silver"},
      {"three boxes short of coins", true, 30, 3, false, 30, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The rows share one save, so entries bought by an earlier row must go before this one is
    // counted.
    while (!Storage::GetStorage().storageItems.empty()) {
      Storage::RemoveItem(Storage::GetStorage().storageItems.back().storageId);
    }
    analytics->events.clear();
    // The currency not in use gets 1000, enough for any total in the table, so charging the wrong
    // balance would show up.
    SetGold(c.box ? 1000.0f : c.balance);
    SetCoins(c.box ? c.balance : 1000.0f);
    engine::Object* dialog = c.box ? buySilverPanel : buyPanel;
    ShopController* controller = c.box ? silverController : buyController;
    const char* addMoneyName = c.box ? "AddSilverPanel" : "AddMoneyPanel";
    // A refused purchase opens this panel, so it is hidden first to make the later check speak for
    // this row alone.
    AddMoney(addMoneyName)->SetActive(false);
    dialog->SetActive(true);
    controller->Init(c.box ? "1B" : "1C", c.box ? ItemType::Box : ItemType::Case);
    controller->_slider->SetValue(c.amount);
    // The play count keeps growing across rows, so the difference is compared.
    const int coinsBefore = Plays(coinsClip);

    Tap(*BuyButton(dialog));

    // The dialog closes whether the purchase went through or was refused.
    EXPECT_FALSE(dialog->activeSelf());
    const ItemType type = c.box ? ItemType::Box : ItemType::Case;
    const std::string id = c.box ? "1B" : "1C";
    EXPECT_EQ(CountEntries(type, id), c.bought ? static_cast<int>(c.amount) : 0);
    EXPECT_FLOAT_EQ(c.box ? Storage::Coins() : Storage::Gold(), c.balanceAfter);
    EXPECT_FLOAT_EQ(c.box ? Storage::Gold() : Storage::Coins(), 1000.0f) << "the other currency";
    EXPECT_EQ(analytics->events,
              c.bought ? std::vector<std::string>{c.event} : std::vector<std::string>{});
    EXPECT_EQ(AddMoney(addMoneyName)->activeSelf(), !c.bought);
    EXPECT_EQ(Plays(coinsClip) - coinsBefore, c.bought ? 1 : 0);
  }
}

TEST_F(Shop, ARefusedPurchaseOffersGoldForAnAdvert) {
  SetGold(99);
  buyPanel->SetActive(true);
  buyController->Init("1C", ItemType::Case);
  buyController->_slider->SetValue(4);
  // Lets an advert load before the add-money panel asks for one.
  RunFor(LOAD_DELAY + 0.2f);
  Tap(*BuyButton(buyPanel));
  engine::Object* addMoney = AddMoney("AddMoneyPanel");
  ASSERT_TRUE(addMoney->activeSelf());
  Tap(*addMoney->Find("Dialog/Watch"));
  ASSERT_NE(Local().showing(), nullptr);
  WatchRewarded();
  // The refusal leaves the 99 gold alone and the advert adds 2000. The purchase is not retried,
  // although 2099 would now cover the 100.
  EXPECT_FLOAT_EQ(Storage::Gold(), 2099.0f);
  EXPECT_FALSE(addMoney->activeSelf());
  EXPECT_EQ(CountEntries(ItemType::Case, "1C"), 0);
}

TEST_F(Shop, AnOfferMissingFromTheCatalogueBuysNothing) {
  SetGold(500);
  buyPanel->SetActive(true);
  // A valid offer comes first, so a price or id left over from it would show as a total of 25 or a
  // bought case, which 500 gold could pay for.
  buyController->Init("1C", ItemType::Case);
  buyController->Init("GONE", ItemType::Case);
  EXPECT_EQ(buyController->_priceText->text, "0");
  buyController->Buy();
  EXPECT_FLOAT_EQ(Storage::Gold(), 500.0f);
  EXPECT_TRUE(Storage::GetStorage().storageItems.empty());
  EXPECT_TRUE(analytics->events.empty());
}

}  // namespace
}  // namespace shop_test
