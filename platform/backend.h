// What a backend implements: where a frame's input comes from, how long a frame lasts, and where
// the finished frame goes. The headless backend (platform/headless/) is the null one that tests and
// automation use; the window backend (platform/sdl/) draws into a window, or with `offscreen` into
// a surface without any display, and is reached only through MakeWindowBackend.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class Engine;
class Input;
class Scene;

// What the backend did with the frame it last presented, for the frame log: whether it drew the
// frame (a frame that would look like the one before is skipped and the last one stays shown) and
// how many glyphs it rasterised and pictures or glyph pages it sent to the GPU on the way.
struct PresentedFrame {
  bool drawn = false;
  std::int64_t glyphsRasterised = 0;
  std::int64_t textureUploads = 0;
};

struct WindowOptions {
  int width = 540;  // window pixels; the 1080 x 1920 canvas is scaled to fit
  int height = 960;
  bool offscreen = false;  // draw without a display, with the same pixels as in a window
};

// The program calls, per run: Start once; then per frame Pump, NextFrameSeconds, the engine's
// frame, Present; Stop once at the end, while the engine still exists.
class Backend {
 public:
  virtual ~Backend() = default;

  // A short name for messages ("headless", "window", "offscreen").
  virtual const char* name() const = 0;

  // Opens what the backend needs for this engine (window, renderer, audio device). On failure
  // returns false with a message in `error`.
  virtual bool Start(Engine& engine, std::string* error) = 0;

  // Writes the input that arrived since the last frame into `input` (pointer in canvas units).
  // Returns false once the window was closed or the user asked to quit.
  virtual bool Pump(Input& input) = 0;

  // The real seconds the coming frame covers. A fixed-step backend answers 1/60 at once; a window
  // backend measures the time since the last frame (and may wait for the display).
  virtual float NextFrameSeconds() = 0;

  // Shows the frame the engine just ran and moves the audio clock on with it.
  virtual void Present(Scene& scene) = 0;

  // Writes the last presented frame as a PNG file. Returns false with a message when it cannot,
  // always so for a backend that draws nothing.
  virtual bool canScreenshot() const = 0;
  virtual bool Screenshot(const std::filesystem::path& file, std::string* error) = 0;

  // True when frames are a fixed 1/60 s and follow one another without real time passing: such a
  // run ends when its script does.
  virtual bool fixedStep() const = 0;

  // The last Present's work; a backend that draws nothing reports nothing drawn.
  virtual PresentedFrame lastPresented() const { return {}; }

  // Releases what Start opened.
  virtual void Stop() {}
};

// The window backend; defined by platform/sdl/, which only builds where SDL and OpenGL are found.
// Programs test for it at compile time (TC_HAVE_SDL) before naming it.
std::unique_ptr<Backend> MakeWindowBackend(const WindowOptions& options);

}  // namespace engine
