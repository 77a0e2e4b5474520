// LocalGameServices: local sign-in, best scores in the services database, the leaderboard overlay.
#include "platform/services/local_game_services.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/services/overlay_builder.h"
#include "platform/services/service_database.h"
#include "platform/services/service_loop.h"
#include "platform/ui/back_control.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace engine {

// Keeps sign-in, best scores and the leaderboard screen on the device. Scores are read from the
// database into a map once at construction; lookups and the screen then use the map, and a better
// score goes to both. Completion callbacks are queued on the service loop with this object as
// owner, so destroying it cancels those still waiting. The screen is never updated in place: a
// reported score or a changed player profile rebuilds it whole if it is open.
LocalGameServices::LocalGameServices(Scene& scene, ServiceLoop& loop, ServiceDatabase& db,
                                     Options options)
    : scene_(scene), loop_(loop), db_(db), options_(std::move(options)) {
  db_.Exec(
      "CREATE TABLE IF NOT EXISTS leaderboard_best(board TEXT PRIMARY KEY, score INTEGER NOT "
      "NULL)");
  db_.Exec("SELECT board, score FROM leaderboard_best", {}, [this](const ServiceDatabase::Row& r) {
    best_[ServiceDatabase::AsText(r[0])] = ServiceDatabase::AsInt(r[1]);
  });
  // Raises the open screen on every tick, so objects added to the scene later do not stay above
  // it.
  ticker_ = loop_.AddTicker([this] {
    if (overlay_) OverlayBuilder::KeepOnTop(overlay_.get());
  });
}

LocalGameServices::~LocalGameServices() {
  loop_.RemoveTicker(ticker_);
  loop_.CancelOwner(this);
  if (Object* o = overlay_.get()) Object::Destroy(o);
}

// The outcome is decided when the posted step runs, not when this is called, so a change made
// through SetSignInFails in between still counts. IsAuthenticated keeps its old value until then.
void LocalGameServices::Authenticate(std::function<void(SignInStatus)> done) {
  loop_.Post(
      [this, done = std::move(done)] {
        authenticated_ = !signInFails_;
        if (!authenticated_) LogWarning("game services: sign-in failed");
        if (done) done(authenticated_ ? SignInStatus::Success : SignInStatus::InternalError);
      },
      this);
}

// Accepted means the report was valid and any write it needed succeeded. With a best of 120,
// reporting 90 or 120 writes nothing and is still accepted, while 150 is written. An empty
// identifier is refused.
void LocalGameServices::ReportScore(std::string_view leaderboardId, long long score,
                                    std::function<void(bool accepted)> done) {
  bool accepted = !leaderboardId.empty();
  if (!accepted) {
    LogWarning("game services: a score was reported without a leaderboard identifier");
  } else {
    auto it = best_.find(leaderboardId);
    if (it == best_.end() || score > it->second) {
      // The conflict clause keeps the larger of the stored and new scores, so a row can never be
      // lowered by this statement.
      accepted = db_.Exec(
          "INSERT INTO leaderboard_best(board, score) VALUES(?1, ?2) "
          "ON CONFLICT(board) DO UPDATE SET score = max(score, excluded.score)",
          {std::string(leaderboardId), score});
      // Updated whatever the write returned: after a failed write the new best still shows for
      // this session, while the caller is told false.
      best_[std::string(leaderboardId)] = it == best_.end() ? score : std::max(it->second, score);
    }
  }
  if (done) {
    loop_.Post([done = std::move(done), accepted] { done(accepted); }, this);
  }
  // Runs after the map is updated, so an open screen shows the new best.
  if (overlay_) BuildOverlay();
}

std::optional<long long> LocalGameServices::BestScore(std::string_view leaderboardId) const {
  auto it = best_.find(leaderboardId);
  if (it == best_.end()) return std::nullopt;
  return it->second;
}

// Calling this while the screen is open replaces it, because BuildOverlay closes the old one
// first.
void LocalGameServices::ShowLeaderboardUI() {
  BuildOverlay();
}

// The name, avatar and language all affect the screen's contents, so an open one is built again.
void LocalGameServices::SetLocalPlayer(const PlayerProfile& profile) {
  player_ = profile;
  if (overlay_) BuildOverlay();
}

// Also the first step of every rebuild, so it must work when nothing is shown. Clearing the
// references makes overlay() and closeButton() return null straight away.
void LocalGameServices::CloseLeaderboardUI() {
  if (Object* o = overlay_.get()) Object::Destroy(o);
  overlay_.reset();
  close_.reset();
}

namespace {

// The screen's own words, in the player's language; a board's title as configured when the table
// has no translation for it.
struct Words {
  const char* en;
  const char* ru;
  const char* uk;
};
constexpr Words kTitle{"Leaderboards", "Таблицы лидеров", "Таблиці лідерів"};
constexpr Words kClose{"Close", "Закрыть", "Закрити"};
constexpr Words kPlayer{"Player", "Игрок", "Гравець"};
// The English text doubles as the lookup key, so a configured title is translated only if it
// matches one of these exactly. Changing the English wording here means changing the configured
// title too.
constexpr Words kBoardTitles[] = {
    {"Containers opened", "Открыто контейнеров", "Відкрито контейнерів"},
    {"Total winnings", "Всего выиграно", "Усього виграно"},
};

// A language without a case of its own falls through to English.
std::string InLanguage(const Words& words, SystemLanguage language) {
  switch (language) {
    case SystemLanguage::Russian:
      return words.ru;
    case SystemLanguage::Ukrainian:
      return words.uk;
    case SystemLanguage::English:
      break;
  }
  return words.en;
}

std::string BoardTitle(const std::string& title, SystemLanguage language) {
  for (const Words& w : kBoardTitles) {
    if (title == w.en) return InLanguage(w, language);
  }
  return title;
}

}  // namespace

// Builds the whole screen from the configured boards, the score map and the player profile as they
// stand now.
void LocalGameServices::BuildOverlay() {
  CloseLeaderboardUI();
  BuildScope build(scene_);
  Object* root = OverlayBuilder::FullScreen(scene_, "LeaderboardOverlay");
  overlay_ = root;
  Object* card = OverlayBuilder::Box(root, "Card", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                                     {960, 1200});
  const PictureRef dialog =
      OverlayBuilder::PictureIfPresent(options_.assets, PictureRef{"UI/Panels/dialog"});
  Image* back =
      OverlayBuilder::AddImage(card, dialog ? Color::White() : OverlayBuilder::kCard, dialog);
  // The dialog picture's rounded corners stay unscaled.
  back->type = ImageType::Sliced;
  back->sliceBorder = {56, 56, 56, 56};
  OverlayBuilder::Label(card, "Title", InLanguage(kTitle, player_.language), 64.0f,
                        static_cast<int>(TextAnchor::MiddleCenter), {0, 1}, {1, 1}, {0, -90},
                        {-80, 120});

  // The configured boards first, in their order; then any other board that has a score.
  std::vector<LeaderboardInfo> boards = options_.boards;
  // The map is sorted by identifier, so boards that were not configured follow in that order, with
  // the identifier as their title. These entries go into a local copy and the options stay
  // unchanged.
  for (const auto& [id, score] : best_) {
    if (std::none_of(boards.begin(), boards.end(),
                     [&id = id](const LeaderboardInfo& b) { return b.id == id; })) {
      boards.push_back(LeaderboardInfo{id, id});
    }
  }
  // Each board: its title over the player's own row (avatar, name, best score).
  constexpr float kBoardHeight = 230.0f;
  // The step is 20 units more than the row height, which gives the gap between rows. The third row
  // therefore starts 500 down, and three boards make the list 750 high.
  constexpr float kBoardStep = 250.0f;
  Object* list = OverlayBuilder::Box(card, "Boards", {0, 1}, {1, 1}, {0.5f, 1}, {0, -180},
                                     {-80, kBoardStep * static_cast<float>(boards.size())});
  // A player without a name gets the translated word for a player.
  const std::string playerName =
      player_.name.empty() ? InLanguage(kPlayer, player_.language) : player_.name;
  for (std::size_t i = 0; i < boards.size(); ++i) {
    const LeaderboardInfo& b = boards[i];
    Object* row = OverlayBuilder::Box(list, "Board" + std::to_string(i), {0, 1}, {1, 1}, {0.5f, 1},
                                      {0, -kBoardStep * static_cast<float>(i)}, {0, kBoardHeight});
    OverlayBuilder::AddImage(row, Color{1, 1, 1, 0.06f})->raycastTarget = false;
    // A board configured without a title shows its identifier.
    OverlayBuilder::Label(
        row, "Title", b.title.empty() ? b.id : BoardTitle(b.title, player_.language), 40.0f,
        static_cast<int>(TextAnchor::MiddleLeft), {0, 1}, {1, 1}, {0, -40}, {-40, 70});
    Object* player =
        OverlayBuilder::Box(row, "Player", {0, 0}, {1, 0}, {0.5f, 0}, {0, 12}, {-24, 130});
    Object* avatar =
        OverlayBuilder::Box(player, "Avatar", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {8, 0}, {120, 120});
    Image* picture = OverlayBuilder::AddImage(
        avatar, Color::White(), OverlayBuilder::PictureIfPresent(options_.assets, player_.avatar));
    picture->preserveAspect = true;
    picture->raycastTarget = false;
    Text* name = OverlayBuilder::Label(player, "Name", playerName, 44.0f,
                                       static_cast<int>(TextAnchor::MiddleLeft), {0, 0}, {0.7f, 1},
                                       {76, 0}, {-152, 0});
    // A nickname is the player's own text: shown exactly, never read as markup.
    name->richText = false;
    // On one line: a long name shrinks rather than breaking inside a word.
    name->horizontalOverflow = HorizontalWrapMode::Overflow;
    name->bestFit = true;
    name->minFontSize = 24.0f;
    // A board with no score shows a dash, which keeps it distinct from a best score of 0.
    const std::optional<long long> best = BestScore(b.id);
    OverlayBuilder::Label(player, "Score", best ? std::to_string(*best) : "-", 44.0f,
                          static_cast<int>(TextAnchor::MiddleRight), {0.7f, 0}, {1, 1}, {-20, 0},
                          {-40, 0});
  }
  Button* close = OverlayBuilder::AddButton(options_.assets, card, "Close",
                                            InLanguage(kClose, player_.language), {0.5f, 0},
                                            {0, 120}, {400, 140});
  close->onClick.AddListener([this] { CloseLeaderboardUI(); });
  // The back key closes the overlay as this control does.
  close->gameObject().AddComponent<BackControl>();
  close_ = close;
}

}  // namespace engine
