// The program's entry point: hands the command line to the app and, when this build has one,
// the window backend.
#include <iostream>
#include <string>
#include <vector>

#include "app/program.h"

int main(int argc, char** argv) {
  app::ProgramHooks hooks;
#ifdef TC_HAVE_SDL
  hooks.makeWindowBackend = &engine::MakeWindowBackend;
#endif
  return app::Main(std::vector<std::string>(argv + 1, argv + argc), hooks, std::cout, std::cerr);
}
