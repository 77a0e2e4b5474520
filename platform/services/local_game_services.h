// LocalGameServices: game services kept on the device. Sign-in completes on the next frame as the
// local player; each leaderboard keeps the best score reported on it, in its own table of the
// services database; the leaderboard screen is an overlay listing the boards, each with the
// player's row (the avatar and name the game gave, the best score), and a close button.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/services/game_services.h"

namespace engine {

class AssetStore;
class Button;
class Scene;
class ServiceDatabase;
class ServiceLoop;

struct LeaderboardInfo {
  std::string id;
  std::string title;  // shown on the leaderboard screen
};

class LocalGameServices final : public GameServices {
 public:
  struct Options {
    std::vector<LeaderboardInfo> boards;  // listed first, in this order, even without a score
    const AssetStore* assets = nullptr;   // the panel pictures; plain panels without
  };

  LocalGameServices(Scene& scene, ServiceLoop& loop, ServiceDatabase& db, Options options);
  ~LocalGameServices() override;
  LocalGameServices(const LocalGameServices&) = delete;
  LocalGameServices& operator=(const LocalGameServices&) = delete;

  void Activate() override { active_ = true; }
  bool active() const override { return active_; }
  void Authenticate(std::function<void(SignInStatus)> done) override;
  bool IsAuthenticated() const override { return authenticated_; }
  void ReportScore(std::string_view leaderboardId, long long score,
                   std::function<void(bool accepted)> done = {}) override;
  void ShowLeaderboardUI() override;
  void SetLocalPlayer(const PlayerProfile& profile) override;
  const PlayerProfile& localPlayer() const { return player_; }
  // A sign-in that fails (InternalError) instead of completing, to try the game without services.
  void SetSignInFails(bool fails) { signInFails_ = fails; }

  std::optional<long long> BestScore(std::string_view leaderboardId) const;
  // The leaderboard screen while shown, and its close control.
  Object* overlay() const { return overlay_.get(); }
  Button* closeButton() const { return close_.get(); }
  void CloseLeaderboardUI();

 private:
  void BuildOverlay();

  Scene& scene_;
  ServiceLoop& loop_;
  ServiceDatabase& db_;
  Options options_;
  bool active_ = false;
  bool authenticated_ = false;
  bool signInFails_ = false;
  PlayerProfile player_;
  int ticker_ = 0;
  std::map<std::string, long long, std::less<>> best_;
  Ref<Object> overlay_;
  Ref<Button> close_;
};

}  // namespace engine
