// The toast on the real screen: its layer above every panel and dialog and below the agreement,
// taking no taps; a message shown fully for two seconds, fading, then gone; a newer message
// replacing an older one; and the shop's purchase confirming itself in the player's language.
#include "shell/toast.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "catalogue/data_base_handler.h"
#include "shell/number_format.h"
#include "shell/screen_fixture.h"
#include "state/pref_keys.h"
#include "state/storage.h"

namespace screen_test {
namespace {

// Writes the saved preferences in the fixture's constructor, so they are in place before a test
// calls Start(), after which toast() may dereference Toast::instance. The tests then call the
// static Toast::Show or make a purchase, step time with Run or Frame, and read back the message,
// the label's alpha or the card's visibility. One test uses no fixture and covers the state where
// there is no instance.
class ToastTest : public ScreenFixture {
 protected:
  ToastTest() {
    prefs().setInt(PanelController::AGREE, 1);
    prefs().setString(PrefKeys::NICKNAME, "");
    // The purchase test spends from this gold, so it must cover the price of the first case in the
    // database.
    prefs().setString(PrefKeys::STORAGE, R"({"gold":5000.0,"coins":5000.0,"storageItems":[]})");
  }
  Toast& toast() { return *Toast::instance; }
  float Alpha() { return toast()._label->color.a; }
};

TEST_F(ToastTest, LiesAboveThePanelsAndDialogsAndTakesNoTaps) {
  Start();
  ASSERT_NE(Toast::instance.get(), nullptr);
  engine::Object* layer = Find("Canvas/Toast");
  ASSERT_EQ(&toast().gameObject(), layer);
  engine::Object* canvas = Find("Canvas");
  // Once Toast is found, an absent agreement panel stays at -1 and cannot equal toastAt + 1.
  int toastAt = -1, agreementAt = -1;
  std::vector<std::string> below;
  for (int i = 0; i < canvas->childCount(); ++i) {
    const std::string& name = canvas->GetChild(i)->name;
    if (name == "Toast") toastAt = i;
    if (name == "AgreementPanel") agreementAt = i;
    // toastAt is set just above, so the toast and whatever follows it stay out: A, Toast, B leaves
    // only A.
    if (toastAt < 0) below.push_back(name);
  }
  EXPECT_EQ(agreementAt, toastAt + 1);
  for (const char* panel : {"InventoryPanel", "ShopPanel", "MarketPanel", "BuyPanel",
                            "BuySilverPanel", "GiftPanel", "MusicPlayerPanel"}) {
    EXPECT_NE(std::find(below.begin(), below.end(), panel), below.end()) << panel;
  }

  Toast::Show("Hello");
  Frame();
  eng.ui().UpdateLayout();
  const engine::Rect card = eng.ui().CanvasRect(*layer->Find("Card"));
  for (engine::Object* hit : eng.ui().RaycastAll(card.center())) {
    // rfind from position 0 is a prefix test; the layer's own path lacks the final slash, so it is
    // compared separately.
    EXPECT_FALSE(hit == layer || hit->Path().rfind("Canvas/Toast/", 0) == 0) << hit->Path();
  }
}

TEST_F(ToastTest, ShowsForTwoSecondsFadesAndANewerMessageReplacesIt) {
  Start();
  Toast::Show("First");
  EXPECT_EQ(toast().Message(), "First");
  Run(1.9);
  EXPECT_EQ(toast().Message(), "First");
  EXPECT_FLOAT_EQ(Alpha(), 1.0f);
  // Now 2.25 s after Show, inside the fade; the loose alpha bounds avoid depending on its exact
  // curve.
  Run(0.35);
  EXPECT_EQ(toast().Message(), "First");
  EXPECT_GT(Alpha(), 0.1f);
  EXPECT_LT(Alpha(), 0.9f);

  // The newer message replaces it, at full strength and with its own two seconds.
  Toast::Show("Second");
  EXPECT_EQ(toast().Message(), "Second");
  EXPECT_FLOAT_EQ(Alpha(), 1.0f);
  // This is 4.25 s after the first Show, so a timer not restarted by the second would already have
  // cleared the message.
  Run(2.0);
  EXPECT_EQ(toast().Message(), "Second");
  Run(0.6);
  EXPECT_EQ(toast().Message(), "");
  EXPECT_FALSE(Shown("Canvas/Toast/Card"));
}

// Without the fixture, this relies on no earlier test in the process leaving an instance behind.
TEST(ToastWithoutScreen, ShowingDoesNothing) {
  ASSERT_EQ(Toast::instance.get(), nullptr);
  Toast::Show("Nobody reads this");
  EXPECT_EQ(Toast::instance.get(), nullptr);
}

struct PurchaseCase {
  const char* name;
  SystemLanguage language;
  const char* pattern;  // {0} the case's name, {1} the amount, {2} the total
};

class ShopPurchaseToast : public ToastTest, public ::testing::WithParamInterface<PurchaseCase> {};

TEST_P(ShopPurchaseToast, SaysWhatWasBoughtAndForHowMuch) {
  prefs().setString("Language", std::string(SystemLanguageName(GetParam().language)));
  Start();
  const Case& c = DataBaseHandler::CaseDatabase().cases.front();
  panels().OpenBuyPanel(c.caseId, ItemType::Case);
  Frame();
  ASSERT_TRUE(Shown("Canvas/BuyPanel"));
  // The price is taken as the drop in this balance, so the test needs no price of its own.
  const float gold = Storage::Gold();
  testing_support::TapCentre(eng, *Find("Canvas/BuyPanel/Dialog/Buy"));

  ASSERT_LT(Storage::Gold(), gold);
  std::string expected = GetParam().pattern;
  // Replaces the first occurrence only; a pattern lacking the mark would make replace throw
  // std::out_of_range.
  auto put = [&](const std::string& mark, const std::string& value) {
    expected.replace(expected.find(mark), mark.size(), value);
  };
  put("{0}", c.caseName);
  put("{1}", "1");
  put("{2}", NumberFormat::FormatGeneral(gold - Storage::Gold()));
  EXPECT_EQ(toast().Message(), expected);
  EXPECT_TRUE(Shown("Canvas/Toast/Card"));
}

// The last argument names each test by its language; these names must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(Languages, ShopPurchaseToast,
                         ::testing::Values(PurchaseCase{"English", SystemLanguage::English,
                                                        "Bought {0} × {1} for {2} gold"},
                                           PurchaseCase{"Russian", SystemLanguage::Russian,
                                                        "Куплено {0} × {1} за {2} золота"},
                                           PurchaseCase{"Ukrainian", SystemLanguage::Ukrainian,
                                                        "Придбано {0} × {1} за {2} золота"}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

}  // namespace
}  // namespace screen_test
