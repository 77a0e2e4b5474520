// The program's entry point: hands the command line to the app and, when this build has one,
// the window backend. In a browser the frames are stepped by the page's main loop instead.
#include <iostream>
#include <string>
#include <vector>

#include "app/program.h"
#ifdef __EMSCRIPTEN__
#include "app/web/browser_main.h"
#endif

int main(int argc, char** argv) {
  app::ProgramHooks hooks;
#ifdef TC_HAVE_SDL
  hooks.makeWindowBackend = &engine::MakeWindowBackend;
#endif
  std::vector<std::string> args(argv + 1, argv + argc);
#ifdef __EMSCRIPTEN__
  return app::StartInBrowser(args, hooks);
#else
  return app::Main(args, hooks, std::cout, std::cerr);
#endif
}
