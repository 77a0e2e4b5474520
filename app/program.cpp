// One run of the program, from the parsed options to the exit code.
#include "app/program.h"

#include <cstdlib>
#include <iostream>
#include <optional>
#include <system_error>

#include "app/script_driver.h"
#include "catalogue/catalogue_check.h"
#include "platform/assets/asset_store.h"
#include "platform/core/log.h"
#include "platform/engine.h"
#include "platform/headless/headless_backend.h"
#include "platform/services/process_launcher.h"

namespace app {

namespace {

bool HaveDisplay() {
#ifdef __EMSCRIPTEN__
  return true;  // the page's canvas
#endif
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

}  // namespace

std::unique_ptr<ProgramRun> StartProgram(const Options& o, const ProgramHooks& hooks,
                                         std::ostream& out, std::ostream& err, int* exitCode) {
  auto fail = [&](int code) {
    *exitCode = code;
    return std::unique_ptr<ProgramRun>();
  };
  if (o.help) {
    out << UsageText();
    return fail(kExitOk);
  }
  engine::SetVerboseLog(o.verbose);

  if (o.checkCatalogue) {
    const std::filesystem::path dir =
        o.checkCatalogue->empty() ? engine::AssetStore::DefaultRoot() : *o.checkCatalogue;
    return fail(RunCatalogueCheck(dir, out));
  }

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
  if (script) {
    std::string error;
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
  if (ec || !std::filesystem::is_directory(dataDir)) {
    err << "tarnhold-cases: cannot create the data directory " << dataDir.string() << ": "
        << (ec ? ec.message() : std::string("a file of that name is in the way")) << "\n";
    return fail(kExitFailure);
  }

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

  std::string startError;
  if (!backend->Start(eng, &startError)) {
    err << "tarnhold-cases: the " << backend->name() << " backend could not start: " << startError
        << "\n";
    return fail(kExitFailure);
  }

  RunInitialisers();

  if (script) run->driver_.emplace(std::move(*script), eng, *backend);
  run->loop_.emplace(eng, *backend, run->driver_ ? &*run->driver_ : nullptr, hooks.buildLayout,
                     err);
  *exitCode = kExitOk;
  return run;
}

int RunProgram(const Options& o, const ProgramHooks& hooks, std::ostream& out, std::ostream& err) {
  int exitCode = kExitOk;
  std::unique_ptr<ProgramRun> run = StartProgram(o, hooks, out, err, &exitCode);
  if (!run) return exitCode;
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
  if (!options) {
    err << "tarnhold-cases: " << error << "\n";
    return kExitUsage;
  }
  return RunProgram(*options, hooks, out, err);
}

}  // namespace app
