// The collection book on the real screen: a skin the player does not own opens its market page,
// and that page's back comes back to the book, as the inspection view's back does for an owned one.
#include <gtest/gtest.h>

#include "catalogue/data_base_handler.h"
#include "market/market_item_controller.h"
#include "records/records_layout.h"
#include "shell/screen_fixture.h"
#include "state/drop_history.h"
#include "state/pref_keys.h"

namespace screen_test {
namespace {

class RecordsBook : public ScreenFixture {
 protected:
  RecordsBook() {
    prefs().setInt(PanelController::AGREE, 1);
    prefs().setString(PrefKeys::STORAGE, R"({"gold":500.0,"coins":0.0,"storageItems":[]})");
  }
};

TEST_F(RecordsBook, AMissingSkinsMarketPageGoesBackToTheBook) {
  Start();
  panels().OpenRecordsPanel();
  Frame();
  engine::Object* panel = Find("Canvas/RecordsPanel");
  ASSERT_NE(panel, nullptr);
  auto* records = panel->GetComponent<RecordsLayout::RecordsPanel>();
  ASSERT_NE(records, nullptr);
  records->ShowTab(RecordsLayout::Tab::Book);
  Frame();
  ASSERT_FALSE(records->book().empty());
  records->OpenSkin(0);  // nothing is owned: the first skin's market page
  Frame();
  engine::Object* pageObject = Find("Canvas/MarketItemPanel");
  ASSERT_NE(pageObject, nullptr);
  EXPECT_TRUE(pageObject->activeSelf());
  auto* page = pageObject->GetComponent<MarketItemController>();
  ASSERT_NE(page, nullptr);

  page->Return();
  Frame();
  EXPECT_EQ(panels()._currentPanel.get(), panel);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_FALSE(pageObject->activeSelf());
  EXPECT_EQ(records->tab(), RecordsLayout::Tab::Book);

  // Opened from the market, the page still goes back to the market.
  panels().OpenMarket();
  Frame();
  panels().OpenMarketItemFromMarket();
  Frame();
  page->Return();
  Frame();
  EXPECT_EQ(panels()._currentPanel.get(), Find("Canvas/MarketPanel"));
}

}  // namespace
}  // namespace screen_test
