// The built program as a user starts it: a headless run creates its data directory and exits 0,
// --help lists every option, a bad command line exits 2, and without a display a windowed start
// explains the ways out.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/common/run_command.h"

namespace {

using Result = testing_support::CommandResult;

// `envPrefix` goes in front of the program, as in "env NAME=value". Standard error is merged into
// the output, so tests find error messages in `output` too. `arguments` is inserted as it is:
// callers quote their own paths.
Result RunBinary(const std::string& arguments, const std::string& envPrefix = "") {
  const std::string command =
      envPrefix + " '" + std::string(TC_BINARY_DIR) + "/tarnhold-cases' " + arguments + " 2>&1";
  return testing_support::RunCommand(command);
}

// The process id in the name keeps test processes running at the same time apart.
class ProgramBinary : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("tc-binary-" + std::to_string(::getpid()));
    // Clears what an earlier process with the same id may have left. The directory is not created
    // again, since making it is the program's job.
    std::filesystem::remove_all(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};

TEST_F(ProgramBinary, HeadlessRunCreatesTheDataDirectoryAndExitsZero) {
  // Two levels below a directory that does not exist either, so the parents have to be made as
  // well.
  const std::filesystem::path data = dir_ / "nested" / "data";
  const Result r =
      RunBinary("--headless --seed 7 --now 2026-12-23T12:00:00 --data-dir '" + data.string() + "'");
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(std::filesystem::exists(data / "prefs.sqlite")) << r.output;
}

TEST_F(ProgramBinary, DataDirectoryDefaultsUnderXdgDataHome) {
  // Without --data-dir the variable decides, and the program adds its own "tarnhold-cases" folder
  // beneath it.
  const Result r = RunBinary("--headless", "env XDG_DATA_HOME='" + dir_.string() + "'");
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(std::filesystem::exists(dir_ / "tarnhold-cases" / "prefs.sqlite")) << r.output;
}

TEST_F(ProgramBinary, HelpListsEveryOption) {
  const Result r = RunBinary("--help");
  EXPECT_EQ(r.exitCode, 0);
  for (const char* name :
       {"--headless", "--offscreen", "--data-dir", "--seed", "--now", "--script", "--window",
        "--remote-config", "--check-catalogue", "--verbose", "--help"}) {
    EXPECT_NE(r.output.find(name), std::string::npos) << name;
  }
}

TEST_F(ProgramBinary, BadCommandLineExitsTwo) {
  const Result r = RunBinary("--headless --seed twelve");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.output.find("--seed"), std::string::npos) << r.output;
}

TEST_F(ProgramBinary, WindowWithoutDisplayNamesTheAlternatives) {
  // Both variables are removed, so the result is the same on a desktop, where a window would
  // otherwise open and wait to be closed.
  const Result r =
      RunBinary("--data-dir '" + dir_.string() + "'", "env -u DISPLAY -u WAYLAND_DISPLAY");
  EXPECT_NE(r.exitCode, 0);
  for (const char* way : {"--headless", "--offscreen", "Xvfb"}) {
    EXPECT_NE(r.output.find(way), std::string::npos) << r.output;
  }
}

}  // namespace
