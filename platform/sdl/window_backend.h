// The window backend: SDL events to the engine's input (mouse and the first finger drive the
// primary pointer, typed text, Escape as the back key), frames timed by the display, each frame
// drawn by the canvas renderer into a frame target and shown, and the mixer fed to the sound
// device. With `offscreen` the same frames are drawn without any display, in fixed 1/60 s steps and
// without sound, so screenshots in automation are the same on every run.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/backend.h"
#include "platform/sdl/audio_device.h"
#include "platform/sdl/canvas_renderer.h"
#include "platform/sdl/frame_target.h"
#include "platform/sdl/sdl_window.h"

namespace engine::sdl {

class WindowBackend final : public Backend {
 public:
  static constexpr float kFixedFrameSeconds = 1.0f / 60.0f;
  static constexpr float kMaxFrameSeconds = 0.25f;  // a stall (window drag) is not a time jump

  explicit WindowBackend(const WindowOptions& options) : options_(options) {}
  ~WindowBackend() override;
  WindowBackend(const WindowBackend&) = delete;
  WindowBackend& operator=(const WindowBackend&) = delete;

  const char* name() const override { return options_.offscreen ? "offscreen" : "window"; }
  bool Start(Engine& engine, std::string* error) override;
  bool Pump(Input& input) override;
  float NextFrameSeconds() override;
  void Present(Scene& scene) override;
  bool canScreenshot() const override { return true; }
  bool Screenshot(const std::filesystem::path& file, std::string* error) override;
  bool fixedStep() const override { return options_.offscreen; }
  void Stop() override;

  // ---- for tests and benchmarks
  CanvasRenderer& renderer() { return renderer_; }
  const FrameTarget& frame() const { return target_; }
  SdlWindow& window() { return window_; }
  const AudioDevice& audio() const { return audio_; }
  // Draws the scene again without showing it (benchmarks measure the frame's CPU cost).
  void RenderOnly(Scene& scene);
  // Where a canvas point lies in window coordinates, for events a test sends.
  Vec2 CanvasToWindow(Vec2 canvas) const;

 private:
  Vec2 WindowToCanvas(float x, float y) const;

  WindowOptions options_;
  Engine* engine_ = nullptr;
  SdlWindow window_;
  FrameTarget target_;
  CanvasRenderer renderer_;
  AudioDevice audio_;
  bool started_ = false;
  std::uint64_t lastTick_ = 0;
  std::uint64_t frameStartTick_ = 0;
  double lastFrameSeconds_ = kFixedFrameSeconds;
  std::int64_t finger_ = -1;  // the touch that drives the pointer, or -1
  bool mouseHeld_ = false;
  bool firstFrame_ = true;
  bool textInputOn_ = false;
};

}  // namespace engine::sdl
