// The code list follows the remote configuration file: the start-up fetch applies it, a changed
// file is applied while the game runs, and a "promocodes" value that cannot be read (or a document
// that cannot be read at all) leaves the list as it was.
#include "rewards/remote_config_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/data_base_handler.h"
#include "catalogue/lookups.h"
#include "platform/core/log.h"
#include "promo_fixture.h"

namespace promo_test {
namespace {

const std::vector<Promocode> FIRST = {{"Gold500", "Coins", "", 500}, {"GiftBag", "Gift", "", 2}};

class RemoteConfigControllerTest : public PromoFixture {};

TEST_F(RemoteConfigControllerTest, TheStartUpFetchAppliesTheDocument) {
  WriteDocument(FIRST);
  engine::LogCapture log;
  EXPECT_FALSE(PromocodeModule::promocodes.has_value());
  Start();
  ASSERT_TRUE(PromocodeModule::promocodes.has_value());
  EXPECT_EQ(PromocodeModule::promocodes->promocodes, FIRST);
  EXPECT_TRUE(log.Contains("Remote config values activated."));
}

TEST_F(RemoteConfigControllerTest, AnUnreadableValueAtStartLeavesNoCodes) {
  WriteDocument(R"({"promocodes":[{"promo":"Gold500","type":"Coins","count":"500"}]})");
  Start();
  OpenPanel();
  EXPECT_TRUE(PromocodeModule::promocodes->promocodes.empty());
  Redeem("Gold500");
  EXPECT_TRUE(ErrorShown());
}

TEST_F(RemoteConfigControllerTest, ChangesApplyWhileRunningAndUnreadableOnesAreIgnored) {
  WriteDocument(FIRST);
  Start();
  ASSERT_EQ(PromocodeModule::promocodes->promocodes, FIRST);

  const char* unreadable[] = {
      "not json",
      R"({"promocodes":"Gold500"})",
      R"({"promocodes":[{"promo":5,"type":"Coins","value":"","count":1}]})",
      R"({"promocodes":[{"promo":"Big","type":"Coins","value":"","count":1e12}]})",
      R"([{"promo":"Gold500"}])",
  };
  for (const char* value : unreadable) {
    SCOPED_TRACE(value);
    WriteDocument(value);
    engine::LogCapture log;
    AwaitUpdate();
    EXPECT_TRUE(log.Contains("Updated keys: promocodes"));
    EXPECT_TRUE(log.Contains("cannot be read"));
    EXPECT_EQ(PromocodeModule::promocodes->promocodes, FIRST);
  }

  // A document that is not a JSON object is reported by the service, and changes nothing.
  {
    WriteRaw("[1, 2");
    engine::LogCapture log;
    AwaitUpdate();
    EXPECT_TRUE(log.Contains("Error occurred while listening: "));
    EXPECT_EQ(PromocodeModule::promocodes->promocodes, FIRST);
  }

  // Other keys change beside it; the keys are named together.
  const std::vector<Promocode> second = {{"Fresh", "Coins", "", 25}};
  WriteDocument(CodesValue(second), {{"banner", "on"}});
  engine::LogCapture log;
  AwaitUpdate();
  EXPECT_TRUE(log.Contains("Updated keys: banner, promocodes"));
  EXPECT_EQ(PromocodeModule::promocodes->promocodes, second);

  OpenPanel();
  const float gold = Storage::Gold();
  Redeem("fresh");
  EXPECT_TRUE(WinShown());
  EXPECT_FLOAT_EQ(Storage::Gold(), gold + 25);
}

TEST_F(RemoteConfigControllerTest, AHiddenControllerHearsNoChanges) {
  WriteDocument(FIRST);
  Start();
  controller->gameObject().SetActive(false);
  Frames(1);
  WriteDocument(CodesValue({{"Fresh", "Coins", "", 25}}));
  AwaitUpdate();
  EXPECT_EQ(PromocodeModule::promocodes->promocodes, FIRST);
}

// The game as shipped: the default document of the build's assets, read at start, gives codes, and
// every case code names a case of the shipped catalogue.
TEST(ShippedRemoteConfig, GivesCodesWhoseCasesExist) {
  testing_support::TestEngine env;
  DataBaseHandler::Init();
  {
    engine::BuildScope scope(env.eng.scene());
    PromoLayout::AddRemoteConfigController(engine::Object::Create("Root"));
  }
  env.Frames(10);

  ASSERT_TRUE(PromocodeModule::promocodes.has_value());
  const std::vector<Promocode>& codes = PromocodeModule::promocodes->promocodes;
  EXPECT_FALSE(codes.empty());
  for (const Promocode& code : codes) {
    if (code.type != PromocodeModule::CASE) continue;
    EXPECT_NE(Catalogue::FindCase(DataBaseHandler::CaseDatabase().cases, code.value), nullptr)
        << code.promo << " gives " << code.value;
  }
  env.eng.scene().Clear();
}

}  // namespace
}  // namespace promo_test
