// One run of the program, from the parsed options to the exit code.
#include "app/program.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <sstream>
#include <system_error>

#include "app/frame_log.h"
#include "app/script_driver.h"
#include "catalogue/catalogue_check.h"
#include "catalogue/catalogue_paths.h"
#include "opening/odds_report.h"
#include "platform/assets/asset_store.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/engine.h"
#include "platform/headless/headless_backend.h"
#include "platform/prefs/data_dir_lock.h"
#include "platform/prefs/save_backups.h"
#include "platform/prefs/sqlite_prefs_store.h"
#include "platform/services/desktop_system.h"
#include "platform/services/process_launcher.h"
#include "platform/services/services.h"
#include "shell/panel_controller.h"
#include "state/save_status_banner.h"
#include "state/save_transfer.h"
#include "state/storage_recovery_prompt.h"

namespace app {

namespace {

bool HaveDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

std::unique_ptr<engine::Backend> ChooseBackend(const Options& o, const ProgramHooks& hooks,
                                               std::ostream& err) {
  if (o.backend == BackendChoice::Headless) return std::make_unique<engine::HeadlessBackend>();
  if (!hooks.makeWindowBackend) {
    err << "tarnhold-cases: this build has no window backend, so it can neither open a window "
           "nor draw with --offscreen. Run with --headless, or use a build with the window "
           "backend, where --offscreen or Xvfb (xvfb-run tarnhold-cases) serve when there is no "
           "display.\n";
    return nullptr;
  }
  const bool offscreen = o.backend == BackendChoice::Offscreen;
  if (!offscreen && !HaveDisplay()) {
    err << "tarnhold-cases: there is no display to open a window on ($DISPLAY and "
           "$WAYLAND_DISPLAY are unset). Run with --headless or --offscreen, or under Xvfb "
           "(xvfb-run tarnhold-cases ...).\n";
    return nullptr;
  }
  engine::WindowOptions w;
  w.width = o.windowWidth;
  w.height = o.windowHeight;
  w.offscreen = offscreen;
  auto backend = hooks.makeWindowBackend(w);
  if (!backend) err << "tarnhold-cases: the window backend is not available\n";
  return backend;
}

// --export-save: every stored value of the data directory's save into one JSON file.
int ExportSave(const std::filesystem::path& dataDir, const std::filesystem::path& file,
               std::ostream& out, std::ostream& err) {
  engine::SqlitePrefsStore store(
      dataDir, engine::SqlitePrefsStore::Options{[](const std::string&) {}, false});
  if (store.saveHealth() == engine::SaveHealth::Unreadable) {
    err << "tarnhold-cases: the save cannot be exported: " << store.lastError() << "\n";
    return kExitFailure;
  }
  std::string error;
  if (!WriteSaveFile(store, file, &error)) {
    err << "tarnhold-cases: the save cannot be exported: " << error << "\n";
    return kExitFailure;
  }
  out << "The save was exported to " << file.string() << "\n";
  return kExitOk;
}

// --import-save: checks the file completely, keeps a backup of the current save, replaces it.
int ImportSave(const std::filesystem::path& dataDir, const std::filesystem::path& file,
               const std::optional<engine::LocalDateTime>& now, std::ostream& out,
               std::ostream& err) {
  std::ifstream f(file, std::ios::binary);
  std::stringstream text;
  text << f.rdbuf();
  if (!f) {
    err << "tarnhold-cases: cannot read " << file.string() << "\n";
    return kExitFailure;
  }
  engine::MemoryPrefsStore imported;
  std::string error;
  if (!ReadSaveText(text.str(), &imported, &error)) {
    err << "tarnhold-cases: " << file.string()
        << " is not imported (nothing was changed): " << error << "\n";
    return kExitFailure;
  }
  engine::SqlitePrefsStore store(
      dataDir, engine::SqlitePrefsStore::Options{[](const std::string&) {}, true});
  if (store.saveHealth() == engine::SaveHealth::Unreadable) {
    // The unreadable file is moved aside (kept), never overwritten.
    std::filesystem::path kept;
    if (!store.StartAfresh(&kept, &error)) {
      err << "tarnhold-cases: the current save cannot be set aside: " << error << "\n";
      return kExitFailure;
    }
    out << "The unreadable save was moved to " << kept.string() << "\n";
  }
  if (!store.persistent()) {
    err << "tarnhold-cases: the save in " << dataDir.string()
        << " cannot be written: " << store.lastError() << "\n";
    return kExitFailure;
  }
  const engine::LocalDateTime at = now ? *now : engine::SystemClock().Now();
  const SaveImport done = ImportSaveFile(store, file, at);
  if (!done.ok) {
    err << "tarnhold-cases: " << done.error;
    if (done.changed) err << "; the backup is " << done.backup.string();
    err << "\n";
    return kExitFailure;
  }
  out << "The save was imported from " << file.string() << "; the previous save is kept in "
      << done.backup.string() << "\n";
  return kExitOk;
}

// --odds and --simulate: the catalogue of the build's asset directory, nothing else started.
int RunOddsReport(const Options& o, std::ostream& out, std::ostream& err) {
  const engine::AssetStore assets(engine::AssetStore::DefaultRoot());
  OddsReport::Catalogue catalogue;
  std::string error;
  bool ok = true;
  auto load = [&](auto& list, std::string_view path) {
    using List = std::decay_t<decltype(list)>;
    std::optional<List> loaded = assets.LoadRecord<List>(path, &error);
    if (!loaded) {
      ok = false;
      return;
    }
    list = std::move(*loaded);
  };
  load(catalogue.weapons, CataloguePaths::WEAPON_DATA);
  if (ok) load(catalogue.cases, CataloguePaths::CASE_DATA);
  if (ok) load(catalogue.boxes, CataloguePaths::BOX_DATA);
  if (ok) load(catalogue.gifts, CataloguePaths::GIFT_DATA);
  if (ok) load(catalogue.rarities, CataloguePaths::RARITY_DATA);
  if (!ok) {
    err << "tarnhold-cases: cannot read the catalogue: " << error << "\n";
    return kExitFailure;
  }
  const std::string& name = o.odds ? *o.odds : *o.simulate;
  const std::optional<OddsReport::Container> container = OddsReport::FindContainer(catalogue, name);
  if (!container) {
    err << "tarnhold-cases: no container \"" << name
        << "\" in the catalogue (give a case id, a box id, a fragment id or \"gift\")\n";
    return kExitUsage;
  }
  if (o.odds) {
    out << OddsReport::OddsJson(catalogue, *container) << "\n";
    return kExitOk;
  }
  engine::SeededRandom random(o.seed ? *o.seed : std::random_device{}());
  out << OddsReport::SimulateJson(catalogue, *container, o.simulateDraws, random) << "\n";
  return kExitOk;
}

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

int RunProgram(const Options& o, const ProgramHooks& hooks, std::ostream& out, std::ostream& err) {
  if (o.help) {
    out << UsageText();
    return kExitOk;
  }
  engine::SetVerboseLog(o.verbose);

  if (o.checkCatalogue) {
    const std::filesystem::path dir =
        o.checkCatalogue->empty() ? engine::AssetStore::DefaultRoot() : *o.checkCatalogue;
    return RunCatalogueCheck(dir, out);
  }
  if (o.odds || o.simulate) return RunOddsReport(o, out, err);

  // The whole script is read and checked before anything starts.
  std::optional<Script> script;
  if (!o.script.empty()) {
    std::string error;
    script = LoadScript(o.script, &error);
    if (!script) {
      err << "tarnhold-cases: " << error << "\n";
      return kExitFailure;
    }
  }

  std::unique_ptr<engine::Backend> backend = ChooseBackend(o, hooks, err);
  if (!backend) return kExitFailure;
  FrameLog frameLog;
  if (!o.frameLog.empty()) {
    std::string error;
    if (!frameLog.Open(o.frameLog, &error)) {
      err << "tarnhold-cases: " << error << "\n";
      return kExitFailure;
    }
  }
  if (script) {
    std::string error;
    if (!CheckScriptForBackend(*script, *backend, &error)) {
      err << "tarnhold-cases: " << error << "\n";
      return kExitFailure;
    }
  }

  std::filesystem::path dataDir = o.dataDir;
  if (dataDir.empty()) {
    const auto def = DefaultDataDir();
    if (!def) {
      err << "tarnhold-cases: no data directory ($XDG_DATA_HOME and $HOME are unset); give one "
             "with --data-dir\n";
      return kExitFailure;
    }
    dataDir = *def;
  }
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  if (ec || !std::filesystem::is_directory(dataDir)) {
    err << "tarnhold-cases: cannot create the data directory " << dataDir.string() << ": "
        << (ec ? ec.message() : std::string("a file of that name is in the way")) << "\n";
    return kExitFailure;
  }

  // One copy of the game per data directory, for the whole run: two would interleave their
  // writes. The lock goes with the process, however it ends.
  std::unique_ptr<engine::DataDirLock> lock;
  {
    std::string lockError;
    if (engine::DataDirLock::Acquire(dataDir, &lock, &lockError) ==
        engine::DataDirLock::Result::HeldByOther) {
      err << "tarnhold-cases: another copy of the game is running on the data directory "
          << dataDir.string() << "; close it first (or give another --data-dir)\n";
      return kExitFailure;
    }
    if (!lock) engine::LogWarning("data directory not locked: " + lockError);
  }
  if (!o.exportSave.empty()) return ExportSave(dataDir, o.exportSave, out, err);
  if (!o.importSave.empty()) return ImportSave(dataDir, o.importSave, o.now, out, err);

  engine::EngineOptions eo;
  eo.dataDir = dataDir;
  eo.now = o.now;
  eo.seed = o.seed;
  eo.remoteConfig = o.remoteConfig;
  // Automation never opens a browser or a desktop notification; it logs what it would start.
  if (o.backend == BackendChoice::Headless)
    eo.serviceLauncher = std::make_shared<engine::DryRunLauncher>();
  engine::Engine eng(eo);
  // The screen the game sees: the window (headless runs lay out as a window of that size would),
  // with the safe area the command line gives.
  if (engine::DesktopSystem* system = eng.services().desktopSystem()) {
    system->SetWindowSize(o.windowWidth, o.windowHeight);
    if (o.safeArea) system->SetSafeArea(*o.safeArea);
  }

  std::string startError;
  if (!backend->Start(eng, &startError)) {
    err << "tarnhold-cases: the " << backend->name() << " backend could not start: " << startError
        << "\n";
    return kExitFailure;
  }

  RunInitialisers();

  std::optional<ScriptDriver> driver;
  if (script) driver.emplace(std::move(*script), eng, *backend);

  // A stored save that cannot be read is kept untouched until the player has chosen what to do;
  // the script (or the player at the window) answers the prompt before the game screen exists.
  bool recoveryQuit = false;
  const bool goOn = RunStorageRecoveryIfNeeded(
      eng,
      [&] {
        if (!backend->Pump(eng.input())) return false;
        const float dt = backend->NextFrameSeconds();
        if (driver) {
          const ScriptDriver::Status s = driver->Step(dt);
          if (s == ScriptDriver::Status::Failed || s == ScriptDriver::Status::Quit) return false;
          if (s == ScriptDriver::Status::Finished && backend->fixedStep()) return false;
        } else if (backend->fixedStep()) {
          recoveryQuit = true;  // nobody can answer a headless run without a script
          return false;
        }
        eng.Frame(dt);
        backend->Present(eng.scene());
        return true;
      },
      [] { RunInitialisers(); });
  if (!goOn) {
    if (driver && driver->status() == ScriptDriver::Status::Failed) {
      err << "tarnhold-cases: " << driver->error() << "\n";
    } else if (recoveryQuit) {
      err << "tarnhold-cases: the stored save could not be read; it was copied to the data "
             "directory and nothing was changed. Start the game in a window to choose between a "
             "new game and quitting.\n";
    }
    backend->Stop();
    return recoveryQuit || (driver && driver->status() == ScriptDriver::Status::Failed)
               ? kExitFailure
               : kExitOk;
  }

  // A consistent copy of a save that loaded, at most once a day, the newest seven kept.
  if (auto* sqlite = dynamic_cast<engine::SqlitePrefsStore*>(&eng.prefs());
      sqlite && sqlite->saveHealth() == engine::SaveHealth::Saving) {
    eng.prefs().Commit();
    std::string backupError;
    if (!engine::MakeDailyBackup(*sqlite, eng.clock().Now(), &backupError) &&
        !backupError.empty()) {
      engine::LogWarning("backups: no backup was made: " + backupError);
    }
  }

  RunLayoutWave(eng, hooks.buildLayout);
  {
    // Above every panel: tells the player whenever progress cannot be saved.
    engine::BuildScope scope(eng.scene());
    BuildSaveStatusBanner();
  }
  engine::LogInfo("start-up wave 3: frames");

  int exitCode = kExitOk;
  long long frames = 0;
  for (;;) {
    if (frameLog.open()) frameLog.BeginFrame();
    if (!backend->Pump(eng.input())) {
      if (driver && backend->fixedStep() && driver->status() == ScriptDriver::Status::Running) {
        err << "tarnhold-cases: the run was interrupted before the script ended\n";
        exitCode = kExitFailure;
      }
      break;
    }
    const float dt = backend->NextFrameSeconds();
    if (frameLog.open()) frameLog.EndWait();
    // The script begins once the first frame has run its first-frame handlers, so it meets the
    // screen the player would see.
    if (driver && frames > 0) {
      const ScriptDriver::Status s = driver->Step(dt);
      if (s == ScriptDriver::Status::Failed) {
        err << "tarnhold-cases: " << driver->error() << "\n";
        exitCode = kExitFailure;
        break;
      }
      if (s == ScriptDriver::Status::Quit) break;
      if (s == ScriptDriver::Status::Finished && backend->fixedStep()) break;
    } else if (!driver && backend->fixedStep() && frames >= kHeadlessFramesWithoutScript) {
      break;
    }
    eng.Frame(dt);
    if (frameLog.open()) frameLog.BeginPresent();
    backend->Present(eng.scene());
    if (frameLog.open()) {
      const ScriptCommand* line = driver && frames > 0 ? driver->current() : nullptr;
      frameLog.EndFrame(frames, backend->lastPresented(), ScreenName(), line ? line->line : 0);
    }
    ++frames;
  }
  backend->Stop();
  // The last frame's changes, then a word if they could not be kept: a session that could not
  // be saved never ends as if all were well.
  eng.prefs().Commit();
  if (eng.prefs().saveHealth() == engine::SaveHealth::NotSaving) {
    err << "tarnhold-cases: the progress of this session could not be saved: "
        << eng.prefs().healthMessage() << "\n";
    if (exitCode == kExitOk) exitCode = kExitFailure;
  }
  return exitCode;
}

int RunProgram(const Options& options, const ProgramHooks& hooks) {
  return RunProgram(options, hooks, std::cout, std::cerr);
}

int Main(const std::vector<std::string>& args, const ProgramHooks& hooks, std::ostream& out,
         std::ostream& err) {
  std::string error;
  const std::optional<Options> options = ParseOptions(args, &error);
  if (!options) {
    err << "tarnhold-cases: " << error << "\n";
    return kExitUsage;
  }
  return RunProgram(*options, hooks, out, err);
}

}  // namespace app
