// The program in a browser: the same start-up as on the desktop, then the frame loop stepped by
// the browser's animation frames (a page cannot block), the data directory copied to IndexedDB
// after every frame whose commit changed it.
#include "app/web/browser_main.h"

#include <emscripten/emscripten.h>

#include <iostream>
#include <memory>
#include <optional>

#include "app/program.h"
#include "platform/web/page.h"

namespace app {

namespace {

ProgramRun* gRun = nullptr;
bool gFirstFrameShown = false;

void Frame() {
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
