// GameServices: the game-services client — activation as the active social platform, sign-in
// with a status, leaderboard score reports (fire-and-forget for the game) and the leaderboard
// screen. Completions arrive on the main thread, from the frame loop.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/assets/asset_ref.h"
#include "platform/services/system_services.h"

namespace engine {

enum class SignInStatus { Success = 0, Canceled = 1, InternalError = 2 };

// How the signed-in player appears on the leaderboard screen: the game's own nickname and avatar.
struct PlayerProfile {
  std::string name;  // shown as typed, never parsed for markup; empty: a generic name
  PictureRef avatar;
  // The language the game speaks to the player; the stand-in leaderboard screen uses it too.
  SystemLanguage language = SystemLanguage::English;
  bool operator==(const PlayerProfile&) const = default;
};

class GameServices {
 public:
  virtual ~GameServices() = default;
  virtual void Activate() = 0;
  virtual bool active() const = 0;
  virtual void Authenticate(std::function<void(SignInStatus)> done) = 0;
  virtual bool IsAuthenticated() const = 0;
  // Reports a score on a leaderboard; `done` (optional) learns whether it was accepted.
  virtual void ReportScore(std::string_view leaderboardId, long long score,
                           std::function<void(bool accepted)> done = {}) = 0;
  // Shows every leaderboard with the player's best score.
  virtual void ShowLeaderboardUI() = 0;
  // The player's name and picture on the leaderboard screen (nothing by default).
  virtual void SetLocalPlayer(const PlayerProfile& /*profile*/) {}
};

}  // namespace engine
