// Local game services: sign-in completes on a later frame; each leaderboard keeps the best score
// reported on it, in services.sqlite (never in the preferences), across runs; the leaderboard
// screen lists the boards with their best scores and closes with its button.
#include <gtest/gtest.h>

#include <optional>

#include "platform/services/local_game_services.h"
#include "platform/services/service_database.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "services_fixture.h"

namespace engine {
namespace {

// Runs LocalGameServices inside the engine fixture's scene, with scores kept in a ServiceDatabase.
// Requests go through the ServiceLoop, and their callbacks fire when the test advances frames, so
// a test calls, steps a frame and then looks at the result. The screen tests walk the object tree
// under the overlay by path and compare the label texts.
class GameServicesTest : public services_test::EngineFixture {
 protected:
  GameServicesTest() : loop(eng.scene()) {}

  // The services work on the caller's database. The tests declare it before the services, so it is
  // destroyed after them.
  std::unique_ptr<LocalGameServices> Make(ServiceDatabase& db) {
    LocalGameServices::Options o;
    o.boards = {{"tc_board_openings", "Containers opened"},
                {"tc_board_winnings", "Total winnings"}};
    return std::make_unique<LocalGameServices>(eng.scene(), loop, db, o);
  }
  std::string LabelOf(Object* o) {
    Text* t = o ? o->GetComponent<Text>() : nullptr;
    return t ? t->text : "<none>";
  }

  services_test::TempDir dir;
  ServiceLoop loop;
};

TEST_F(GameServicesTest, SignInCompletesOnALaterFrame) {
  ServiceDatabase db({});
  auto gs = Make(db);
  std::optional<SignInStatus> status;
  gs->Activate();
  gs->Authenticate([&](SignInStatus s) { status = s; });
  // Still unset right after the call: the callback must not run inside Authenticate, and the
  // signed-in state changes together with it.
  EXPECT_FALSE(status.has_value());
  EXPECT_FALSE(gs->IsAuthenticated());
  Frames(1);
  EXPECT_EQ(status, SignInStatus::Success);
  EXPECT_TRUE(gs->IsAuthenticated());
  EXPECT_TRUE(gs->active());
}

TEST_F(GameServicesTest, EachBoardKeepsItsBestScoreAcrossRuns) {
  {
    ServiceDatabase db(dir.path());
    ASSERT_TRUE(db.persistent());
    auto gs = Make(db);
    std::vector<bool> accepted;
    // Accepted means the report was taken, not that it is a new best: 9 comes after 17 and still
    // gets true, while the best stays 17. The callbacks arrive in the order of the reports, so the
    // refused one is last.
    for (long long score : {5LL, 17LL, 9LL}) {
      gs->ReportScore("tc_board_openings", score, [&](bool a) { accepted.push_back(a); });
    }
    gs->ReportScore("tc_board_winnings", 1200);
    gs->ReportScore("", 3, [&](bool a) { accepted.push_back(a); });
    Frames(1);
    EXPECT_EQ(accepted, (std::vector<bool>{true, true, true, false}));
    EXPECT_EQ(gs->BestScore("tc_board_openings"), 17);
  }
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "prefs.sqlite"));
  // The block above has closed the first database, so these scores can only come from the file.
  ServiceDatabase reopened(dir.path());
  auto gs = Make(reopened);
  EXPECT_EQ(gs->BestScore("tc_board_openings"), 17);
  EXPECT_EQ(gs->BestScore("tc_board_winnings"), 1200);
  EXPECT_EQ(gs->BestScore("unknown"), std::nullopt);
}

TEST_F(GameServicesTest, TheLeaderboardScreenListsBoardsAndCloses) {
  ServiceDatabase db({});
  auto gs = Make(db);
  gs->ReportScore("tc_board_openings", 42);
  // This board is not among the configured ones. It still gets a row after the two from the
  // options, titled with its id, which makes three rows.
  gs->ReportScore("event_board", 7);
  gs->ShowLeaderboardUI();
  Frames(1);
  Object* overlay = gs->overlay();
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->parent(), canvas);
  Object* boards = overlay->Find("Card/Boards");
  ASSERT_NE(boards, nullptr);
  ASSERT_EQ(boards->childCount(), 3);
  EXPECT_EQ(LabelOf(boards->Find("Board0/Title")), "Containers opened");
  EXPECT_EQ(LabelOf(boards->Find("Board0/Player/Score")), "42");
  EXPECT_EQ(LabelOf(boards->Find("Board1/Title")), "Total winnings");
  // A configured board without a score is listed too, with a dash in place of the number.
  EXPECT_EQ(LabelOf(boards->Find("Board1/Player/Score")), "-");
  EXPECT_EQ(LabelOf(boards->Find("Board2/Title")), "event_board");
  EXPECT_EQ(LabelOf(boards->Find("Board2/Player/Score")), "7");

  ASSERT_NE(gs->closeButton(), nullptr);
  gs->closeButton()->Press();
  // The overlay is looked for one frame after the press, both through the services and in the
  // canvas.
  Frames(1);
  EXPECT_EQ(gs->overlay(), nullptr);
  EXPECT_EQ(canvas->Find("LeaderboardOverlay"), nullptr);
}

TEST_F(GameServicesTest, TheLeaderboardScreenSpeaksThePlayersLanguage) {
  struct Case {
    SystemLanguage language;
    const char* title;
    const char* board;
    const char* player;
    const char* close;
  };
  for (const Case& c : {
           Case{SystemLanguage::English, "Leaderboards", "Containers opened", "Player", "Close"},
           Case{SystemLanguage::Russian, "Таблицы лидеров", "Открыто контейнеров", "Игрок",
                "Закрыть"},
           Case{SystemLanguage::Ukrainian, "Таблиці лідерів", "Відкрито контейнерів", "Гравець",
                "Закрити"},
       }) {
    SCOPED_TRACE(SystemLanguageName(c.language));
    ServiceDatabase db({});
    auto gs = Make(db);
    // The language is set before the screen is built. The options give the board title in English,
    // so the other titles must come from the services' own translations.
    gs->SetLocalPlayer({"", {}, c.language});
    gs->ShowLeaderboardUI();
    Frames(1);
    Object* card = gs->overlay() ? gs->overlay()->Find("Card") : nullptr;
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(LabelOf(card->Find("Title")), c.title);
    EXPECT_EQ(LabelOf(card->Find("Boards/Board0/Title")), c.board);
    EXPECT_EQ(LabelOf(card->Find("Boards/Board0/Player/Name")), c.player);
    Text* close = card->Find("Close")->GetComponentInChildren<Text>();
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->text, c.close);
    gs->CloseLeaderboardUI();
  }
}

}  // namespace
}  // namespace engine
