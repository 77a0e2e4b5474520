// The program in a browser: the same start-up as on the desktop, then the frame loop stepped by
// the browser's animation frames (a page cannot block), the data directory copied to IndexedDB
// after every frame whose commit changed it.
#include "app/web/browser_main.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <iostream>
#include <memory>
#include <optional>

#include "app/program.h"
#include "app/script_driver.h"
#include "platform/sdl/canvas_mapping.h"
#include "platform/web/page.h"
#include "shell/panel_controller.h"

namespace app {

namespace {

ProgramRun* gRun = nullptr;
bool gFirstFrameShown = false;
bool gBackPressed = false;

void Frame() {
  // The browser's back (a phone's back gesture) is the game's back key, pressed as the frame
  // begins, where the desktop's key events are handled too.
  if (gBackPressed) {
    gBackPressed = false;
    if (PanelController* panels = PanelController::instance.get()) panels->Back();
  }
  const bool goOn = gRun->loop().Step();
  if (!gFirstFrameShown && gRun->loop().gameFrames() > 0) {
    gFirstFrameShown = true;
    tc_page_first_frame();
  }
  // After the frame's commit: whatever it wrote reaches IndexedDB now, not on a timer.
  tc_page_persist(0);
  if (goOn) return;
  emscripten_cancel_main_loop();
  const int code = gRun->loop().exitCode();
  delete gRun;
  gRun = nullptr;
  tc_page_exit(code);
}

}  // namespace

int StartInBrowser(const std::vector<std::string>& args, const ProgramHooks& hooks) {
  std::string error;
  std::optional<Options> options = ParseOptions(args, &error);
  if (!options) {
    std::cerr << "tarnhold-cases: " << error << "\n";
    tc_page_exit(kExitUsage);
    return kExitUsage;
  }
  int code = kExitOk;
  std::unique_ptr<ProgramRun> run = StartProgram(*options, hooks, std::cout, std::cerr, &code);
  if (!run) {
    tc_page_exit(code);
    return code;
  }
  gRun = run.release();
  // Paced by the browser's animation frames; main returns and the page keeps the module alive.
  emscripten_set_main_loop(&Frame, 0, false);
  return kExitOk;
}

}  // namespace app

// For the browser test and other automation of the page: where a finger would tap a script
// target ("Canvas/WinPanel/BackButton", "text:Accept") now, in the canvas element's CSS pixels
// (origin top left) into out[0..1]. Returns 0 with nothing written when the target is missing,
// hidden or no run is going on.
extern "C" EMSCRIPTEN_KEEPALIVE int tc_locate(const char* target, float* out) {
  using namespace app;
  if (!gRun || !target) return 0;
  std::string error;
  std::optional<Script> parsed = ParseScript(std::string("tap ") + target, "tc_locate", &error);
  if (!parsed || parsed->commands.size() != 1) return 0;
  ScriptDriver probe(Script{}, gRun->engine(), gRun->backend());
  std::string reason;
  const std::optional<engine::Vec2> at = probe.Resolve(parsed->commands[0].target, &reason);
  if (!at) return 0;
  double w = 0, h = 0;
  emscripten_get_element_css_size("#canvas", &w, &h);
  const engine::Vec2 p =
      engine::sdl::CanvasMapping(static_cast<int>(w), static_cast<int>(h)).CanvasToWindow(*at);
  out[0] = p.x;
  out[1] = p.y;
  return 1;
}

// The page saw the browser's back: the next frame presses the game's back key.
extern "C" EMSCRIPTEN_KEEPALIVE void tc_back() {
  app::gBackPressed = true;
}

// Writes the UI dump (as the script's dump command) to `file` in the page's file system.
extern "C" EMSCRIPTEN_KEEPALIVE int tc_dump(const char* file) {
  using namespace app;
  if (!gRun || !file) return 0;
  std::string error;
  return WriteDump(gRun->engine(), file, &error) ? 1 : 0;
}
