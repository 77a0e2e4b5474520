// Window and GL context creation.
#include "platform/sdl/sdl_window.h"

#include <SDL.h>

#include <cstring>

#include "platform/sdl/gl.h"

namespace engine::sdl {

namespace {

// Video drivers that draw nowhere a person can see: SDL falls back to them when there is no
// display, so a window run treats them as "no display".
bool IsInvisibleDriver(const char* name) {
  return name && (std::strcmp(name, "offscreen") == 0 || std::strcmp(name, "dummy") == 0);
}

}  // namespace

std::string SdlWindow::NoDisplayMessage(const std::string& detail) {
  return "no display to open a window on" + (detail.empty() ? "" : " (" + detail + ")") +
         ". Run with --headless (no drawing), with --offscreen (drawing without a display, "
         "screenshots work), or inside a virtual X server: xvfb-run -a tarnhold-cases";
}

SdlWindow::~SdlWindow() {
  Close();
}

bool SdlWindow::Open(const WindowOptions& options, std::string* error) {
  offscreen_ = options.offscreen;
  if (offscreen_) {
    // Overrides SDL_VIDEODRIVER from the environment: offscreen means no display at all.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  }
  // Touches arrive as touch events only; mouse events that SDL makes up from them are ignored by
  // the event pump, and the mouse does not pretend to be a finger.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    const std::string why = SDL_GetError();
    if (error) *error = offscreen_ ? "offscreen video: " + why : NoDisplayMessage(why);
    return false;
  }
  videoStarted_ = true;
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!offscreen_ && IsInvisibleDriver(driver)) {
    if (error) *error = NoDisplayMessage(std::string("video driver \"") + driver + "\"");
    Close();
    return false;
  }

#ifdef TC_GLES
  constexpr int kMajor = 3, kMinor = 0;
  const std::string wanted = "OpenGL ES 3.0";
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
  constexpr int kMajor = 3, kMinor = 3;
  const std::string wanted = "OpenGL 3.3 core";
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kMajor);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kMinor);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  // Frames are drawn into a framebuffer object with its own depth buffer, then copied here.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);

  const int w = options.width > 0 ? options.width : 540;
  const int h = options.height > 0 ? options.height : 960;
  window_ = SDL_CreateWindow("tarnhold-cases", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                             SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    const std::string why = SDL_GetError();
    if (error) *error = offscreen_ ? "offscreen window: " + why : NoDisplayMessage(why);
    Close();
    return false;
  }
  SDL_SetWindowMinimumSize(window_, 90, 160);
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    if (error) *error = wanted + " context: " + SDL_GetError();
    Close();
    return false;
  }
  SDL_GL_MakeCurrent(window_, context_);
  GLint major = 0, minor = 0;
  glGetIntegerv(GL_MAJOR_VERSION, &major);
  glGetIntegerv(GL_MINOR_VERSION, &minor);
  if (major * 10 + minor < kMajor * 10 + kMinor) {
    if (error) {
      *error = wanted + " is needed; the driver offers " + std::to_string(major) + "." +
               std::to_string(minor);
    }
    Close();
    return false;
  }
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  glDescription_ = std::string(version ? version : "?") + " / " + (renderer ? renderer : "?");
  // Offscreen frames are not paced by any display.
#ifdef __EMSCRIPTEN__
  // In a browser the page's animation frames pace the loop.
  vsync_ = true;
#else
  vsync_ = !offscreen_ && SDL_GL_SetSwapInterval(1) == 0;
#endif
  return true;
}

void SdlWindow::Close() {
  if (context_) {
    SDL_GL_DeleteContext(context_);
    context_ = nullptr;
  }
  if (window_) {
    SDL_DestroyWindow(window_);
    window_ = nullptr;
  }
  if (videoStarted_) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    videoStarted_ = false;
  }
  if (offscreen_) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
}

void SdlWindow::WindowSize(int* w, int* h) const {
  SDL_GetWindowSize(window_, w, h);
}

void SdlWindow::DrawableSize(int* w, int* h) const {
  SDL_GL_GetDrawableSize(window_, w, h);
}

void SdlWindow::Swap() {
  SDL_GL_SwapWindow(window_);
}

}  // namespace engine::sdl
