// One frame of the run at a time.
#include "app/frame_loop.h"

#include <ostream>
#include <string>
#include <utility>

#include "app/frame_log.h"
#include "app/options.h"
#include "app/program.h"
#include "app/script_driver.h"
#include "opening/opening_prize.h"
#include "platform/backend.h"
#include "platform/core/log.h"
#include "platform/engine.h"
#include "platform/prefs/save_backups.h"
#include "platform/prefs/sqlite_prefs_store.h"
#include "shell/panel_controller.h"
#include "state/save_status_banner.h"

namespace app {

namespace {

// The screen a frame shows, for the frame log: the current panel, and the overlays shown above it.
std::string ScreenName() {
  const PanelController* pc = PanelController::instance.get();
  if (!pc) return "start-up";
  std::string name = pc->_currentPanel ? pc->_currentPanel->name : "-";
  for (const engine::Ref<engine::Object>* overlay :
       {&pc->_agreePanel, &pc->_giftPanel, &pc->_buyPanel, &pc->_buySilverPanel,
        &pc->_customizationPanel, &pc->_inspectPanel}) {
    if (*overlay && (*overlay)->activeInHierarchy()) name += "+" + (*overlay)->name;
  }
  if (const engine::Component* nickname = pc->_nicknameModule.get()) {
    if (nickname->gameObject().activeInHierarchy()) name += "+" + nickname->gameObject().name;
  }
  return name;
}

}  // namespace

FrameLoop::FrameLoop(engine::Engine& engine, engine::Backend& backend, ScriptDriver* driver,
                     LayoutBuilder buildLayout, FrameLog* frameLog, std::ostream& err)
    : engine_(engine),
      backend_(backend),
      driver_(driver),
      buildLayout_(std::move(buildLayout)),
      frameLog_(frameLog),
      err_(err) {}

bool FrameLoop::Step() {
  switch (phase_) {
    case Phase::Start:
      // A stored save that cannot be read is kept untouched until the player has chosen what to
      // do; the script (or the player) answers the prompt before the game screen exists. Restoring
      // the latest backup runs everything that reads the preferences at start-up again.
      if (recovery_.Begin(engine_, [] { RunInitialisers(); })) {
        phase_ = Phase::Recovery;
        return Step();
      }
      StartGame();
      return GameFrame();
    case Phase::Recovery: {
      const bool ran = RecoveryFrame();
      if (ran && recovery_.Pending()) return true;
      const StorageRecoveryWait::Outcome outcome = recovery_.Finish();
      if (outcome == StorageRecoveryWait::Outcome::AskedAgain) return true;
      if (outcome == StorageRecoveryWait::Outcome::GoOn) {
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
      backend_.Stop();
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
  // A consistent copy of a save that loaded, at most once a day, the newest seven kept.
  if (auto* sqlite = dynamic_cast<engine::SqlitePrefsStore*>(&engine_.prefs());
      sqlite && sqlite->saveHealth() == engine::SaveHealth::Saving) {
    engine_.prefs().Commit();
    std::string backupError;
    if (!engine::MakeDailyBackup(*sqlite, engine_.clock().Now(), &backupError) &&
        !backupError.empty()) {
      engine::LogWarning("backups: no backup was made: " + backupError);
    }
  }

  // An opening the last session left in the middle of its slide gets its prize before anything
  // shows the inventory; the player is told once the screen is there.
  std::string interruptedPrize;
  OpeningPrize::FinishInterrupted(&interruptedPrize);

  RunLayoutWave(engine_, buildLayout_);
  {
    // Above every panel: tells the player whenever progress cannot be saved.
    engine::BuildScope scope(engine_.scene());
    BuildSaveStatusBanner();
  }
  OpeningPrize::AnnounceInterrupted(interruptedPrize);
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
  if (frameLog_) frameLog_->BeginFrame();
  if (!backend_.Pump(engine_.input())) {
    if (driver_ && backend_.fixedStep() && driver_->status() == ScriptDriver::Status::Running) {
      err_ << "tarnhold-cases: the run was interrupted before the script ended\n";
      return EndGame(kExitFailure);
    }
    return EndGame(kExitOk);
  }
  const float dt = backend_.NextFrameSeconds();
  if (frameLog_) frameLog_->EndWait();
  // The script begins once the first frame has run its first-frame handlers, so it meets the
  // screen the player would see.
  if (driver_ && frames_ > 0) {
    const ScriptDriver::Status s = driver_->Step(dt);
    if (s == ScriptDriver::Status::Failed) {
      err_ << "tarnhold-cases: " << driver_->error() << "\n";
      return EndGame(kExitFailure);
    }
    if (s == ScriptDriver::Status::Quit) return EndGame(kExitOk);
    if (s == ScriptDriver::Status::Finished && backend_.fixedStep()) return EndGame(kExitOk);
  } else if (!driver_ && backend_.fixedStep() && frames_ >= kHeadlessFramesWithoutScript) {
    return EndGame(kExitOk);
  }
  engine_.Frame(dt);
  if (frameLog_) frameLog_->BeginPresent();
  backend_.Present(engine_.scene());
  if (frameLog_) {
    const ScriptCommand* line = driver_ && frames_ > 0 ? driver_->current() : nullptr;
    frameLog_->EndFrame(frames_, backend_.lastPresented(), ScreenName(), line ? line->line : 0);
  }
  ++frames_;
  return true;
}

bool FrameLoop::EndGame(int exitCode) {
  backend_.Stop();
  // The last frame's changes, then a word if they could not be kept: a session that could not
  // be saved never ends as if all were well.
  engine_.prefs().Commit();
  if (engine_.prefs().saveHealth() == engine::SaveHealth::NotSaving) {
    err_ << "tarnhold-cases: the progress of this session could not be saved: "
         << engine_.prefs().healthMessage() << "\n";
    if (exitCode == kExitOk) exitCode = kExitFailure;
  }
  return End(exitCode);
}

bool FrameLoop::End(int exitCode) {
  exitCode_ = exitCode;
  phase_ = Phase::Done;
  return false;
}

}  // namespace app
