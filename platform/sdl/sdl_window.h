// The SDL side of the window backend: the video subsystem (a real display, or SDL's offscreen
// driver over EGL when asked), one resizable portrait window with an OpenGL 3.3 core context,
// vsync when the display offers it, and the sizes of the window and of its drawable.
#pragma once

#include <string>

#include "platform/backend.h"

struct SDL_Window;
typedef void* SDL_GLContext;

namespace engine::sdl {

class SdlWindow {
 public:
  SdlWindow() = default;
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Opens the window and its context. Without a display (and without `offscreen`) fails with a
  // message that names the ways to run without one.
  bool Open(const WindowOptions& options, std::string* error);
  void Close();

  SDL_Window* window() const { return window_; }
  bool offscreen() const { return offscreen_; }
  bool vsync() const { return vsync_; }
  // Window size in the units mouse and touch events use.
  void WindowSize(int* w, int* h) const;
  // Drawable size in pixels (larger than the window on high-density screens).
  void DrawableSize(int* w, int* h) const;
  void Swap();
  // The GL version and renderer, for messages.
  const std::string& glDescription() const { return glDescription_; }

  // The message shown when there is no display to open a window on.
  static std::string NoDisplayMessage(const std::string& detail);

 private:
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool offscreen_ = false;
  bool vsync_ = false;
  bool videoStarted_ = false;
  std::string glDescription_;
};

}  // namespace engine::sdl
