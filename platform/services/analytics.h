// Analytics: what the game reports about its use — named events without parameters and the
// standard screen-view event. The game reaches it through Services; tests may substitute it.
#pragma once

#include <string_view>

namespace engine {

class Analytics {
 public:
  virtual ~Analytics() = default;
  virtual void LogEvent(std::string_view name) = 0;
  // The standard screen-view event, with its screen-name and screen-class parameters.
  virtual void LogScreenView(std::string_view screenName, std::string_view screenClass) = 0;
};

}  // namespace engine
