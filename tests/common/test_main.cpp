// The main of every test program: GoogleTest and GoogleMock with the static-state check, so that
// each test starts from fresh static holders and fails when it leaves them in use.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "static_state_check.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleMock(&argc, argv);
  // Appended after the result printer: the printer hears of a test's end last, so a leftover
  // failure is in the result it prints.
  ::testing::UnitTest::GetInstance()->listeners().Append(new testing_support::StaticStateCheck);
  return RUN_ALL_TESTS();
}
