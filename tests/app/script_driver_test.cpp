// The automation driver run through the real program loop on the headless backend: the frames in
// which taps, drags, text and keys reach the input, waits in game time, quit, and script errors
// that stop the run naming the line.
#include "app/script_driver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/program.h"
#include "platform/core/context.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/engine.h"
#include "platform/ui/input.h"

namespace app {
namespace {

struct FrameInput {
  long long frame = 0;
  bool down = false;
  bool held = false;
  bool up = false;
  engine::Vec2 position{0, 0};
  std::string text;
  std::vector<std::string> keys;
  double gameTime = 0;
};

// Writes down what the input holds in every frame.
class InputRecorder : public engine::Component {
 public:
  TC_COMPONENT(InputRecorder)
  explicit InputRecorder(std::vector<FrameInput>* log, float timeScale)
      : log_(log), timeScale_(timeScale) {}
  void Start() override { engine::Ctx().time->timeScale = timeScale_; }
  void Update() override {
    const engine::Input& in = *engine::Ctx().input;
    const engine::Time& t = *engine::Ctx().time;
    log_->push_back({t.frameCount, in.pointerDown(), in.pointerHeld(), in.pointerUp(),
                     in.pointerPosition(), in.textThisFrame(), in.keysThisFrame(), t.time});
  }

 private:
  std::vector<FrameInput>* log_;
  float timeScale_;
};

class ScriptRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("tc-script-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Runs the program headless on a layout of a canvas, a 200 x 100 pad centred at (300, 500), a
  // hidden object and the recorder.
  int Run(const std::string& scriptText, float timeScale = 1.0f) {
    const std::filesystem::path file = dir_ / "script.txt";
    std::ofstream(file) << scriptText;
    Options o;
    o.backend = BackendChoice::Headless;
    o.dataDir = dir_ / "data";
    o.seed = 1;
    o.now = engine::LocalDateTime{2026, 12, 23, 12, 0, 0, 0};
    o.script = file;
    ProgramHooks hooks;
    hooks.buildLayout = [this, timeScale](engine::Engine&) {
      engine::Object* canvas = engine::Object::CreateUI("Canvas");
      canvas->rectTransform()->Stretch();
      engine::Object* pad = engine::Object::CreateUI("Pad", canvas);
      pad->rectTransform()->anchorMin = pad->rectTransform()->anchorMax = {0, 0};
      pad->rectTransform()->anchoredPosition = {300, 500};
      pad->rectTransform()->sizeDelta = {200, 100};
      engine::Object* hidden = engine::Object::CreateUI("Hidden", canvas);
      hidden->SetActive(false);
      engine::Object::Create("World");
      canvas->AddComponent<InputRecorder>(&frames_, timeScale);
    };
    out_.str("");
    err_.str("");
    return RunProgram(o, hooks, out_, err_);
  }

  std::vector<FrameInput> frames_;
  std::filesystem::path dir_;
  std::ostringstream out_;
  std::ostringstream err_;
};

TEST_F(ScriptRun, TapPressesInOneFrameAndReleasesInTheNext) {
  ASSERT_EQ(Run("tap Canvas/Pad\n"), kExitOk) << err_.str();
  // The first frame runs before the script; then the press frame and the release frame; the run
  // ends once the release frame has run.
  ASSERT_EQ(frames_.size(), 3u);
  EXPECT_FALSE(frames_[0].down || frames_[0].held);
  EXPECT_TRUE(frames_[1].down);
  EXPECT_TRUE(frames_[1].held);
  EXPECT_EQ(frames_[1].position, engine::Vec2(300, 500));
  EXPECT_TRUE(frames_[2].up);
  EXPECT_FALSE(frames_[2].held);
  EXPECT_EQ(frames_[2].position, engine::Vec2(300, 500));
}

TEST_F(ScriptRun, DragMovesOverItsDurationThenReleases) {
  ASSERT_EQ(Run("drag Canvas/Pad 600,1100 0.5\n"), kExitOk) << err_.str();
  // Press, 30 frames of movement for 0.5 s at 1/60 s, release.
  ASSERT_EQ(frames_.size(), 1u + 1u + 30u + 1u);
  EXPECT_TRUE(frames_[1].down);
  EXPECT_EQ(frames_[1].position, engine::Vec2(300, 500));
  for (std::size_t i = 2; i <= 31; ++i) {
    EXPECT_TRUE(frames_[i].held && !frames_[i].up) << i;
    EXPECT_GT(frames_[i].position.x, frames_[i - 1].position.x) << i;
  }
  EXPECT_NEAR(frames_[16].position.x, 450, 0.01);  // halfway after 15 of 30 steps
  EXPECT_NEAR(frames_[16].position.y, 800, 0.01);
  EXPECT_EQ(frames_[31].position, engine::Vec2(600, 1100));
  EXPECT_TRUE(frames_[32].up);
  EXPECT_EQ(frames_[32].position, engine::Vec2(600, 1100));
}

TEST_F(ScriptRun, TextAndKeysArriveInOneFrameEach) {
  ASSERT_EQ(Run("type héllo wörld\nkey Escape\n"), kExitOk) << err_.str();
  ASSERT_EQ(frames_.size(), 3u);
  EXPECT_EQ(frames_[1].text, "héllo wörld");
  EXPECT_TRUE(frames_[1].keys.empty());
  EXPECT_TRUE(frames_[2].text.empty());
  EXPECT_EQ(frames_[2].keys, std::vector<std::string>{"Escape"});
}

TEST_F(ScriptRun, WaitCountsGameTime) {
  ASSERT_EQ(Run("wait 2\n"), kExitOk) << err_.str();
  EXPECT_EQ(frames_.size(), 1u + 120u);
  EXPECT_NEAR(frames_.back().gameTime, 121.0 / 60.0, 1e-6);

  // At half speed two game seconds take twice the frames.
  frames_.clear();
  ASSERT_EQ(Run("wait 2\n", 0.5f), kExitOk) << err_.str();
  EXPECT_EQ(frames_.size(), 1u + 240u);
}

TEST_F(ScriptRun, WaitWithGameTimeStoppedFailsInsteadOfHanging) {
  EXPECT_EQ(Run("wait 0.5\n", 0.0f), kExitFailure);
  EXPECT_NE(err_.str().find("line 1 (wait 0.5)"), std::string::npos) << err_.str();
  EXPECT_NE(err_.str().find("time scale"), std::string::npos) << err_.str();
}

TEST_F(ScriptRun, QuitEndsTheRunAndLaterCommandsDoNotRun) {
  ASSERT_EQ(Run("wait 0.1\nquit\ntap Canvas/Pad\n"), kExitOk) << err_.str();
  for (const FrameInput& f : frames_) EXPECT_FALSE(f.down);
  EXPECT_EQ(frames_.size(), 1u + 6u);
}

TEST_F(ScriptRun, ErrorsStopTheRunNamingTheLine) {
  struct Case {
    std::string script;
    std::string named;   // the line, as the message must quote it
    std::string reason;  // part of the reason
    std::size_t frames;  // frames run before the stop
  };
  const std::vector<Case> cases = {
      // Syntax errors stop everything before a single frame.
      {"wait 1\nbounce Canvas/Pad\n", "line 2 (bounce Canvas/Pad)", "unknown command", 0},
      {"wait 0.05\ntap Canvas/Nowhere\nwait 1\n", "line 2 (tap Canvas/Nowhere)", "no object", 4},
      {"tap Canvas/Hidden\n", "line 1 (tap Canvas/Hidden)", "not visible", 1},
      {"tap World\n", "line 1 (tap World)", "not a UI object", 1},
      {"drag Canvas/Nowhere 1,1 1\n", "line 1 (drag Canvas/Nowhere 1,1 1)", "no object", 1},
      {"wait 0\nscreenshot shot.png\n", "line 2 (screenshot shot.png)", "headless", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    frames_.clear();
    EXPECT_EQ(Run(c.script), kExitFailure);
    EXPECT_NE(err_.str().find(c.named), std::string::npos) << err_.str();
    EXPECT_NE(err_.str().find(c.reason), std::string::npos) << err_.str();
    EXPECT_EQ(frames_.size(), c.frames);
  }
}

TEST_F(ScriptRun, MissingScriptFileIsReported) {
  Options o;
  o.backend = BackendChoice::Headless;
  o.dataDir = dir_ / "data";
  o.script = dir_ / "absent.txt";
  EXPECT_EQ(RunProgram(o, {}, out_, err_), kExitFailure);
  EXPECT_NE(err_.str().find("absent.txt"), std::string::npos) << err_.str();
}

}  // namespace
}  // namespace app
