// The records: the tests behind the luck verdict, the statistics over records drawn with the
// strip's own draw code (and over rigged ones), counting record by record against counting all,
// and the panel: the history newest first with its filters, and the book's taps.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "catalogue/data_base_handler.h"
#include "catalogue/lookups.h"
#include "game_fixture.h"
#include "market/market_storage.h"
#include "opening/strip_odds.h"
#include "platform/core/random.h"
#include "platform/ui/text.h"
#include "records/luck_statistics.h"
#include "records/records_layout.h"
#include "shell/layout_kit.h"
#include "state/drop_history.h"
#include "state/storage.h"

namespace {

using Luck::LuckStatistics;
using Luck::Verdict;

// A p-value here adds up the chances of the outcomes that are no likelier than the observed one,
// so it covers both tails and is 1 at the likeliest outcome.
TEST(LuckTests, ThePValuesMatchKnownValues) {
  // Binomial(10, 1/2): 5 is the likeliest outcome; 0 or 10 are the two least likely.
  EXPECT_NEAR(Luck::SumOfBinomialsPValue({{10, 0.5}}, 5), 1.0, 1e-12);
  // 0 and 10 have one arrangement each out of 2^10, hence 2/1024.
  EXPECT_NEAR(Luck::SumOfBinomialsPValue({{10, 0.5}}, 0), 2.0 / 1024.0, 1e-12);
  // The outcomes no likelier than 2 are 0, 1, 2 and 8, 9, 10: (1 + 10 + 45) * 2 = 112
  // arrangements.
  EXPECT_NEAR(Luck::SumOfBinomialsPValue({{10, 0.5}}, 2), 112.0 / 1024.0, 1e-12);
  // Two parts convolve: Bin(1, 1/2) + Bin(1, 1/2) is 0, 1, 2 with 1/4, 1/2, 1/4.
  EXPECT_NEAR(Luck::SumOfBinomialsPValue({{1, 0.5}, {1, 0.5}}, 2), 0.5, 1e-12);
  // Many draws: the normal approximation agrees with the exact figure near 5 %.
  const double z = Luck::SumOfBinomialsPValue({{100000, 0.5}}, 50310);
  // 50310 lies 310 above the mean of 50000. With a standard deviation of sqrt(25000), about 158.1,
  // that is 1.96 deviations, which leaves close to 5 % in both tails together.
  EXPECT_NEAR(z, 0.0502, 0.002);
  // Eleven successes in ten trials cannot happen, so the result is exactly zero rather than an
  // index past the end of the distribution.
  EXPECT_EQ(Luck::SumOfBinomialsPValue({{10, 0.5}}, 11), 0.0);
  // Chi-square upper tails at the usual 5 % points.
  EXPECT_NEAR(Luck::ChiSquareUpper(3.841, 1), 0.05, 1e-3);
  // With two degrees of freedom the tail is exp(-x / 2), so exp(-2.9955) = 0.05 can be checked by
  // hand.
  EXPECT_NEAR(Luck::ChiSquareUpper(5.991, 2), 0.05, 1e-3);
  EXPECT_NEAR(Luck::ChiSquareUpper(18.307, 10), 0.05, 1e-3);
  // A statistic of zero means a perfect fit: the whole distribution lies at or above it.
  EXPECT_NEAR(Luck::ChiSquareUpper(0.0, 3), 1.0, 1e-12);
}

class RecordsTest : public testing_support::GameFixture {
 protected:
  RecordsTest() { StartPlayer(); }

  // Computed afresh from the catalogue on each call and returned by value, so the result belongs
  // to the caller.
  StripOdds::ContainerOdds Odds() const {
    return StripOdds::ComputeOdds(
        StripOdds::StripRule::Case, "1C", DataBaseHandler::WeaponDatabase(),
        DataBaseHandler::RarityDatabase(), DataBaseHandler::GiftDatabase());
  }
  // `n` openings of case 1C drawn by the strip's draw code.
  std::vector<DropRecord> Drawn(int n, std::uint64_t seed) const {
    // The seed fixes the sequence of draws, so a test sees the same records on each run.
    engine::SeededRandom random(seed);
    const StripOdds::ContainerOdds odds = Odds();
    std::vector<DropRecord> out;
    for (int i = 0; i < n; ++i) {
      const StripOdds::StripDraw d = StripOdds::Draw(
          StripOdds::StripRule::Case, "1C", DataBaseHandler::WeaponDatabase(),
          DataBaseHandler::RarityDatabase(), DataBaseHandler::GiftDatabase(), random);
      // The drawn weapon is looked up in the odds table to learn its grade. There is no null
      // check, so the table has to contain whatever the strip can draw.
      out.push_back(Opening(odds.Find(d.weapon)->grade->chanceId, d.weapon->price, d.weapon->id));
    }
    return out;
  }
  // Builds an opening by hand without touching the stored history. Grade and value decide the
  // statistics; the fixed cost of 10 gold lets a test work out the spending from the count.
  static DropRecord Opening(const std::string& grade, float value, int weaponId = 1) {
    DropRecord r;
    r.time = "2026-12-23T12:00:00";
    r.source = DropSource::Case;
    r.from = "1C";
    r.itemId = std::to_string(weaponId);
    r.grade = grade;
    r.value = value;
    r.cost = 10.0f;
    r.currency = DropCurrency::Gold;
    return r;
  }
};

TEST_F(RecordsTest, DrawsByTheStripRuleAreAsExpectedAndTheExpectedCountsAreExact) {
  const std::vector<DropRecord> records = Drawn(4000, 2026);
  LuckStatistics luck;
  luck.Rebuild(records);
  const Luck::Summary s = luck.Overall();
  EXPECT_EQ(s.openings, 4000);
  EXPECT_EQ(s.verdict, Verdict::AsExpected)
      << "top " << s.topObserved << " of " << s.topExpected << ", p " << s.topPValue;
  // The verdict rests on the top grades, while this looks at how the draws spread over the grades
  // as a whole.
  EXPECT_GT(s.chiPValue, 0.01);
  const StripOdds::ContainerOdds odds = Odds();
  long long observed = 0;
  // Summing the observed counts shows that no opening is lost or counted under two grades; the
  // inner loop pairs each line with its odds by grade id.
  for (const Luck::GradeLine& g : s.grades) {
    observed += g.observed;
    for (const StripOdds::GradeOdds& o : odds.grades) {
      if (o.grade && o.grade->chanceId == g.gradeId) {
        // Expected is openings times probability, so a grade at 0.25 would expect 1000 of 4000.
        // The tolerance leaves room for rounding alone, not for sampling noise.
        EXPECT_NEAR(g.expected, 4000.0 * o.probability, 1e-9) << g.gradeId;
      }
    }
  }
  EXPECT_EQ(observed, 4000);
  // A non-opening record counts for nothing.
  DropRecord bought = records.front();
  bought.source = DropSource::Market;
  // 4000 is the index following the 0 to 3999 that the rebuild counted.
  luck.Add(bought, 4000);
  EXPECT_EQ(luck.Overall().openings, 4000);
}

TEST_F(RecordsTest, RiggedDrawsTurnTheVerdictAndTheFiguresFollowTheRecords) {
  struct Case {
    const char* name;
    const char* grade;
    int n;
    Verdict verdict;
  };
  // The last two rows use the same grade and differ in count, so it is the small number of
  // openings that yields TooFew.
  const Case cases[] = {
      {"only the rarest", "CASE4", 30, Verdict::Luckier},
      {"only the commonest", "COMMON", 60, Verdict::LessLucky},
      {"a handful", "COMMON", 3, Verdict::TooFew},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Fresh statistics for each row, or the earlier row's openings would weigh on the next
    // verdict.
    LuckStatistics luck;
    for (int i = 0; i < c.n; ++i) luck.Add(Opening(c.grade, 1.0f), i);
    EXPECT_EQ(luck.Overall().verdict, c.verdict) << luck.Overall().topPValue;
  }

  // Best drop, gold against value, and the runs without a top-two grade.
  const char* grades[] = {"COMMON", "COMMON", "CASE4", "COMMON",
                          "COMMON", "COMMON", "RARE",  "COMMON"};
  const float values[] = {1, 2, 50, 1, 7, 1, 3, 1};
  LuckStatistics luck;
  std::vector<DropRecord> records;
  for (int i = 0; i < 8; ++i) records.push_back(Opening(grades[i], values[i]));
  for (int i = 0; i < 8; ++i) luck.Add(records[static_cast<std::size_t>(i)], i);
  // The records all come from case 1C, so this selection covers the same eight as the overall
  // summary compared below.
  const Luck::Summary s = luck.For({DropSource::Case, "1C"});
  // The best drop is reported as a record index: the value 50 stands at position 2.
  EXPECT_EQ(s.bestRecord, 2);
  // The dry runs are two openings before CASE4, three between CASE4 and RARE, and one after RARE,
  // so the longest is 3 and the current one is 1.
  EXPECT_EQ(s.longestDry, 3);
  EXPECT_EQ(s.currentDry, 1);
  EXPECT_DOUBLE_EQ(s.spentGold, 80.0);
  // 1 + 2 + 50 + 1 + 7 + 1 + 3 + 1 = 66, against eight openings at 10 gold.
  EXPECT_DOUBLE_EQ(s.won, 66.0);
  EXPECT_EQ(s.topObserved, 2);
  // Counting record by record gives what counting them all does.
  LuckStatistics all;
  all.Rebuild(records);
  const Luck::Summary r = all.Overall();
  EXPECT_EQ(r.openings, s.openings);
  EXPECT_EQ(r.topObserved, s.topObserved);
  EXPECT_DOUBLE_EQ(r.topPValue, s.topPValue);
  EXPECT_DOUBLE_EQ(r.chiPValue, s.chiPValue);
  EXPECT_EQ(r.longestDry, s.longestDry);
}

// The panel built on a screen panel of the mini screen.
class RecordsPanelTest : public RecordsTest {
 protected:
  RecordsPanelTest() {
    Build();
    Frames(1);  // the panel controller's first frame
  }
  // Builds the panel and wires it to the controller by hand. The inventory placeholder gives the
  // controller another panel to switch to.
  void Build() {
    engine::BuildScope scope(eng.scene());
    AddCanvas();
    AddPanelController();
    panelObject =
        LayoutKit::ScreenPanel("RecordsPanel", canvas, {"Records", "Журнал", "Журнал"}, false);
    records = RecordsLayout::BuildRecordsPanel(panelObject);
    // Hidden from the start, so that opening it through the controller is what shows it.
    panelObject->SetActive(false);
    panels->_recordsPanel = panelObject;
    panels->_inventoryPanel = Placeholder("InventoryPanel");
    // Stands in for the inspection view: it notes the weapon id and storage id, so a test can
    // check which copy was asked for.
    panels->hooks.openInspectWeapon = [this](const Weapon& w, int storageId) {
      inspected.emplace_back(w.id, storageId);
    };
  }
  std::string TileText(engine::Object& list, int row, const char* name) {
    auto* pool = list.GetComponent<engine::PooledList>();
    engine::Object* tile = pool ? pool->TileAt(row) : nullptr;
    engine::Object* o = tile ? tile->Find(name) : nullptr;
    auto* t = o ? o->GetComponent<engine::Text>() : nullptr;
    return t ? t->text : "<none>";
  }
  engine::Object* History() { return &records->_history->gameObject(); }

  engine::Object* panelObject = nullptr;
  RecordsLayout::RecordsPanel* records = nullptr;
  std::vector<std::pair<int, int>> inspected;
};

TEST_F(RecordsPanelTest, TheHistoryListsNewestFirstAndItsFiltersNarrowIt) {
  DropHistory::RecordItem(DropSource::Case, "1C", ItemType::Weapon, "1", {}, 10.0f,
                          DropCurrency::Gold);
  DropHistory::RecordItem(DropSource::Market, {}, ItemType::Weapon, "2", {}, 5.0f,
                          DropCurrency::Gold);
  DropHistory::RecordItem(DropSource::Case, "1C", ItemType::Weapon, "4", {}, 10.0f,
                          DropCurrency::Gold);
  panels->OpenRecordsPanel();
  Frames(2);
  EXPECT_EQ(records->_history->count(), 3);
  EXPECT_EQ(TileText(*History(), 0, "Name"), "Knife | Fang");
  EXPECT_EQ(TileText(*History(), 1, "Name"), "Rifle | Storm");
  EXPECT_EQ(TileText(*History(), 2, "Name"), "Pistol | Dust");

  records->NextSource();  // the first source in the history: cases
  Frames(1);
  // Weapons 4 and 1 came from the case; weapon 2 came from the market and drops out.
  EXPECT_EQ(records->_history->count(), 2);
  EXPECT_EQ(TileText(*History(), 0, "Name"), "Knife | Fang");
  records->NextGrade();  // and the first grade: COMMON
  Frames(1);
  EXPECT_EQ(records->_history->count(), 1);
  EXPECT_EQ(TileText(*History(), 0, "Name"), "Pistol | Dust");
  // The grade filter stays on while the source changes, which is why the market's one record is
  // hidden too.
  records->NextSource();  // the market: nothing of that grade
  Frames(1);
  EXPECT_EQ(records->_history->count(), 0);

  // A record appended while the panel is away is there when it shows again.
  panels->OpenInventoryPanel();
  // Both filters run round to showing everything while the panel is hidden: the source steps on
  // from the market, the grade three times from COMMON. The count of four below depends on it.
  records->NextSource();
  records->NextGrade();
  records->NextGrade();
  records->NextGrade();
  DropHistory::RecordItem(DropSource::Craft, "RARE", ItemType::Weapon, "8");
  EXPECT_FALSE(panelObject->activeSelf());
  panels->OpenRecordsPanel();
  EXPECT_TRUE(panelObject->activeSelf());
  // The model is already up to date when the panel opens, before a frame has run; the list is
  // checked after two frames.
  EXPECT_EQ(records->model().ShownCount(), 4u);
  Frames(2);
  EXPECT_EQ(records->_history->count(), 4);
  EXPECT_EQ(TileText(*History(), 0, "Name"), "Blade | Echo");
}

TEST_F(RecordsPanelTest, TheBookOpensTheInspectionOfAnOwnedSkinAndTheMarketPageOfAMissingOne) {
  const int owned = testing_support::AddEntry(ItemType::Weapon, "2");
  DropHistory::RecordItem(DropSource::Case, "1C", ItemType::Weapon, "4");  // owned, then sold
  panels->OpenRecordsPanel();
  records->ShowTab(RecordsLayout::Tab::Book);
  Frames(2);
  const std::vector<Records::BookPage>& book = records->book();
  ASSERT_FALSE(book.empty());
  // A reference into the panel's own book, so it holds only while that book is not rebuilt.
  const Records::BookPage& page = book[static_cast<std::size_t>(records->collection())];
  int ownedRow = -1;
  int soldRow = -1;
  int missingRow = -1;
  // Picks one row of each kind. A negative storageId means no copy is held now, while everOwned
  // also counts past drops. -1 stays where no row matches.
  for (std::size_t i = 0; i < page.skins.size(); ++i) {
    const Records::BookSkin& skin = page.skins[i];
    const int row = static_cast<int>(i);
    if (skin.storageId >= 0) ownedRow = row;
    if (skin.everOwned && skin.storageId < 0) soldRow = row;
    if (!skin.everOwned) missingRow = row;
  }
  // These must stop the test, since a row of -1 cast to std::size_t would index far outside the
  // page.
  ASSERT_GE(ownedRow, 0);
  ASSERT_GE(soldRow, 0);
  ASSERT_GE(missingRow, 0);
  // Weapon 2 is in the storage and weapon 4 only in the history, so two skins were owned at some
  // time and one still is.
  EXPECT_EQ(page.everOwned, 2);
  EXPECT_EQ(page.ownedNow, 1);
  // "Rifle | Storm" is one skin of two copies; the entry's own copy is inspected.
  EXPECT_EQ(page.skins[static_cast<std::size_t>(ownedRow)].weaponIds.size(), 2u);

  records->OpenSkin(ownedRow);
  ASSERT_EQ(inspected.size(), 1u);
  EXPECT_EQ(inspected[0], std::make_pair(2, owned));
  records->OpenSkin(soldRow);
  ASSERT_TRUE(MarketStorage::currentClickedWeapon.has_value());
  EXPECT_EQ(MarketStorage::currentClickedWeapon->id, 4);
  records->OpenSkin(missingRow);
  EXPECT_EQ(MarketStorage::currentClickedWeapon->id,
            page.skins[static_cast<std::size_t>(missingRow)].weapon->id);
  // The count is still one, so neither market tap went through the inspection hook as well.
  EXPECT_EQ(inspected.size(), 1u);
}

}  // namespace
