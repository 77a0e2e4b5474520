// The missions panel: which season and daily missions are listed and with what progress, rows made
// anew on every showing, the day's window over a short pool, the mission text by language, and a
// row's button leading to the inventory through the mission check.
#include "battlepass/mission_generator.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "battlepass/battle_pass_core.h"
#include "battlepass/mission_item.h"
#include "battlepass/missions_layout.h"
#include "catalogue_fixture.h"
#include "game_fixture.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/prefs/prefs_store.h"
#include "platform/prefs/record_json.h"
#include "platform/ui/input.h"
#include "platform/ui/ui_system.h"
#include "screen/screen_layout.h"
#include "shell/language_contoller.h"
#include "shell/layout_kit.h"
#include "shell/panel_controller.h"
#include "state/storage.h"
#include "test_engine.h"

namespace {

using testing_support::CatalogueData;
using testing_support::CatalogueFixture;

Mission M(int id, MissionType type, int quantity, int reward) {
  Mission m;
  m.id = id;
  m.missionEng = "Do " + std::to_string(id);
  m.missionRus = "Сделай " + std::to_string(id);
  m.missionType = type;
  m.quantity = quantity;
  m.reward = reward;
  return m;
}

// A daily mission nothing in a test counts towards.
const Mission IDLE_DAILY = M(19, MissionType::Gift, 9, 1);

// What one listed row shows.
struct Row {
  std::string text;
  std::string stars;
  std::string progress;
  bool operator==(const Row&) const = default;
};

void PrintTo(const Row& r, std::ostream* os) {
  *os << "{" << r.text << ", " << r.stars << ", " << r.progress << "}";
}

// The real missions panel and a placeholder inventory behind a panel controller, on a clock fixed
// to Sunday 20 December 2026 (day 354), so the day's missions start at the pool's first entry.
class MissionsTest : public testing_support::GameFixture {
 protected:
  void Start(std::vector<Mission> season, std::vector<Mission> daily) {
    eng.manualClock()->Set({2026, 12, 20, 12, 0, 0, 0});
    CatalogueData data = testing_support::SmallCatalogue();
    data.missions.missions = std::move(season);
    data.dailyMissions.missions = std::move(daily);
    UseCatalogue(std::move(data));
    StartPlayer({.emptyInventory = false});
    {
      engine::BuildScope scope(eng.scene());
      AddCanvas();
      inventory = Placeholder("InventoryPanel", true);
      missions = LayoutKit::ScreenPanel("BattlePassTasksPanel", canvas,
                                        {"Missions", "Задания", "Завдання"}, false);
      MissionsLayout::BuildMissionsPanel(missions);
      missions->SetActive(false);
      generator = missions->GetComponent<MissionGenerator>();
      AddPanelController();
      panels->_inventoryPanel = inventory;
      panels->_battlePassTasksPanel = missions;
      screen::SetPanelHooks(*panels, {});  // the mission check before each switch
    }
    Frames(1);  // the controller publishes itself
  }
  void ShowMissions() {
    panels->OpenBattlePasswTasksPanel();
    Frames(1);  // rows that removed themselves are gone, the rest laid out
  }
  static std::vector<Row> Rows(const engine::Ref<engine::Object>& content) {
    std::vector<Row> out;
    for (engine::Object* child : content->children()) {
      const MissionItem* item = child->GetComponent<MissionItem>();
      if (!item || child->destroying()) continue;
      out.push_back({item->_missionText->text, item->_starsText->text, item->_progressText->text});
    }
    return out;
  }
  std::vector<Row> Season() const { return Rows(generator->_missionContent); }
  std::vector<Row> Daily() const { return Rows(generator->_dailyMissionContent); }
  void Set(const std::string& key, int value) { eng.prefs().setInt(key, value); }

  engine::Object* inventory = nullptr;
  engine::Object* missions = nullptr;
  MissionGenerator* generator = nullptr;
};

TEST_F(MissionsTest, ListsExactlyTheMissionsBelowTheirTargetWithTheirProgress) {
  // Season counters: cases 4 of 5, boxes exactly at 3 (not yet paid: its target is 3 and the
  // check has not run since), sells 9 beyond 6, crafts untouched, rank index 1 of 3.
  Start(
      {M(1, MissionType::Case, 5, 10), M(2, MissionType::Box, 3, 8), M(3, MissionType::Sell, 6, 4),
       M(4, MissionType::Craft, 2, 6), M(5, MissionType::Rank, 3, 15)},
      {M(11, MissionType::Case, 3, 1), M(12, MissionType::Buy, 1, 2),
       M(13, MissionType::Gift, 2, 3), M(14, MissionType::Ad, 4, 1),
       M(15, MissionType::Rank, 2, 5)});
  Set("VIZEREDEZ__cases", 4);
  Set("VIZEREDEZ__sell", 9);
  Set("RankCurrent", 1);
  // Day 354: cases 2 of 3, one purchase (done), gifts 5 beyond 2, adverts untouched.
  Set("VIZEREDEZ_/354_cases", 2);
  Set("VIZEREDEZ_/354_buy", 1);
  Set("VIZEREDEZ_/354_gifts", 5);
  Set("VIZEREDEZ__boxes", 3);
  // Shown without a panel switch, so no mission check has paid the box mission at its target.
  missions->SetActive(true);
  Frames(1);

  EXPECT_EQ(Season(),
            (std::vector<Row>{{"Do 1", "10", "4|5"}, {"Do 4", "6", "0|2"}, {"Do 5", "15", "1|3"}}));
  EXPECT_EQ(Daily(), (std::vector<Row>{
                         {"Do 11", "1", "2|3"}, {"Do 14", "1", "0|4"}, {"Do 15", "5", "1|2"}}));
  EXPECT_FALSE(eng.prefs().has("VIZEREDEZ__check_Box"));
}

TEST_F(MissionsTest, AFinishedDailyMissionPaysAtTheNextSwitchAndLeavesTheList) {
  Start({}, {M(11, MissionType::Case, 3, 4)});
  Set("VIZEREDEZ_/354_cases", 2);
  ShowMissions();
  ASSERT_EQ(Daily().size(), 5u);  // a pool of one fills the day's five places with itself
  EXPECT_EQ(Daily().front(), (Row{"Do 11", "4", "2|3"}));

  // Progress shown is that of the moment the panel opened.
  BattlePassCore::CountAction(MissionType::Case);
  Frames(1);
  EXPECT_EQ(Daily().front().progress, "2|3");

  ShowMissions();  // the switch runs the mission check first: paid once, then no longer listed
  EXPECT_TRUE(Daily().empty());
  EXPECT_EQ(BattlePassCore::CountOfStars(), 4);
}

TEST_F(MissionsTest, AShortPoolRepeatsMissionsAcrossTheDaysWindow) {
  Start({}, {M(11, MissionType::Case, 3, 1), M(12, MissionType::Box, 2, 2),
             M(13, MissionType::Sell, 4, 3)});
  Set("VIZEREDEZ_/354_boxes", 1);
  ShowMissions();
  // Sunday starts at position 0: 0, 1, 2, then 0 and 1 again, each with the same progress.
  EXPECT_EQ(Daily(), (std::vector<Row>{{"Do 11", "1", "0|3"},
                                       {"Do 12", "2", "1|2"},
                                       {"Do 13", "3", "0|4"},
                                       {"Do 11", "1", "0|3"},
                                       {"Do 12", "2", "1|2"}}));
}

TEST_F(MissionsTest, HidingRemovesEveryRowAndShowingAgainRebuildsFromTheCounters) {
  Start({M(1, MissionType::Case, 5, 10), M(2, MissionType::Sell, 3, 2)}, {IDLE_DAILY});
  ShowMissions();
  ASSERT_EQ(Season().size(), 2u);

  panels->OpenInventoryPanel();
  Frames(1);
  EXPECT_EQ(generator->_missionContent->childCount(), 0);
  EXPECT_EQ(generator->_dailyMissionContent->childCount(), 0);
  EXPECT_TRUE(generator->_missionItems.empty());

  Set("VIZEREDEZ__cases", 3);
  ShowMissions();
  EXPECT_EQ(Season(), (std::vector<Row>{{"Do 1", "10", "3|5"}, {"Do 2", "2", "0|3"}}));
}

TEST_F(MissionsTest, MissionTextFollowsTheLanguageAndUkrainianFallsBackToEnglish) {
  // The second mission is written as older catalogue files are: without a Ukrainian text.
  const std::string_view olderText =
      R"({"id":2,"missionEng":"Do 2","missionRus":"Сделай 2","reward":3,)"
      R"("missionType":5,"typeId":"craft","quantity":4})";
  const Mission older = engine::FromRecordJson<Mission>(olderText).value();
  EXPECT_EQ(older.missionUkr, "");
  Mission full = M(1, MissionType::Case, 5, 10);
  full.missionUkr = "Зроби 1";
  Start({full, older}, {IDLE_DAILY});
  const std::vector<std::tuple<SystemLanguage, std::string, std::string>> cases = {
      {SystemLanguage::English, "Do 1", "Do 2"},
      {SystemLanguage::Russian, "Сделай 1", "Сделай 2"},
      {SystemLanguage::Ukrainian, "Зроби 1", "Do 2"},
      {static_cast<SystemLanguage>(14), "Do 1", "Do 2"},
  };
  for (const auto& [language, first, second] : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(language)));
    LanguageContoller::ChangeLanguage(language);
    ShowMissions();
    ASSERT_EQ(Season().size(), 2u);
    EXPECT_EQ(Season()[0].text, first);
    EXPECT_EQ(Season()[1].text, second);
  }
}

TEST_F(MissionsTest, TappingARowOpensTheInventoryThroughTheMissionCheck) {
  Start({M(1, MissionType::Case, 5, 10), M(2, MissionType::Craft, 1, 7)}, {IDLE_DAILY});
  ShowMissions();
  ASSERT_EQ(Season().size(), 2u);
  Set("VIZEREDEZ__craft", 1);  // finished while the panel is open: still listed, not yet paid

  engine::Object* row = generator->_missionContent->GetChild(1);
  const engine::Vec2 centre = eng.ui().CanvasRect(*row).center();
  eng.input().PointerPress(centre);
  Frames(1);
  eng.input().PointerRelease(centre);
  Frames(1);

  EXPECT_TRUE(inventory->activeSelf());
  EXPECT_FALSE(missions->activeSelf());
  EXPECT_EQ(panels->_currentPanel.get(), inventory);
  EXPECT_EQ(BattlePassCore::CountOfStars(), 7);
}

}  // namespace
