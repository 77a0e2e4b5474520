// The opening screen: what one opening of each kind spends, counts and presents; how the winner is
// found (ties, the cell under the marker); the strip geometry (rest position, enough cells for
// every spin length); an empty prize cell giving the price back; the prepared title and button.
#include "opening/case_open_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "battlepass/battle_pass_core.h"
#include "opening/case_item.h"
#include "opening/opening_layout.h"
#include "opening_fixture.h"
#include "platform/core/log.h"
#include "platform/core/random.h"

namespace {

using opening_test::OpeningFixture;
using opening_test::OPENINGS_BOARD;
using opening_test::RecordingGameServices;
using opening_test::WINNINGS_BOARD;
namespace L = OpeningLayout;

// A weapon of collection "C1" whose picture is derived from its id, so id 40 gets "Weapons/w40".
// Fields not given here keep their defaults; callers set box, knife, StatTrack and model
// afterwards.
Weapon W(int id, std::string name, std::string caseId, std::string rarityCaseId, float price) {
  Weapon w;
  w.id = id;
  w.weaponName = std::move(name);
  w.caseId = std::move(caseId);
  w.rarityCaseId = std::move(rarityCaseId);
  w.price = price;
  w.sprite = engine::PictureRef{"Weapons/w" + std::to_string(id)};
  w.collectionId = "C1";
  return w;
}

// The small catalogue plus containers that can each give exactly one item, so that an opening's
// prize — and with it every count — is known in advance.
testing_support::CatalogueData TableCatalogue() {
  testing_support::CatalogueData d = testing_support::SmallCatalogue();
  Weapon knife = W(40, "Knife | Hook", "KC", "CASE4", 410);
  knife.isKnife = true;
  knife.modelTemplate = engine::ModelRef{"Models/knife"};
  // Reached through its box and priced 0, so that its row can check an opening without winnings.
  Weapon plain = W(41, "Pistol | Plain", "", "", 0);
  plain.boxId = "PB";
  plain.rarityBoxId = "COMMON";
  Weapon glow = W(42, "Rifle | Glow", "SC", "RARE", 430);
  glow.isStatTrack = true;
  glow.modelTemplate = engine::ModelRef{"Models/rifle"};
  d.weapons.weapons.insert(d.weapons.weapons.end(), {knife, plain, glow});
  // The new containers are copies of the first ones under another id; what they yield is decided
  // by the weapons that name them, one each.
  Case kc = d.cases.cases.front();
  kc.caseId = "KC";
  Case sc = kc;
  sc.caseId = "SC";
  d.cases.cases.insert(d.cases.cases.end(), {kc, sc});
  Box pb = d.boxes.boxes.front();
  pb.boxId = "PB";
  d.boxes.boxes.push_back(pb);
  // Replaces the gifts of the small catalogue instead of adding to them, so this is the one gift
  // that can be drawn. Its "40" is the knife above.
  d.gifts.gifts = {Gift{"Knife Gift", "COMMON", "40", ItemType::Weapon, 0, "NAM",
                        engine::PictureRef{"Gifts/knife"}}};
  return d;
}

// For tests that need to know the prize beforehand; those on ties, geometry and titles use the
// plain fixture.
class OpeningTable : public OpeningFixture {
 protected:
  OpeningTable() : OpeningFixture(TableCatalogue()) {}
};

// Reads the stored battle-pass counter of a mission type for the day or the season; a counter not
// written yet reads as 0.
int Counter(engine::Engine& eng, MissionType type, bool daily) {
  const std::string key =
      daily ? BattlePassCore::DailyCounterTag(type) : BattlePassCore::SeasonCounterTag(type);
  return eng.prefs().getInt(key, 0);
}

TEST_F(OpeningTable, EveryKindSpendsItsEntriesCountsTheOpeningAndPresentsThePrize) {
  struct Row {
    const char* label;
    SimulatorType kind;
    std::string id;
    ItemType entryType;
    std::string entryId;
    int entries;
    int points;
    MissionType counter;  // the battle-pass counter of the opening
    std::string prizeId;  // the Weapon entry it adds
    bool knife;
    float winnings;
    std::string name;  // as the win panel shows it
    std::string rarity;
    std::string collection;
    bool model;
  };
  // The rows differ where the kinds do. A fragment opening spends ten entries and counts as a Case
  // mission. A gift adds weapon 40 but is shown under the gift's own name and collection and
  // brings no points or winnings, though the same knife counts 410 out of its case.
  const Row rows[] = {
      {"case with a knife", SimulatorType::Case, "KC", ItemType::Case, "KC", 1, 10,
       MissionType::Case, "40", true, 410, "Knife | Hook", "Covert", "First Collection", true},
      {"case with a StatTrack skin", SimulatorType::Case, "SC", ItemType::Case, "SC", 1, 10,
       MissionType::Case, "42", false, 430, "<color=#FFAD41>STATTRACK* </color>Rifle | Glow",
       "Rare", "First Collection", true},
      {"box with an unpriced weapon", SimulatorType::Box, "PB", ItemType::Box, "PB", 1, 5,
       MissionType::Box, "41", false, 0, "Pistol | Plain", "Common", "First Collection", false},
      {"gift with a knife", SimulatorType::Gift, "", ItemType::Gift, "", 1, 0, MissionType::Gift,
       "40", true, 0, "Knife Gift", "Common", "Nameless Collection", true},
      {"ten fragments", SimulatorType::Fragment, "798", ItemType::Fragment, "798", 10, 10,
       MissionType::Case, "98", false, 490, "Crafted | 798", "Common", "First Collection", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    // Each row starts from a fresh player.
    for (const std::string& key : eng.prefs().keys()) eng.prefs().remove(key);
    // Put back for each row, because the loop above removes every key.
    eng.prefs().setInt("Agreement", 1);
    // Run after the wipe, so that the exact counts below (one opening, one prize) do not carry
    // over from the row before.
    Storage::Init();
    analytics->events.clear();
    games->reports.clear();
    // The row before ended on the win panel; going through the inventory makes each opening a new
    // showing of the screen.
    panels->OpenInventoryPanel();
    Frames(1);

    const std::vector<int> ids = AddEntries(row.entryType, row.entryId, row.entries);
    panels->OpenCasePanel(row.kind, row.id, ids);
    Frames(1);
    ASSERT_TRUE(casePanel->activeInHierarchy());

    opener->_openCaseButton->Press();
    // Everything is spent before the strip moves.
    for (int id : ids) EXPECT_FALSE(HasEntry(id)) << "entry " << id;
    EXPECT_FALSE(opener->_exitButton->interactable());
    int frames = 0;
    // Eleven seconds of frames is one more than the longest spin, so a spin that does not end
    // fails the assertion below instead of looping forever.
    while (opener->_isOpening && frames < 11 * 60) {
      Frames(1);
      ++frames;
    }
    ASSERT_FALSE(opener->_isOpening);
    const float d = opener->lastSpinDuration();
    EXPECT_GE(d, 5.0f);
    EXPECT_LE(d, 10.0f);
    // The spin advances by whole frames, so its end may differ from the drawn duration by up to
    // two of them.
    EXPECT_NEAR(static_cast<float>(frames) / 60.0f, d, 2.0f / 60.0f);

    EXPECT_EQ(CountEntries(ItemType::Weapon, row.prizeId), 1);
    EXPECT_EQ(Storage::Points(), row.points);
    EXPECT_EQ(eng.prefs().getInt("Count", 0), 1);
    EXPECT_EQ(Storage::CountOfOpenCases(), 1);
    for (MissionType type :
         {MissionType::Case, MissionType::Box, MissionType::Gift, MissionType::Open}) {
      // A knife also counts for Open: the first row expects Case 1 and Open 1, the StatTrack row
      // Case 1 and Open 0.
      const int expected = (type == row.counter ? 1 : 0) + (type == MissionType::Open && row.knife);
      EXPECT_EQ(Counter(eng, type, true), expected) << "daily " << MissionTypeName(type);
      EXPECT_EQ(Counter(eng, type, false), expected) << "season " << MissionTypeName(type);
    }
    EXPECT_NE(std::find(analytics->events.begin(), analytics->events.end(), "OpenBox1"),
              analytics->events.end());
    // The openings count is reported in each row, the winnings only when above 0: the knife case
    // gives two reports, 1 and then 410, the unpriced box just the first.
    std::vector<RecordingGameServices::Report> expectedReports{{OPENINGS_BOARD, 1}};
    if (row.winnings > 0) {
      expectedReports.push_back({WINNINGS_BOARD, static_cast<long long>(row.winnings)});
    }
    EXPECT_EQ(games->reports, expectedReports);
    EXPECT_FLOAT_EQ(eng.prefs().getFloat("TotalEarned", 0), row.winnings);

    // The win panel presents the prize after its cell's highlight.
    EXPECT_TRUE(opener->isHighlighting());
    AwaitPresentation();
    EXPECT_EQ(panels->_currentPanel.get(), winPanel);
    EXPECT_FALSE(casePanel->activeInHierarchy());
    EXPECT_EQ(win->_weaponText->text, row.name);
    EXPECT_EQ(win->_rarityText->text, row.rarity);
    EXPECT_EQ(win->_collectionText->text, row.collection);
    EXPECT_EQ(static_cast<bool>(win->_tempModel), row.model);
    // Model and picture exclude each other: a prize without a model is shown by its picture.
    EXPECT_EQ(win->_weaponImage->gameObject().activeSelf(), !row.model);
    EXPECT_TRUE(opener->_openCaseButton->interactable());
    EXPECT_TRUE(opener->_exitButton->interactable());
  }
}

TEST_F(OpeningFixture, TheNearestCellWinsAndATieGoesToTheEarlierCell) {
  const float m = MarkerX();
  const float y = opener->_center->transform().position().y;
  // The cells are put at the marker's height, so that horizontal distance alone decides.
  auto at = [&](const char* name, float x) {
    engine::Object* o = engine::Object::CreateUI(name, canvas);
    o->transform().SetPosition({x, y, 0});
    return engine::Ref<engine::Object>(o);
  };
  const auto left = at("Left", m - 100);
  const auto right = at("Right", m + 100);
  const auto near = at("Near", m + 99);
  const auto far = at("Far", m + 400);
  // Left and right are both 100 away. The one listed first wins whichever side it is on, and a
  // cell at 99 wins even when listed last; an empty list gives null.
  EXPECT_EQ(opener->GetClosestEnemy({far, left, right}), left.get());
  EXPECT_EQ(opener->GetClosestEnemy({far, right, left}), right.get());
  EXPECT_EQ(opener->GetClosestEnemy({left, right, near}), near.get());
  EXPECT_EQ(opener->GetClosestEnemy({}), nullptr);
}

TEST_F(OpeningFixture, ThePrizeIsTheCellUnderTheMarkerAndEveryPassingCellTicks) {
  for (std::uint64_t seed : {3u, 17u, 29u, 101u, 977u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    engine::SeededRandom random(seed);
    engine::Random* previous = engine::Ctx().random;
    engine::Ctx().random = &random;

    const std::vector<int> ids = AddEntries(ItemType::Case, "1C");
    panels->OpenCasePanel(SimulatorType::Case, "1C", ids);
    Frames(2);
    // Ticks from showing the strip must not count: only those of the spin itself are compared
    // below.
    ResetTicks();
    const std::size_t before = Storage::GetStorage().storageItems.size();
    opener->_openCaseButton->Press();
    // The contents are recorded before the first frame moves the strip, so the prize is checked
    // against what the cells held at the press.
    std::vector<int> drawn;
    for (const auto& cell : opener->_caseItems) {
      ASSERT_NE(cell->Weapon(), nullptr);
      drawn.push_back(cell->Weapon()->id);
    }
    for (int i = 0; i < 11 * 60 && opener->_isOpening; ++i) Frames(1);
    ASSERT_FALSE(opener->_isOpening);
    // The seeded source ends with this turn of the loop, so the former one goes back into the
    // context first.
    engine::Ctx().random = previous;

    const int under = CellUnderMarker();
    ASSERT_GE(under, 0);
    // The marker's line touches the prize cell, and the prize is what that cell held.
    const engine::Rect cellRect =
        opener->_caseItems[static_cast<std::size_t>(under)]->gameObject().worldRect();
    // Half the line's width on either side is allowed, as the marker's centre itself may lie just
    // outside the cell.
    EXPECT_LE(cellRect.x, MarkerX() + L::MARKER_LINE_WIDTH * 0.5f);
    EXPECT_GE(cellRect.xMax(), MarkerX() - L::MARKER_LINE_WIDTH * 0.5f);
    ASSERT_EQ(Storage::GetStorage().storageItems.size(), before);  // one spent, one won
    const StorageItem& prize = Storage::GetStorage().storageItems.back();
    EXPECT_EQ(prize.itemId, std::to_string(drawn[static_cast<std::size_t>(under)]));
    // Dozens of cells went past, each with its tick.
    EXPECT_GE(under - L::REST_CELL, 30);
    // Ticks equal the cells travelled from the rest cell: stopping 35 cells further on must give
    // 35, no more and no fewer.
    EXPECT_EQ(Ticks(), under - L::REST_CELL);
  }
}

TEST_F(OpeningFixture, TheStripRestsAtAPositiveXAndReturnsThereForEveryShowAndSpin) {
  const std::vector<int> ids = AddEntries(ItemType::Case, "1C", 2);
  panels->OpenCasePanel(SimulatorType::Case, "1C", {ids[0]});
  Frames(1);
  // Pinned: the spin's travel is proportional to this x, and an x of 0 or less never moves.
  EXPECT_FLOAT_EQ(StripX(), L::REST_X);
  EXPECT_GT(L::REST_X, 0.0f);
  EXPECT_FLOAT_EQ(opener->_startPos.x, L::REST_X);
  // At rest the strip fills the screen's width and the rest cell sits under the marker.
  EXPECT_LE(opener->_caseItems.front()->gameObject().worldRect().x, 0.0f);
  EXPECT_GE(opener->_caseItems.back()->gameObject().worldRect().xMax(), 1080.0f);
  EXPECT_EQ(CellUnderMarker(), L::REST_CELL);
  EXPECT_FLOAT_EQ(MarkerX(), L::MARKER_X);

  SpinToEnd();
  EXPECT_LT(StripX(), L::REST_X);
  panels->OpenCasePanel(SimulatorType::Case, "1C", {ids[1]});
  Frames(1);
  EXPECT_FLOAT_EQ(StripX(), L::REST_X);
  opener->_openCaseButton->Press();
  // Read right after the press, before a frame can move the strip.
  EXPECT_FLOAT_EQ(opener->_prevPos.x, L::REST_X);
}

TEST_F(OpeningFixture, NoSpinFromFiveToTenSecondsRunsOutOfCells) {
  for (float d : {L::SHORTEST_SPIN, 7.5f, L::LONGEST_SPIN}) {
    SCOPED_TRACE("duration " + std::to_string(d));
    const std::vector<int> ids = AddEntries(ItemType::Case, "1C");
    panels->OpenCasePanel(SimulatorType::Case, "1C", ids);
    Frames(1);
    // Equal bounds leave the random duration one possible value.
    opener->_minTime = opener->_maxTime = d;
    SpinToEnd();
    ASSERT_FALSE(opener->_isOpening);
    // The shortest spin goes farthest: 1.6 times REST_X at 5 s, 0.8 times at 10 s. The short spin
    // therefore tries the supply of cells at the far end, the long one the least distance covered.
    EXPECT_NEAR(L::REST_X - StripX(), 8.0f * L::REST_X / d, 0.5f);
    // When it stops the strip still fills the screen, and cells remain beyond the prize.
    EXPECT_LE(opener->_caseItems.front()->gameObject().worldRect().x, 0.0f);
    EXPECT_GE(opener->_caseItems.back()->gameObject().worldRect().xMax(), 1080.0f);
    const int under = CellUnderMarker();
    EXPECT_GE(under, L::REST_CELL + 30);
    // Indices run to CELL_COUNT - 1, so this leaves at least two cells after the prize.
    EXPECT_LE(under, L::CELL_COUNT - 3);
  }
}

TEST_F(OpeningFixture, AStripWithoutAPrizeGivesTheSpentEntriesBack) {
  // "EC" names a case that holds no weapon: every cell stays empty.
  const std::vector<int> ids = AddEntries(ItemType::Case, "EC");
  // Counted with the entry already added, so an equal size afterwards means it was spent and
  // returned, with nothing won.
  const std::size_t before = Storage::GetStorage().storageItems.size();
  panels->OpenCasePanel(SimulatorType::Case, "EC", ids);
  Frames(1);
  engine::LogCapture log;
  SpinToEnd();
  ASSERT_FALSE(opener->_isOpening);
  EXPECT_TRUE(log.Contains("holds nothing"));
  EXPECT_EQ(CountEntries(ItemType::Case, "EC"), 1);
  EXPECT_EQ(Storage::GetStorage().storageItems.size(), before);
  // The screen stays, ready to spend the returned entry.
  EXPECT_EQ(panels->_currentPanel.get(), casePanel);
  ASSERT_EQ(opener->_storageIds.size(), 1u);
  // The id is taken from the controller and not from ids: what matters is that the screen holds an
  // entry that exists and can be spent again.
  EXPECT_TRUE(HasEntry(opener->_storageIds[0]));
  EXPECT_TRUE(opener->_openCaseButton->interactable());
  EXPECT_TRUE(opener->_exitButton->interactable());
}

TEST_F(OpeningFixture, TheScreenPreparesItsTitleAndButtonForTheKindAndLanguage) {
  struct Row {
    SimulatorType kind;
    std::string id;
    SystemLanguage language;
    std::string button;
    std::string title;
    bool logo;
  };
  // Fragment set 799 appears in all three languages: the button and the words before the grade are
  // translated, while the grade name stays "Rare". These rows also expect no logo.
  const Row rows[] = {
      {SimulatorType::Case, "1C", SystemLanguage::English, "Open", "First Collection", true},
      {SimulatorType::Box, "1B", SystemLanguage::Russian, "Открыть", "First Collection", true},
      {SimulatorType::Gift, "", SystemLanguage::English, "Open", "Nameless Collection", true},
      {SimulatorType::Fragment, "799", SystemLanguage::English, "Create", "Skin creation: Rare",
       false},
      {SimulatorType::Fragment, "799", SystemLanguage::Russian, "Создать", "Создание скина: Rare",
       false},
      {SimulatorType::Fragment, "799", SystemLanguage::Ukrainian, "Створити",
       "Створення скіна: Rare", false},
      {SimulatorType::Case, "1C", SystemLanguage::Ukrainian, "Відкрити", "First Collection", true},
  };
  engine::Text* label =
      opener->_openCaseButton->gameObject().GetComponentInChildren<engine::Text>(true);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.title);
    // The language is set before the screen opens, as the texts are prepared on showing.
    LanguageContoller::ChangeLanguage(row.language);
    // No entries are handed over: preparing the title and button needs none, and nothing is opened
    // here.
    panels->OpenCasePanel(row.kind, row.id, {});
    Frames(1);
    EXPECT_EQ(label->text, row.button);
    EXPECT_EQ(opener->_collectionName->text, row.title);
    EXPECT_EQ(opener->_collectionLogo->gameObject().activeSelf(), row.logo);
    panels->OpenInventoryPanel();
    Frames(1);
  }
}

}  // namespace
