// The spin the player controls: Skip ends it where the full slide would have stopped, with the same
// prize and the same storage; the prize is stored at the stop and its cell highlighted until the
// highlight runs out or a tap cuts it short; the win panel offers the next opening of the same
// container and shows the prize's value; the strip shows the container's items before the first
// spin without drawing anything; an opening whose entries are gone does not start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/data_base_handler.h"
#include "opening/opening_prize.h"
#include "opening_fixture.h"
#include "platform/core/log.h"
#include "state/drop_history.h"
#include "state/pref_keys.h"

namespace {

using opening_test::OpeningFixture;
namespace L = OpeningLayout;

struct Entry {
  ItemType type;
  std::string id;
  bool operator==(const Entry&) const = default;
};

std::vector<Entry> Entries() {
  std::vector<Entry> out;
  for (const StorageItem& e : Storage::GetStorage().storageItems) {
    out.push_back({e.itemType, e.itemId});
  }
  return out;
}

void EmptyStorage() {
  for (const StorageItem& e : Storage::GetStorage().storageItems.ToVector()) {
    Storage::RemoveItem(e.storageId);
  }
}

class SpinControl : public OpeningFixture {
 protected:
  // One opening of case 1C from an empty inventory with the random source seeded; with `skip`
  // the Skip control is pressed one frame into the slide. Returns the storage afterwards.
  std::vector<Entry> OpenOnce(std::uint64_t seed, bool skip, float* stripX) {
    StartSpin(seed);
    EXPECT_TRUE(opener->_skipButton->gameObject().activeInHierarchy());
    Frames(1);
    if (skip) {
      opener->_skipButton->Press();
      EXPECT_FALSE(opener->_isOpening) << "the skip ends the spin at once";
    }
    for (int i = 0; i < 11 * 60 && opener->_isOpening; ++i) Frames(1);
    *stripX = StripX();
    EXPECT_FALSE(opener->_skipButton->gameObject().activeInHierarchy());
    AwaitPresentation();
    return Entries();
  }
  // Presses open on case 1C from an empty inventory, the random source seeded for the press
  // (which draws the strip and the length of the slide).
  void StartSpin(std::uint64_t seed) {
    EmptyStorage();
    engine::SeededRandom random(seed);
    engine::Random* previous = engine::Ctx().random;
    engine::Ctx().random = &random;
    const std::vector<int> ids = AddEntries(ItemType::Case, "1C");
    panels->OpenCasePanel(SimulatorType::Case, "1C", ids);
    Frames(1);
    opener->_openCaseButton->Press();
    engine::Ctx().random = previous;
  }
};

TEST_F(SpinControl, SkipGivesExactlyTheOutcomeOfTheFullSpin) {
  for (std::uint64_t seed : {5u, 41u, 1234u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    float fullX = 0.0f;
    float skippedX = 0.0f;
    const std::vector<Entry> full = OpenOnce(seed, false, &fullX);
    const float points = static_cast<float>(Storage::Points());
    const std::vector<Entry> skipped = OpenOnce(seed, true, &skippedX);
    ASSERT_EQ(full.size(), 1u);
    EXPECT_EQ(skipped, full);
    EXPECT_FLOAT_EQ(skippedX, fullX);
    EXPECT_FLOAT_EQ(static_cast<float>(Storage::Points()), points + 10.0f);
    EXPECT_EQ(panels->_currentPanel.get(), winPanel);
  }
}

// The prize is noted down when the spin starts, in the frame its case is spent; a session that
// ends in the middle of the slide (the program killed, a quit) leaves the note, and the next start
// stores the very prize the slide would have stopped on, once.
TEST_F(SpinControl, ASessionEndingMidSpinGetsThePrizeOfTheSlideAtTheNextStart) {
  for (std::uint64_t seed : {5u, 41u, 1234u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    float stripX = 0.0f;
    const std::size_t recordsBefore = DropHistory::Records().size();
    const std::vector<Entry> full = OpenOnce(seed, false, &stripX);
    ASSERT_EQ(full.size(), 1u);
    EXPECT_FALSE(OpeningPrize::HasPending()) << "struck out when the prize is stored";
    EXPECT_EQ(DropHistory::Records().size(), recordsBefore + 1);

    StartSpin(seed);
    EXPECT_TRUE(OpeningPrize::HasPending());
    Frames(30);
    // The session ends here: the slide never stops.
    engine::KillTweens(opener->_casePanel.get());
    EXPECT_TRUE(Entries().empty()) << "the case is spent, its prize not stored yet";

    EXPECT_TRUE(OpeningPrize::FinishInterrupted());
    EXPECT_EQ(Entries(), full);
    EXPECT_FALSE(OpeningPrize::HasPending());
    EXPECT_EQ(DropHistory::Records().size(), recordsBefore + 2);
    EXPECT_FALSE(OpeningPrize::FinishInterrupted()) << "given once";
    EXPECT_EQ(Entries(), full);
    opener->_isOpening = false;
  }
}

// A note the next start cannot use still leaves nothing spent for nothing: a prize no longer in
// the catalogue gives the entries back; a note that does not read is dropped.
TEST_F(SpinControl, APendingNoteWithoutAUsablePrizeGivesTheEntriesBack) {
  EmptyStorage();
  engine::PrefsStore& prefs = *engine::Ctx().prefs;
  prefs.setString(PrefKeys::PENDING_OPENING,
                  R"({"type":1,"caseId":"1C","weapon":999999,"gift":-1,"giftName":"",)"
                  R"("spent":[{"itemType":1,"itemId":"1C","storageId":7}]})");
  EXPECT_TRUE(OpeningPrize::FinishInterrupted());
  EXPECT_EQ(Entries(), (std::vector<Entry>{{ItemType::Case, "1C"}}));
  EXPECT_FALSE(OpeningPrize::HasPending());

  engine::LogCapture quiet;
  prefs.setString(PrefKeys::PENDING_OPENING, "{not json");
  EXPECT_TRUE(OpeningPrize::FinishInterrupted());
  EXPECT_FALSE(OpeningPrize::HasPending());
  EXPECT_EQ(Entries(), (std::vector<Entry>{{ItemType::Case, "1C"}}));
}

TEST_F(SpinControl, ThePrizeIsStoredAtTheStopAndHighlightedUntilATap) {
  EmptyStorage();
  const std::vector<int> ids = AddEntries(ItemType::Case, "1C");
  panels->OpenCasePanel(SimulatorType::Case, "1C", ids);
  Frames(1);
  opener->_openCaseButton->Press();
  opener->_skipButton->Press();

  // Stored at the stop, before the win panel.
  ASSERT_TRUE(opener->isHighlighting());
  ASSERT_EQ(Storage::GetStorage().storageItems.size(), 1u);
  EXPECT_EQ(Storage::GetStorage().storageItems.back().itemType, ItemType::Weapon);
  EXPECT_EQ(panels->_currentPanel.get(), casePanel);
  int highlighted = 0;
  for (const auto& cell : opener->_caseItems) highlighted += cell->_highlight->activeSelf();
  EXPECT_EQ(highlighted, 1);
  // Nothing else can start or leave meanwhile.
  EXPECT_FALSE(opener->_openCaseButton->interactable());
  EXPECT_FALSE(opener->_exitButton->interactable());
  ASSERT_TRUE(opener->_highlightTap->gameObject().activeInHierarchy());

  Frames(10);
  EXPECT_TRUE(opener->isHighlighting());
  opener->_highlightTap->Press();
  EXPECT_FALSE(opener->isHighlighting());
  EXPECT_EQ(panels->_currentPanel.get(), winPanel);
  EXPECT_EQ(Storage::GetStorage().storageItems.size(), 1u);

  // Left alone, the highlight runs out by itself.
  const std::vector<int> more = AddEntries(ItemType::Case, "1C");
  panels->OpenCasePanel(SimulatorType::Case, "1C", more);
  Frames(1);
  opener->_openCaseButton->Press();
  opener->_skipButton->Press();
  Frames(static_cast<int>(opener->_highlightSeconds * 60.0f) + 2);
  EXPECT_FALSE(opener->isHighlighting());
  EXPECT_EQ(panels->_currentPanel.get(), winPanel);
}

TEST_F(SpinControl, TheStripShowsThePreviewRowBeforeTheFirstSpinWithoutDrawing) {
  class CountingRandom final : public engine::Random {
   public:
    int Range(int a, int) override {
      ++calls;
      return a;
    }
    float Range(float a, float) override {
      ++calls;
      return a;
    }
    int calls = 0;
  } counting;
  engine::Random* previous = engine::Ctx().random;
  engine::Ctx().random = &counting;
  panels->OpenCasePanel(SimulatorType::Case, "1C", {});
  Frames(1);
  engine::Ctx().random = previous;
  EXPECT_EQ(counting.calls, 0);
  // Every cell shows an item of the case, none holds one; the row runs through the case's
  // possible skins (StatTrack copies left out) in catalogue order.
  const std::vector<std::string> names = {"Pistol | Dust", "Rifle | Storm", "Knife | Fang",
                                          "Blade | Echo"};
  for (std::size_t i = 0; i < opener->_caseItems.size(); ++i) {
    const CaseItem* cell = opener->_caseItems[i].get();
    EXPECT_EQ(cell->_weaponName->text, names[i % names.size()]);
    EXPECT_TRUE(cell->_weaponImage->gameObject().activeSelf());
    EXPECT_EQ(cell->Weapon(), nullptr);
  }
  // The nameless blade shows its nameless gradient, as the case strip draws it.
  EXPECT_EQ(opener->_caseItems[3]->_gradImage->sprite.path, "Rarity/grad_NAME1");
}

TEST_F(SpinControl, AnOpeningWhoseEntriesAreGoneDoesNotStart) {
  EmptyStorage();
  const std::vector<int> ids = AddEntries(ItemType::Case, "1C");
  panels->OpenCasePanel(SimulatorType::Case, "1C", ids);
  Frames(1);
  Storage::RemoveItem(ids[0]);  // sold elsewhere, or spent already
  engine::LogCapture log;
  opener->_openCaseButton->Press();
  EXPECT_FALSE(opener->_isOpening);
  EXPECT_TRUE(Storage::GetStorage().storageItems.empty());
  EXPECT_EQ(eng.prefs().getInt("Count", 0), 0);
  EXPECT_TRUE(log.Contains("no longer in the inventory"));

  // Nor does one handed the wrong price: too few fragments, the same entry twice, another case.
  struct Row {
    const char* what;
    SimulatorType kind;
    std::string id;
    std::vector<int> ids;
  };
  const std::vector<int> nine = AddEntries(ItemType::Fragment, "799", 9);
  const int other = AddEntries(ItemType::Case, "FC")[0];
  std::vector<int> twice = nine;
  twice.push_back(nine[0]);
  const Row rows[] = {
      {"nine fragments", SimulatorType::Fragment, "799", nine},
      {"one fragment counted twice", SimulatorType::Fragment, "799", twice},
      {"an entry of another case", SimulatorType::Case, "1C", {other}},
      {"nothing at all", SimulatorType::Case, "1C", {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    panels->OpenCasePanel(row.kind, row.id, row.ids);
    Frames(1);
    const std::size_t before = Storage::GetStorage().storageItems.size();
    opener->_openCaseButton->Press();
    EXPECT_FALSE(opener->_isOpening);
    EXPECT_EQ(Storage::GetStorage().storageItems.size(), before);
  }
  EXPECT_EQ(eng.prefs().getInt("Count", 0), 0);
}

TEST_F(SpinControl, TheWinPanelOffersTheNextOpeningAndShowsTheValue) {
  auto another = [&] { return win->_openAnotherButton->gameObject().activeSelf(); };
  struct Row {
    const char* what;
    int moreCases;  // 1C entries beside the one opened
    float gold;
    bool offered;
    std::string note;
  };
  // Case 1C costs 100 gold in the fixture catalogue.
  const Row rows[] = {
      {"one more owned", 1, 0.0f, true, "In inventory: 1"},
      {"none owned, gold enough", 0, 100.0f, true, "Buy for 100 gold"},
      {"none owned, too little gold", 0, 99.0f, false, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    EmptyStorage();
    Storage::RemoveMoney(Storage::Gold());
    Storage::AddMoney(row.gold);
    const std::vector<int> ids = AddEntries(ItemType::Case, "1C");
    AddEntries(ItemType::Case, "1C", row.moreCases);
    panels->OpenCasePanel(SimulatorType::Case, "1C", ids);
    Frames(1);
    SpinToEnd();
    ASSERT_EQ(panels->_currentPanel.get(), winPanel);
    ASSERT_EQ(another(), row.offered);
    if (!row.offered) continue;
    EXPECT_EQ(win->_openAnotherNote->text, row.note);

    const std::size_t before = Storage::GetStorage().storageItems.size();
    win->_openAnotherButton->Press();
    Frames(1);
    // The opening screen, ready to spend one 1C entry that exists.
    ASSERT_EQ(panels->_currentPanel.get(), casePanel);
    ASSERT_EQ(opener->_storageIds.size(), 1u);
    EXPECT_TRUE(HasEntry(opener->_storageIds[0]));
    EXPECT_EQ(CountEntries(ItemType::Case, "1C"), 1);
    EXPECT_FLOAT_EQ(Storage::Gold(), 0.0f);
    EXPECT_EQ(Storage::GetStorage().storageItems.size(), before + (row.moreCases ? 0 : 1));
  }

  // The value of a priced prize shows; crafting's or the market's presentations offer nothing.
  const Weapon& pistol = DataBaseHandler::WeaponDatabase().weapons[0];
  panels->OpenWinPanel(pistol);
  EXPECT_FALSE(another());
  EXPECT_TRUE(win->_valueText->gameObject().activeSelf());
  EXPECT_EQ(win->_valueText->text.rfind("Value: ", 0), 0u);
}

}  // namespace
