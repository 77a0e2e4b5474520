// The program loop against the backend seam: a window-like backend (not fixed-step) gets the
// window options, takes the script's screenshots and keeps running after the script until it is
// closed; windowed starts without a backend or without a display, and a backend that fails to
// start, end with a message; the catalogue check runs on the directory given.
#include "app/program.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/scene.h"
#include "platform/engine.h"

namespace app {
namespace {

struct WindowLog {
  std::optional<engine::WindowOptions> options;
  bool started = false;
  bool stopped = false;
  int presented = 0;
  std::vector<std::pair<int, std::string>> screenshots;  // frame presented before, file
};

// Stands in for the window: real-time frames of 1/30 s, closed by the user after `closeAfter`
// frames.
class FakeWindow final : public engine::Backend {
 public:
  FakeWindow(WindowLog* log, int closeAfter, bool failStart)
      : log_(log), closeAfter_(closeAfter), failStart_(failStart) {}
  const char* name() const override { return "window"; }
  bool Start(engine::Engine&, std::string* error) override {
    if (failStart_) {
      *error = "no GL context";
      return false;
    }
    log_->started = true;
    return true;
  }
  bool Pump(engine::Input&) override { return log_->presented < closeAfter_; }
  float NextFrameSeconds() override { return 1.0f / 30.0f; }
  void Present(engine::Scene&) override { ++log_->presented; }
  bool canScreenshot() const override { return true; }
  bool Screenshot(const std::filesystem::path& file, std::string*) override {
    log_->screenshots.emplace_back(log_->presented, file.string());
    return true;
  }
  bool fixedStep() const override { return false; }
  void Stop() override { log_->stopped = true; }

 private:
  WindowLog* log_;
  int closeAfter_;
  bool failStart_;
};

class Program : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("tc-program-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
      const char* v = std::getenv(name);
      saved_.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
    }
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      if (value) {
        ::setenv(name.c_str(), value->c_str(), 1);
      } else {
        ::unsetenv(name.c_str());
      }
    }
    std::filesystem::remove_all(dir_);
  }

  ProgramHooks Hooks(int closeAfter, bool failStart = false) {
    ProgramHooks h;
    h.makeWindowBackend = [this, closeAfter, failStart](const engine::WindowOptions& w) {
      log_.options = w;
      return std::make_unique<FakeWindow>(&log_, closeAfter, failStart);
    };
    return h;
  }

  int RunArgs(std::vector<std::string> args, const ProgramHooks& hooks) {
    out_.str("");
    err_.str("");
    return Main(args, hooks, out_, err_);
  }

  std::filesystem::path dir_;
  WindowLog log_;
  std::ostringstream out_;
  std::ostringstream err_;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(Program, WindowBackendTakesScreenshotsAndRunsOnAfterTheScript) {
  const std::filesystem::path script = dir_ / "s.txt";
  std::ofstream(script) << "wait 0.1\nscreenshot shot.png\n";
  const int code = RunArgs({"--offscreen", "--window", "720x1280", "--data-dir",
                            (dir_ / "data").string(), "--script", script.string()},
                           Hooks(40));
  EXPECT_EQ(code, kExitOk) << err_.str();
  ASSERT_TRUE(log_.options);
  EXPECT_EQ(log_.options->width, 720);
  EXPECT_EQ(log_.options->height, 1280);
  EXPECT_TRUE(log_.options->offscreen);
  // One frame before the script, three of 1/30 s for the wait, then the picture of the last one.
  ASSERT_EQ(log_.screenshots.size(), 1u);
  EXPECT_EQ(log_.screenshots[0], std::make_pair(4, std::string("shot.png")));
  // A window is not closed by the end of its script, only by the user.
  EXPECT_EQ(log_.presented, 40);
  EXPECT_TRUE(log_.started);
  EXPECT_TRUE(log_.stopped);
}

TEST_F(Program, WindowedStartNeedsABackendAndADisplay) {
  const std::string data = (dir_ / "data").string();
  // No window backend in the build.
  EXPECT_EQ(RunArgs({"--data-dir", data}, {}), kExitFailure);
  for (const char* way : {"--headless", "--offscreen", "Xvfb"}) {
    EXPECT_NE(err_.str().find(way), std::string::npos) << err_.str();
  }
  EXPECT_EQ(RunArgs({"--offscreen", "--data-dir", data}, {}), kExitFailure);
  EXPECT_NE(err_.str().find("--headless"), std::string::npos) << err_.str();

  // A backend, but no display: the window is not even attempted; offscreen needs none.
  ::unsetenv("DISPLAY");
  ::unsetenv("WAYLAND_DISPLAY");
  EXPECT_EQ(RunArgs({"--data-dir", data}, Hooks(1)), kExitFailure);
  EXPECT_FALSE(log_.options);
  for (const char* way : {"--headless", "--offscreen", "Xvfb"}) {
    EXPECT_NE(err_.str().find(way), std::string::npos) << err_.str();
  }
  EXPECT_EQ(RunArgs({"--offscreen", "--data-dir", data}, Hooks(1)), kExitOk) << err_.str();
  EXPECT_TRUE(log_.started);

  ::setenv("WAYLAND_DISPLAY", "wayland-0", 1);
  log_ = {};
  EXPECT_EQ(RunArgs({"--data-dir", data}, Hooks(1)), kExitOk) << err_.str();
  ASSERT_TRUE(log_.options);
  EXPECT_FALSE(log_.options->offscreen);
}

TEST_F(Program, BackendThatCannotStartIsReported) {
  EXPECT_EQ(RunArgs({"--offscreen", "--data-dir", (dir_ / "data").string()}, Hooks(1, true)),
            kExitFailure);
  EXPECT_NE(err_.str().find("no GL context"), std::string::npos) << err_.str();
}

TEST_F(Program, DataDirectoryThatCannotBeMadeIsReported) {
  std::ofstream(dir_ / "file") << "x";
  EXPECT_EQ(RunArgs({"--headless", "--data-dir", (dir_ / "file" / "data").string()}, {}),
            kExitFailure);
  EXPECT_NE(err_.str().find("data directory"), std::string::npos) << err_.str();
}

TEST_F(Program, CatalogueCheckRunsOnTheGivenDirectory) {
  // An empty directory holds none of the catalogue files.
  EXPECT_NE(RunArgs({"--check-catalogue", dir_.string()}, {}), kExitOk);
  EXPECT_NE(out_.str().find("Database/WeaponData"), std::string::npos) << out_.str();
  EXPECT_FALSE(log_.options);
}

// --frame-log writes a header and one line per frame run: numbered from 0, with non-negative
// times, the screen and the script line in progress (0 before the script begins).
TEST_F(Program, FrameLogHasALinePerFrameWithTheScriptLine) {
  const std::filesystem::path script = dir_ / "s.txt";
  std::ofstream(script) << "wait 0.05\nwait 0.05\n";
  const std::filesystem::path logFile = dir_ / "frames.tsv";
  const int code = RunArgs({"--headless", "--data-dir", (dir_ / "data").string(), "--script",
                            script.string(), "--frame-log", logFile.string()},
                           {});
  ASSERT_EQ(code, kExitOk) << err_.str();
  std::ifstream in(logFile);
  std::string header;
  std::getline(in, header);
  EXPECT_EQ(header,
            "frame\tcpu_ms\twall_ms\tdrawn\tglyphs\tuploads\tscreen\tscript_line\tpresent_cpu_ms");
  std::vector<std::vector<std::string>> rows;
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> cells;
    std::stringstream ss(line);
    for (std::string cell; std::getline(ss, cell, '\t');) cells.push_back(cell);
    ASSERT_EQ(cells.size(), 9u) << line;
    rows.push_back(cells);
  }
  // The first frame, then 1/60 s frames for each wait of 0.05 s (3 frames each).
  ASSERT_GE(rows.size(), 7u);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i][0], std::to_string(i));
    EXPECT_GE(std::stod(rows[i][1]), 0.0);
    EXPECT_GE(std::stod(rows[i][2]), 0.0);
    EXPECT_EQ(rows[i][3], "0") << "the headless backend draws nothing";
    EXPECT_FALSE(rows[i][6].empty());
  }
  EXPECT_EQ(rows[0][7], "0") << "the script begins after the first frame";
  EXPECT_EQ(rows[1][7], "1");
  EXPECT_EQ(rows.back()[7], "2");

  // A log that cannot be written stops the run before it starts.
  EXPECT_EQ(RunArgs({"--headless", "--data-dir", (dir_ / "data").string(), "--frame-log",
                     (dir_ / "no-such-dir" / "f.tsv").string()},
                    {}),
            kExitFailure);
  EXPECT_NE(err_.str().find("frame log"), std::string::npos) << err_.str();
}

}  // namespace
}  // namespace app
