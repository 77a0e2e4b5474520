// One run of the program, from the parsed options to the exit code.
#include "app/program.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <sstream>
#include <system_error>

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
#include "platform/prefs/sqlite_prefs_store.h"
#include "platform/services/desktop_system.h"
#include "platform/services/process_launcher.h"
#include "platform/services/services.h"
#include "state/save_transfer.h"

namespace app {

namespace {

// Carries one run from the options to an exit code. StartProgram first answers the requests that
// need no game, then builds the run step by step: backend, frame log, data directory, its lock,
// engine, driver and loop. A failing step writes its message, sets the exit code and returns no
// run, which destroys what was built so far. The loop works on pointers and references into the
// ProgramRun, so that object must outlive the stepping. RunProgram steps the loop to its end, and
// Main puts the parsing in front.
bool HaveDisplay() {
#ifdef __EMSCRIPTEN__
  return true;  // the page's canvas
#else
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  // A variable set to an empty text counts as unset.
  return (x && *x) || (w && *w);
#endif
}

std::unique_ptr<engine::Backend> ChooseBackend(const Options& o, const ProgramHooks& hooks,
                                               std::ostream& err) {
  // Headless comes first because it needs neither the hook nor a display. A null result means that
  // the message has already been written to err.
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
  // f has failed when the file could not be opened. An empty file passes here, since only the
  // stream text notes that nothing was copied, and is left to ReadSaveText.
  if (!f) {
    err << "tarnhold-cases: cannot read " << file.string() << "\n";
    return kExitFailure;
  }
  engine::MemoryPrefsStore imported;
  std::string error;
  // A trial read into memory: the data directory's store is not opened until the text has been
  // accepted, so a bad file is refused with the save untouched. The values in imported go no
  // further; ImportSaveFile below is given the path.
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
    // An import can fail after it has changed the save; the backup is then the way back, so its
    // path joins the message.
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
  // Reads one list. The record type is taken from the field being filled, so the five calls differ
  // only in field and path. On failure the field is left as it was and ok turns false.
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
  // Each later load runs only while ok holds, so error still tells of the first list that failed.
  if (ok) load(catalogue.cases, CataloguePaths::CASE_DATA);
  if (ok) load(catalogue.boxes, CataloguePaths::BOX_DATA);
  if (ok) load(catalogue.gifts, CataloguePaths::GIFT_DATA);
  if (ok) load(catalogue.rarities, CataloguePaths::RARITY_DATA);
  if (!ok) {
    err << "tarnhold-cases: cannot read the catalogue: " << error << "\n";
    return kExitFailure;
  }
  // One of the two is set: StartProgram comes here only then, and ParseOptions refuses both
  // together.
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

}  // namespace

std::unique_ptr<ProgramRun> StartProgram(const Options& o, const ProgramHooks& hooks,
                                         std::ostream& out, std::ostream& err, int* exitCode) {
  // Ends start-up without a run, and not only for errors: help and the finished reports leave
  // through here with their own code. The caller has to read a null result as nothing to step and
  // look at exitCode.
  auto fail = [&](int code) {
    *exitCode = code;
    return std::unique_ptr<ProgramRun>();
  };
  if (o.help) {
    out << UsageText();
    return fail(kExitOk);
  }
  engine::SetVerboseLog(o.verbose);

  // This check and the odds reports return before the backend and the data directory are looked
  // at, so they need neither a display nor the lock.
  if (o.checkCatalogue) {
    const std::filesystem::path dir =
        o.checkCatalogue->empty() ? engine::AssetStore::DefaultRoot() : *o.checkCatalogue;
    return fail(RunCatalogueCheck(dir, out));
  }
  if (o.odds || o.simulate) return fail(RunOddsReport(o, out, err));

  // The whole script is read and checked before anything starts.
  std::optional<Script> script;
  if (!o.script.empty()) {
    std::string error;
    script = LoadScript(o.script, &error);
    if (!script) {
      err << "tarnhold-cases: " << error << "\n";
      return fail(kExitFailure);
    }
  }

  auto run = std::unique_ptr<ProgramRun>(new ProgramRun);
  run->backend_ = ChooseBackend(o, hooks, err);
  if (!run->backend_) return fail(kExitFailure);
  engine::Backend* backend = run->backend_.get();
  if (!o.frameLog.empty()) {
    std::string error;
    if (!run->frameLog_.Open(o.frameLog, &error)) {
      err << "tarnhold-cases: " << error << "\n";
      return fail(kExitFailure);
    }
  }
  if (script) {
    std::string error;
    // A second check of the script, which had to wait for the backend; LoadScript was given only
    // the file. It still comes before the data directory is created or locked.
    if (!CheckScriptForBackend(*script, *backend, &error)) {
      err << "tarnhold-cases: " << error << "\n";
      return fail(kExitFailure);
    }
  }

  std::filesystem::path dataDir = o.dataDir;
  if (dataDir.empty()) {
    const auto def = DefaultDataDir();
    if (!def) {
      err << "tarnhold-cases: no data directory ($XDG_DATA_HOME and $HOME are unset); give one "
             "with --data-dir\n";
      return fail(kExitFailure);
    }
    dataDir = *def;
  }
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  // create_directories reports no error for a directory that exists already. The second test
  // catches a path that is something else, and the message tells the two cases apart by ec.
  if (ec || !std::filesystem::is_directory(dataDir)) {
    err << "tarnhold-cases: cannot create the data directory " << dataDir.string() << ": "
        << (ec ? ec.message() : std::string("a file of that name is in the way")) << "\n";
    return fail(kExitFailure);
  }

  // One copy of the game per data directory, for the whole run: two would interleave their
  // writes. The lock goes with the process, however it ends.
  std::unique_ptr<engine::DataDirLock>& lock = run->lock_;
  {
    std::string lockError;
    // Only a lock held by another copy ends the run. When none could be had for another reason,
    // lock is null and the run goes on with a warning.
    if (engine::DataDirLock::Acquire(dataDir, &lock, &lockError) ==
        engine::DataDirLock::Result::HeldByOther) {
      err << "tarnhold-cases: another copy of the game is running on the data directory "
          << dataDir.string() << "; close it first (or give another --data-dir)\n";
      return fail(kExitFailure);
    }
    if (!lock) engine::LogWarning("data directory not locked: " + lockError);
  }
  // Both work on the save itself, so they wait until the lock is settled: while another copy holds
  // it, they have already been refused above. Each opens its own store, and no engine is made for
  // them.
  if (!o.exportSave.empty()) return fail(ExportSave(dataDir, o.exportSave, out, err));
  if (!o.importSave.empty()) return fail(ImportSave(dataDir, o.importSave, o.now, out, err));

  engine::EngineOptions eo;
  eo.dataDir = dataDir;
  eo.now = o.now;
  eo.seed = o.seed;
  eo.remoteConfig = o.remoteConfig;
  // Automation never opens a browser or a desktop notification; it logs what it would start.
  if (o.backend == BackendChoice::Headless)
    eo.serviceLauncher = std::make_shared<engine::DryRunLauncher>();
  run->engine_ = std::make_unique<engine::Engine>(eo);
  engine::Engine& eng = *run->engine_;
  // The screen the game sees: the window (headless runs lay out as a window of that size would),
  // with the safe area the command line gives.
  if (engine::DesktopSystem* system = eng.services().desktopSystem()) {
    // Set before the backend starts and before the loop builds the layout, so both come after the
    // size and the safe area are in place.
    system->SetWindowSize(o.windowWidth, o.windowHeight);
    if (o.safeArea) system->SetSafeArea(*o.safeArea);
  }

  std::string startError;
  if (!backend->Start(eng, &startError)) {
    err << "tarnhold-cases: the " << backend->name() << " backend could not start: " << startError
        << "\n";
    return fail(kExitFailure);
  }

  // The first run of the initialisers. The loop runs them again when the recovery prompt restores
  // a backup, so they must bear being repeated.
  RunInitialisers();

  if (script) run->driver_.emplace(std::move(*script), eng, *backend);
  // The loop keeps these pointers. They lead into the ProgramRun on the heap, so they stay good
  // when the unique_ptr is handed to the caller. Null stands for no script and for no frame log.
  run->loop_.emplace(eng, *backend, run->driver_ ? &*run->driver_ : nullptr, hooks.buildLayout,
                     run->frameLog_.open() ? &run->frameLog_ : nullptr, err);
  *exitCode = kExitOk;
  return run;
}

int RunProgram(const Options& o, const ProgramHooks& hooks, std::ostream& out, std::ostream& err) {
  int exitCode = kExitOk;
  std::unique_ptr<ProgramRun> run = StartProgram(o, hooks, out, err, &exitCode);
  if (!run) return exitCode;
  // The work is done in Step itself. Its first false comes after the loop has stored its exit
  // code, so exitCode() is read only then.
  while (run->loop().Step()) {
  }
  return run->loop().exitCode();
}

int RunProgram(const Options& options, const ProgramHooks& hooks) {
  return RunProgram(options, hooks, std::cout, std::cerr);
}

int Main(const std::vector<std::string>& args, const ProgramHooks& hooks, std::ostream& out,
         std::ostream& err) {
  std::string error;
  const std::optional<Options> options = ParseOptions(args, &error);
  // A bad command line ends here with kExitUsage, before any part of the run is built.
  if (!options) {
    err << "tarnhold-cases: " << error << "\n";
    return kExitUsage;
  }
  return RunProgram(*options, hooks, out, err);
}

}  // namespace app
