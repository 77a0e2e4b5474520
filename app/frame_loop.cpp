// One frame of the run at a time.
#include "app/frame_loop.h"

#include <ostream>
#include <utility>

#include "app/options.h"
#include "app/program.h"
#include "app/script_driver.h"
#include "platform/backend.h"
#include "platform/core/log.h"
#include "platform/engine.h"

namespace app {

FrameLoop::FrameLoop(engine::Engine& engine, engine::Backend& backend, ScriptDriver* driver,
                     LayoutBuilder buildLayout, std::ostream& err)
    : engine_(engine),
      backend_(backend),
      driver_(driver),
      buildLayout_(std::move(buildLayout)),
      err_(err) {}

bool FrameLoop::Step() {
  switch (phase_) {
    case Phase::Start:
      // A stored save that cannot be read is kept untouched until the player has chosen what to
      // do; the script (or the player) answers the prompt before the game screen exists.
      if (recovery_.Begin(engine_)) {
        phase_ = Phase::Recovery;
        return Step();
      }
      StartGame();
      return GameFrame();
    case Phase::Recovery: {
      const bool ran = RecoveryFrame();
      if (ran && recovery_.Pending()) return true;
      if (recovery_.Finish()) {
        StartGame();
        return true;
      }
      if (driver_ && driver_->status() == ScriptDriver::Status::Failed) {
        err_ << "tarnhold-cases: " << driver_->error() << "\n";
      } else if (recoveryQuit_) {
        err_ << "tarnhold-cases: the stored save could not be read; it was copied to the data "
                "directory and nothing was changed. Start the game in a window to choose "
                "between a new game and quitting.\n";
      }
      return End(recoveryQuit_ || (driver_ && driver_->status() == ScriptDriver::Status::Failed)
                     ? kExitFailure
                     : kExitOk);
    }
    case Phase::Game:
      return GameFrame();
    case Phase::Done:
      return false;
  }
  return false;
}

void FrameLoop::StartGame() {
  RunLayoutWave(engine_, buildLayout_);
  engine::LogInfo("start-up wave 3: frames");
  phase_ = Phase::Game;
}

bool FrameLoop::RecoveryFrame() {
  if (!backend_.Pump(engine_.input())) return false;
  const float dt = backend_.NextFrameSeconds();
  if (driver_) {
    const ScriptDriver::Status s = driver_->Step(dt);
    if (s == ScriptDriver::Status::Failed || s == ScriptDriver::Status::Quit) return false;
    if (s == ScriptDriver::Status::Finished && backend_.fixedStep()) return false;
  } else if (backend_.fixedStep()) {
    recoveryQuit_ = true;  // nobody can answer a headless run without a script
    return false;
  }
  engine_.Frame(dt);
  backend_.Present(engine_.scene());
  return true;
}

bool FrameLoop::GameFrame() {
  if (!backend_.Pump(engine_.input())) {
    if (driver_ && backend_.fixedStep() && driver_->status() == ScriptDriver::Status::Running) {
      err_ << "tarnhold-cases: the run was interrupted before the script ended\n";
      return End(kExitFailure);
    }
    return End(kExitOk);
  }
  const float dt = backend_.NextFrameSeconds();
  // The script begins once the first frame has run its first-frame handlers, so it meets the
  // screen the player would see.
  if (driver_ && frames_ > 0) {
    const ScriptDriver::Status s = driver_->Step(dt);
    if (s == ScriptDriver::Status::Failed) {
      err_ << "tarnhold-cases: " << driver_->error() << "\n";
      return End(kExitFailure);
    }
    if (s == ScriptDriver::Status::Quit) return End(kExitOk);
    if (s == ScriptDriver::Status::Finished && backend_.fixedStep()) return End(kExitOk);
  } else if (!driver_ && backend_.fixedStep() && frames_ >= kHeadlessFramesWithoutScript) {
    return End(kExitOk);
  }
  engine_.Frame(dt);
  backend_.Present(engine_.scene());
  ++frames_;
  return true;
}

bool FrameLoop::End(int exitCode) {
  backend_.Stop();
  exitCode_ = exitCode;
  phase_ = Phase::Done;
  return false;
}

}  // namespace app
