// The window backend's run: start-up, the event pump, frame timing, presenting, screenshots.
#include "platform/sdl/window_backend.h"

#include <SDL.h>

#include <algorithm>

#include "platform/audio/audio_system.h"
#include "platform/core/log.h"
#include "platform/engine.h"
#include "platform/sdl/frame_signature.h"
#include "platform/ui/input.h"
#include "platform/ui/ui_system.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/page.h"
#endif

namespace engine {

std::unique_ptr<Backend> MakeWindowBackend(const WindowOptions& options) {
  return std::make_unique<sdl::WindowBackend>(options);
}

}  // namespace engine

namespace engine::sdl {

namespace {

// The key names the input layer knows; other keys only type text.
const char* KeyName(SDL_Keycode key) {
  switch (key) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:  // a phone's back key
      return "Escape";
    case SDLK_BACKSPACE:
      return "Backspace";
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return "Return";
    default:
      return nullptr;
  }
}

}  // namespace

WindowBackend::~WindowBackend() {
  Stop();
}

bool WindowBackend::Start(Engine& engine, std::string* error) {
  engine_ = &engine;
  if (!window_.Open(options_, error)) return false;
  started_ = true;
  int w = 0, h = 0;
  window_.DrawableSize(&w, &h);
  if (!target_.Bind(w, h, error) || !renderer_.Init(&engine.assets(), error)) {
    Stop();
    return false;
  }
  LogInfo(std::string(name()) + " backend: OpenGL " + window_.glDescription() +
          (window_.vsync() ? ", vsync" : ""));
  // Offscreen runs are fixed-step automation: their sound clock follows the frames, as headless.
  if (!options_.offscreen) {
    if (AudioSystem* a = engine.context().audio) {
      std::string message;
      const bool open = audio_.Open(*a, &message);
      if (!message.empty()) LogInfo(message);
      if (open) {
        LogInfo("audio: " + audio_.driver() + " at " + std::to_string(audio_.rate()) + " Hz");
      }
    }
    // SDL starts with text input on; it follows the focus from the first frame on.
    SDL_StopTextInput();
    textInputOn_ = false;
  }
  firstFrame_ = true;
  lastTick_ = SDL_GetPerformanceCounter();
  frameStartTick_ = lastTick_;
  return true;
}

void WindowBackend::Stop() {
  if (!started_) return;
  audio_.Close();
  renderer_.Release();
  target_.Release();
  if (textInputOn_) SDL_StopTextInput();
  textInputOn_ = false;
  window_.Close();
  started_ = false;
}

Vec2 WindowBackend::WindowToCanvas(float x, float y) const {
  int w = 0, h = 0;
  window_.WindowSize(&w, &h);
  return CanvasMapping(w, h).WindowToCanvas({x, y});
}

Vec2 WindowBackend::CanvasToWindow(Vec2 canvas) const {
  int w = 0, h = 0;
  window_.WindowSize(&w, &h);
  return CanvasMapping(w, h).CanvasToWindow(canvas);
}

bool WindowBackend::Pump(Input& input) {
  if (!started_) return false;
  bool keepRunning = true;
  int w = 0, h = 0;
  window_.WindowSize(&w, &h);
  // Touch positions come normalised to the window.
  const auto fingerToCanvas = [&](const SDL_TouchFingerEvent& finger) {
    return WindowToCanvas(finger.x * static_cast<float>(w), finger.y * static_cast<float>(h));
  };
  SDL_Event e;
  // Every event that has arrived, also those queued while the last frame waited for input
  // (polling alone would stop at the marker that waiting leaves in the queue).
  SDL_PumpEvents();
  while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
    switch (e.type) {
      case SDL_QUIT:
        keepRunning = false;
        break;
      // A phone sends the app to the background and back; a desktop minimises or hides the
      // window and restores it.
      case SDL_APP_WILLENTERBACKGROUND:
        if (engine_) engine_->EnterBackground();
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        if (engine_) engine_->EnterForeground();
        mustDraw_ = true;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) keepRunning = false;
        // (An offscreen run's window is never on the screen: the script says when it leaves.)
        if (engine_ && !options_.offscreen &&
            (e.window.event == SDL_WINDOWEVENT_MINIMIZED ||
             e.window.event == SDL_WINDOWEVENT_HIDDEN)) {
          engine_->EnterBackground();
        }
        if (engine_ && !options_.offscreen &&
            (e.window.event == SDL_WINDOWEVENT_RESTORED ||
             e.window.event == SDL_WINDOWEVENT_SHOWN)) {
          engine_->EnterForeground();
        }
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) window_.WindowSize(&w, &h);
        // What the window shows may have been lost or scaled: draw the next frame afresh.
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
            e.window.event == SDL_WINDOWEVENT_RESTORED) {
          mustDraw_ = true;
        }
        break;
      // Mouse events SDL makes up from touches are skipped: the finger events carry them.
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT &&
            finger_ < 0) {
          mouseHeld_ = true;
          input.PointerPress(
              WindowToCanvas(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        }
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID && finger_ < 0) {
          input.PointerMove(
              WindowToCanvas(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
        }
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT &&
            mouseHeld_) {
          mouseHeld_ = false;
          input.PointerRelease(
              WindowToCanvas(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        }
        break;
      // The first finger down drives the pointer until it lifts; other fingers are ignored.
      case SDL_FINGERDOWN:
        if (finger_ < 0 && !mouseHeld_) {
          finger_ = static_cast<std::int64_t>(e.tfinger.fingerId);
          input.PointerPress(fingerToCanvas(e.tfinger));
        }
        break;
      case SDL_FINGERMOTION:
        if (static_cast<std::int64_t>(e.tfinger.fingerId) == finger_) {
          input.PointerMove(fingerToCanvas(e.tfinger));
        }
        break;
      case SDL_FINGERUP:
        if (static_cast<std::int64_t>(e.tfinger.fingerId) == finger_) {
          finger_ = -1;
          input.PointerRelease(fingerToCanvas(e.tfinger));
        }
        break;
      case SDL_TEXTINPUT:
        input.TypeText(e.text.text);
        break;
      case SDL_KEYDOWN:
        if (const char* key = KeyName(e.key.keysym.sym)) input.PressKey(key);
        break;
      default:
        break;
    }
  }
#ifdef __EMSCRIPTEN__
  // The page's hidden text field (the phone's keyboard) types text and the editing keys.
  char typed[1024];
  const int n = tc_page_take_input(typed, static_cast<int>(sizeof typed));
  std::string_view rest(typed, n > 0 ? static_cast<std::size_t>(n) : 0);
  while (!rest.empty()) {
    if (rest.front() == '\x01') {
      const std::size_t end = rest.find('\x01', 1);
      if (end == std::string_view::npos) break;
      input.PressKey(std::string(rest.substr(1, end - 1)));
      rest.remove_prefix(end + 1);
    } else {
      const std::size_t end = std::min(rest.find('\x01'), rest.size());
      input.TypeText(std::string(rest.substr(0, end)));
      rest.remove_prefix(end);
    }
  }
#endif
  return keepRunning;
}

float WindowBackend::NextFrameSeconds() {
  if (options_.offscreen) {
    lastFrameSeconds_ = kFixedFrameSeconds;
    return kFixedFrameSeconds;
  }
  // The first frame follows start-up and the layout build; their time is not game time.
  if (firstFrame_) {
    firstFrame_ = false;
    lastTick_ = frameStartTick_ = SDL_GetPerformanceCounter();
    lastFrameSeconds_ = kFixedFrameSeconds;
    return kFixedFrameSeconds;
  }
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  // In a browser the page's animation frames pace the loop (a hidden page gets none at all), and
  // any wait here would only block the page.
#ifndef __EMSCRIPTEN__
  // In the background nothing is drawn: wake for the next event, or a few times a second for the
  // clock's sake.
  if (engine_ && engine_->inBackground()) SDL_WaitEventTimeout(nullptr, kBackgroundWaitMs);
  // Without vsync, or after a frame that was not drawn (so the display did not hold us), the
  // frames are paced to about 60 a second rather than spinning a core; the wait ends early when
  // input arrives, which the next frame then handles.
  if (!window_.vsync() || lastSkipped_) {
    const double since =
        static_cast<double>(SDL_GetPerformanceCounter() - frameStartTick_) / frequency;
    if (since < kFixedFrameSeconds) {
      const int ms = static_cast<int>((kFixedFrameSeconds - since) * 1000.0);
      if (ms > 0) SDL_WaitEventTimeout(nullptr, ms);
    }
  }
#endif
  const std::uint64_t now = SDL_GetPerformanceCounter();
  frameStartTick_ = now;
  double seconds = static_cast<double>(now - lastTick_) / frequency;
  lastTick_ = now;
  seconds = std::clamp(seconds, 0.0, static_cast<double>(kMaxFrameSeconds));
  lastFrameSeconds_ = seconds;
  return static_cast<float>(seconds);
}

void WindowBackend::RenderOnly(Scene& scene) {
  int w = 0, h = 0;
  window_.DrawableSize(&w, &h);
  std::string error;
  if (!target_.Bind(w, h, &error)) {
    LogError(error);
    return;
  }
  renderer_.Render(scene, w, h);
  // The target now holds this drawing, not necessarily what the window shows.
  mustDraw_ = true;
}

void WindowBackend::Present(Scene& scene) {
  if (!started_) return;
  ++framesPresented_;
  if (engine_ && engine_->inBackground()) {
    // Nothing is drawn off the screen; the first frame back draws afresh.
    lastPresented_ = {};
    lastSkipped_ = true;
    mustDraw_ = true;
    return;
  }
  const RenderStats before = renderer_.stats();
  int w = 0, h = 0;
  window_.DrawableSize(&w, &h);
  const UISystem* ui = UISystem::For(scene);
  const std::vector<UIDrawItem> items = ui ? ui->CollectDrawList() : std::vector<UIDrawItem>{};
  const std::uint64_t base = FrameSignature(items, w, h);
  const bool draw =
      mustDraw_ || drawEveryFrame_ || (base ^ renderer_.textureVersion()) != shownSignature_;
  if (draw) {
    std::string error;
    if (target_.Bind(w, h, &error)) {
      renderer_.Render(items, w, h);
      target_.BlitToWindow(w, h);
      window_.Swap();
      ++framesDrawn_;
    } else {
      LogError(error);
    }
    // Uploads made while drawing change the version: the signature is taken after them.
    shownSignature_ = base ^ renderer_.textureVersion();
    mustDraw_ = false;
  }
  lastSkipped_ = !draw;
  // Pictures decoded ahead go to the GPU a few at a time, in frames that have room for them.
  renderer_.UploadAhead(draw ? kUploadAheadBusySeconds : kUploadAheadIdleSeconds);
  // So do the glyphs of labels not yet shown, once something has been drawn at this size.
  if (framesDrawn_ > 0 && !renderer_.glyphsWarm()) {
    renderer_.WarmGlyphs(scene, draw ? kUploadAheadBusySeconds : kUploadAheadIdleSeconds);
  }
  const RenderStats& after = renderer_.stats();
  lastPresented_.drawn = draw;
  lastPresented_.glyphsRasterised = after.glyphsRasterised - before.glyphsRasterised;
  lastPresented_.textureUploads = after.textureUploads - before.textureUploads;
  // Typed text is taken while a text input has the focus; on a phone this shows the keyboard.
  if (!options_.offscreen && engine_) {
    const bool focused = engine_->ui().focusedInput() != nullptr;
    if (focused != textInputOn_) {
      if (focused) {
        SDL_StartTextInput();
      } else {
        SDL_StopTextInput();
      }
#ifdef __EMSCRIPTEN__
      tc_page_text_input(focused ? 1 : 0);
#endif
      textInputOn_ = focused;
    }
  }
}

bool WindowBackend::Screenshot(const std::filesystem::path& file, std::string* error) {
  if (!started_) {
    if (error) *error = "the window backend has not started";
    return false;
  }
  return target_.WritePng(file, error);
}

}  // namespace engine::sdl
