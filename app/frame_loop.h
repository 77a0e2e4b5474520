// The frame loop of one run, a frame at a time: the unreadable-save prompt while the player
// chooses, then the game screen's frames with the automation driver. The desktop program calls
// Step until it answers false; the browser calls it from its own main loop, once per animation
// frame, since a page cannot block.
#pragma once

#include <iosfwd>

#include "app/startup.h"
#include "state/storage_recovery_prompt.h"

namespace engine {
class Backend;
class Engine;
}  // namespace engine

namespace app {

class FrameLog;
class ScriptDriver;

class FrameLoop {
 public:
  // `driver` and `frameLog` may be null (no script, no --frame-log). Messages for the user go to
  // `err`.
  FrameLoop(engine::Engine& engine, engine::Backend& backend, ScriptDriver* driver,
            LayoutBuilder buildLayout, FrameLog* frameLog, std::ostream& err);

  // Runs one frame (building the game screen first when it is due). False once the run has ended:
  // the backend is stopped then and exitCode() holds the program's exit code.
  bool Step();
  bool done() const { return phase_ == Phase::Done; }
  int exitCode() const { return exitCode_; }
  // Frames of the game screen run so far (the prompt's not counted).
  long long gameFrames() const { return frames_; }

 private:
  enum class Phase { Start, Recovery, Game, Done };

  void StartGame();
  bool RecoveryFrame();  // false once the prompt's wait ends for another reason than a choice
  bool GameFrame();
  // Stops the backend, commits the last frame's changes and says so when they could not be kept.
  bool EndGame(int exitCode);
  bool End(int exitCode);

  engine::Engine& engine_;
  engine::Backend& backend_;
  ScriptDriver* driver_;
  LayoutBuilder buildLayout_;
  FrameLog* frameLog_;
  std::ostream& err_;
  Phase phase_ = Phase::Start;
  StorageRecoveryWait recovery_;
  bool recoveryQuit_ = false;
  long long frames_ = 0;
  int exitCode_ = 0;
};

}  // namespace app
