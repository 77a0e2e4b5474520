// GameServices: the game-services client — activation as the active social platform, sign-in
// with a status, leaderboard score reports (fire-and-forget for the game) and the leaderboard
// screen. Completions arrive on the main thread, from the frame loop.
#pragma once

#include <functional>
#include <string_view>

namespace engine {

enum class SignInStatus { Success = 0, Canceled = 1, InternalError = 2 };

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
};

}  // namespace engine
