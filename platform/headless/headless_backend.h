// The headless backend: frames of a fixed 1/60 s that follow one another as fast as the machine
// runs them, no window, no drawing, no sound device — so the engine's audio clock moves on with the
// frames' time. Input comes only from automation (SyntheticInput). Ctrl-C or SIGTERM end the run
// at the next frame, so the preferences of the frames run so far are committed.
#pragma once

#include <filesystem>
#include <string>

#include "platform/backend.h"

namespace engine {

class HeadlessBackend final : public Backend {
 public:
  static constexpr float kFrameSeconds = 1.0f / 60.0f;

  HeadlessBackend() = default;
  ~HeadlessBackend() override;
  HeadlessBackend(const HeadlessBackend&) = delete;
  HeadlessBackend& operator=(const HeadlessBackend&) = delete;

  const char* name() const override { return "headless"; }
  bool Start(Engine& engine, std::string* error) override;
  bool Pump(Input& input) override;
  float NextFrameSeconds() override { return kFrameSeconds; }
  void Present(Scene& scene) override;
  bool canScreenshot() const override { return false; }
  bool Screenshot(const std::filesystem::path& file, std::string* error) override;
  bool fixedStep() const override { return true; }
  void Stop() override;

  long long framesPresented() const { return frames_; }

 private:
  long long frames_ = 0;
  bool handlersInstalled_ = false;
};

}  // namespace engine
