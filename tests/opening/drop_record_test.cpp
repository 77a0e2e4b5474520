// What an opening leaves in the drop history: one record per prize, in the frame the prize is
// stored, naming the container, the stored item, the grade the disclosed odds count it under and
// the case's price.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/data_base_handler.h"
#include "catalogue/lookups.h"
#include "opening/strip_odds.h"
#include "opening_fixture.h"
#include "platform/core/random.h"
#include "state/drop_history.h"

namespace {

class OpeningHistory : public opening_test::OpeningFixture {};

void EmptyStorage() {
  for (const StorageItem& e : Storage::GetStorage().storageItems.ToVector()) {
    Storage::RemoveItem(e.storageId);
  }
}

TEST_F(OpeningHistory, EachPrizeIsRecordedWithItsGradeFromTheOddsAndTheCasePrice) {
  EmptyStorage();
  const StripOdds::ContainerOdds odds =
      StripOdds::ComputeOdds(StripOdds::StripRule::Case, "1C", DataBaseHandler::WeaponDatabase(),
                             DataBaseHandler::RarityDatabase(), DataBaseHandler::GiftDatabase());
  const Case* c = Catalogue::FindCase(DataBaseHandler::CaseDatabase().cases, "1C");
  ASSERT_NE(c, nullptr);
  engine::SeededRandom random(77);
  engine::Random* previous = engine::Ctx().random;
  engine::Ctx().random = &random;
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE("opening " + std::to_string(i));
    const std::vector<int> ids = AddEntries(ItemType::Case, "1C");
    panels->OpenCasePanel(SimulatorType::Case, "1C", ids);
    Frames(1);
    opener->_openCaseButton->Press();
    Frames(1);
    // Nothing is recorded before the stop.
    EXPECT_EQ(DropHistory::Records().size(), static_cast<std::size_t>(i));
    opener->_skipButton->Press();
    ASSERT_EQ(DropHistory::Records().size(), static_cast<std::size_t>(i + 1));
    const DropRecord& r = DropHistory::Records().back();
    const StorageItem& stored = Storage::GetStorage().storageItems.back();
    EXPECT_EQ(r.source, DropSource::Case);
    EXPECT_EQ(r.from, "1C");
    EXPECT_EQ(r.itemType, stored.itemType);
    EXPECT_EQ(r.itemId, stored.itemId);
    const Weapon* w =
        Catalogue::FindWeaponByIdText(DataBaseHandler::WeaponDatabase().weapons, stored.itemId);
    ASSERT_NE(w, nullptr);
    const StripOdds::ItemOdds* item = odds.Find(w);
    ASSERT_TRUE(item && item->grade);
    EXPECT_EQ(r.grade, item->grade->chanceId);
    EXPECT_FLOAT_EQ(r.value, w->price > 0.0f ? w->price : 0.0f);
    EXPECT_FLOAT_EQ(r.cost, c->price);
    EXPECT_EQ(r.currency, c->price > 0.0f ? DropCurrency::Gold : DropCurrency::None);
    // The same record waits in the save's log for the frame's commit.
    ASSERT_EQ(engine::Ctx().prefs->Log(DropHistory::LOG).size(), static_cast<std::size_t>(i + 1));
    EXPECT_EQ(engine::Ctx().prefs->Log(DropHistory::LOG).back(), DropHistory::ToText(r));
    AwaitPresentation();
  }
  engine::Ctx().random = previous;
}

}  // namespace
