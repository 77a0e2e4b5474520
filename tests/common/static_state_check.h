// The check that keeps tests independent of one another: every test starts with the game's static
// holders at their start, and a test that leaves subscribers on their events or live instances in
// them fails, naming what it left. Installed by the test programs' main.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace testing_support {

// Puts every registered static holder of the game back at its start.
void ResetGameState();

// What the registered holders still hold after a test, one line each; empty when nothing.
std::vector<std::string> GameStateLeftovers();

// The message a test fails with when it leaves `leftovers` behind.
std::string LeftoversMessage(const std::vector<std::string>& leftovers);

class StaticStateCheck final : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo& test) override;
  // Runs after the fixture is destroyed, while failures still count for the test.
  void OnTestEnd(const ::testing::TestInfo& test) override;
};

}  // namespace testing_support
