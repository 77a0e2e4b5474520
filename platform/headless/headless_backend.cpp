// The headless backend: fixed-step frames, no drawing, the silent audio clock, clean interrupts.
#include "platform/headless/headless_backend.h"

#include <csignal>

#include "platform/core/log.h"

namespace engine {

namespace {

volatile std::sig_atomic_t gInterrupted = 0;
struct sigaction gPreviousInt {};
struct sigaction gPreviousTerm {};

extern "C" void OnInterrupt(int) {
  gInterrupted = 1;
}

}  // namespace

HeadlessBackend::~HeadlessBackend() {
  Stop();
}

bool HeadlessBackend::Start(Engine& /*engine*/, std::string* /*error*/) {
  frames_ = 0;
  if (!handlersInstalled_) {
    gInterrupted = 0;
    struct sigaction sa {};
    sa.sa_handler = OnInterrupt;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, &gPreviousInt);
    sigaction(SIGTERM, &sa, &gPreviousTerm);
    handlersInstalled_ = true;
  }
  return true;
}

bool HeadlessBackend::Pump(Input& /*input*/) {
  if (gInterrupted) {
    LogInfo("headless run interrupted");
    return false;
  }
  return true;
}

// Nothing is drawn or heard. No device drives the audio clock, so the engine moves it on with each
// frame's time and music and scheduled sources keep the times they would keep on a device.
void HeadlessBackend::Present(Scene& /*scene*/) {
  ++frames_;
}

bool HeadlessBackend::Screenshot(const std::filesystem::path& /*file*/, std::string* error) {
  if (error) {
    *error =
        "the headless backend draws nothing to take a screenshot of; run with --offscreen "
        "or in a window";
  }
  return false;
}

void HeadlessBackend::Stop() {
  if (handlersInstalled_) {
    sigaction(SIGINT, &gPreviousInt, nullptr);
    sigaction(SIGTERM, &gPreviousTerm, nullptr);
    handlersInstalled_ = false;
  }
}

}  // namespace engine
