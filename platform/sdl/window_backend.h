// The window backend: SDL events to the engine's input (mouse and the first finger drive the
// primary pointer, typed text, Escape as the back key), frames timed by the display, each frame
// drawn by the canvas renderer into a frame target and shown, and the sound device that mixes on
// its own thread. A frame that would draw exactly what is on screen (same frame signature) is not
// drawn again: the last one stays shown, and until the next event or the next frame's time the
// program sleeps. With `offscreen` the same frames are drawn without any display, in fixed 1/60 s
// steps and without sound, so screenshots in automation are the same on every run.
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
  static constexpr int kBackgroundWaitMs = 100;     // the longest sleep between background frames
  // Main-thread time a frame may spend sending pictures decoded ahead to the GPU: little in a
  // frame that drew, more in one that was skipped as unchanged.
  static constexpr double kUploadAheadBusySeconds = 0.002;
  static constexpr double kUploadAheadIdleSeconds = 0.006;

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
  PresentedFrame lastPresented() const override { return lastPresented_; }
  void Stop() override;

  // Draws every frame, changed or not (benchmarks of the drawing, and the check that a skipped
  // frame would have drawn the same pixels).
  void SetDrawEveryFrame(bool on) { drawEveryFrame_ = on; }
  // Frames presented and frames of them that were drawn.
  long long framesPresented() const { return framesPresented_; }
  long long framesDrawn() const { return framesDrawn_; }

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
  // Frame skipping: the signature of what is on screen, and whether it must be drawn regardless
  // (nothing drawn yet, the window was exposed or resized).
  std::uint64_t shownSignature_ = 0;
  bool mustDraw_ = true;
  bool drawEveryFrame_ = false;
  bool lastSkipped_ = false;
  PresentedFrame lastPresented_;
  long long framesPresented_ = 0;
  long long framesDrawn_ = 0;
};

}  // namespace engine::sdl
