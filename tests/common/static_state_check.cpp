// Resetting the static holders around each test, and failing a test that leaves them in use.
#include "static_state_check.h"

#include "platform/core/static_state.h"

namespace testing_support {

void ResetGameState() {
  engine::StaticState::ResetAll();
}

std::vector<std::string> GameStateLeftovers() {
  return engine::StaticState::Leftovers();
}

std::string LeftoversMessage(const std::vector<std::string>& leftovers) {
  std::string message = "the test left static state behind (unsubscribe, or destroy what it made):";
  for (const std::string& line : leftovers) message += "\n  " + line;
  return message;
}

void StaticStateCheck::OnTestStart(const ::testing::TestInfo&) {
  ResetGameState();
}

void StaticStateCheck::OnTestEnd(const ::testing::TestInfo&) {
  const std::vector<std::string> leftovers = GameStateLeftovers();
  // The next test must not inherit what this one left, whether it failed for it or not.
  ResetGameState();
  if (!leftovers.empty()) ADD_FAILURE() << LeftoversMessage(leftovers);
}

}  // namespace testing_support
