// DesktopSystem: links, locale, platform and safe area on a desktop.
#include "platform/services/desktop_system.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/services/process_launcher.h"

namespace engine {
namespace {

// Answers the game's questions about the desktop: language, platform, screen size and safe area,
// and opens links. The constructor reads the environment once and stores the language and an
// optional safe area, so later changes to the variables have no effect. The geometry is computed
// afresh on each call from the stored window size: CanvasArea places the canvas in the window, and
// ScreenSize and SafeArea both build on it, so their results share one coordinate space.
std::string Lower(std::string_view s) {
  std::string out(s);
  // tolower is undefined for negative values, which a plain char can hold for non-ASCII bytes.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

const char* SystemLanguageName(SystemLanguage language) {
  switch (language) {
    case SystemLanguage::Russian:
      return "Russian";
    case SystemLanguage::Ukrainian:
      return "Ukrainian";
    case SystemLanguage::English:
      break;
  }
  return "English";
}

const char* RuntimePlatformName(RuntimePlatform platform) {
  switch (platform) {
    case RuntimePlatform::Linux:
      return "Linux";
    case RuntimePlatform::Windows:
      return "Windows";
    case RuntimePlatform::MacOS:
      return "MacOS";
    case RuntimePlatform::Android:
      return "Android";
    case RuntimePlatform::IPhone:
      return "IPhone";
  }
  return "Linux";
}

DesktopSystem::DesktopSystem(ProcessLauncher& launcher, GetEnv getenv) : launcher_(launcher) {
  if (!getenv) getenv = [](const char* name) { return std::getenv(name); };
  // The first of the variables that is set and not empty decides, as for the C library.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = getenv(name);
    if (!value || !*value) continue;
    if (std::optional<engine::SystemLanguage> l = LanguageOfLocale(value)) language_ = *l;
    // Stops at the first variable with a value, even one that names no known language: LC_ALL=C
    // with LANG=ru_RU.UTF-8 gives English.
    break;
  }
  if (const char* area = getenv(kSafeAreaVariable); area && *area) {
    safeArea_ = ParseSafeArea(area);
    if (!safeArea_) {
      LogWarning(std::string(kSafeAreaVariable) + "=\"" + area +
                 "\" is not x,y,w,h in screen pixels; the whole screen is used");
    }
  }
}

std::optional<SystemLanguage> DesktopSystem::LanguageOfLocale(std::string_view locale) {
  if (locale.empty()) return std::nullopt;
  // Cuts off territory, encoding and modifier, so "uk_UA.UTF-8" becomes "uk". Without a separator
  // the whole text is the code. The code is compared whole, so "rus" counts as English.
  const std::string_view code = locale.substr(0, locale.find_first_of("_.@-"));
  const std::string lang = Lower(code);
  if (lang == "ru") return SystemLanguage::Russian;
  if (lang == "uk") return SystemLanguage::Ukrainian;
  return SystemLanguage::English;
}

std::optional<Rect> DesktopSystem::ParseSafeArea(std::string_view text) {
  float values[4] = {0, 0, 0, 0};
  // strtof needs a zero-terminated string, which the view doesn't promise.
  std::string rest(text);
  const char* p = rest.c_str();
  for (int i = 0; i < 4; ++i) {
    char* end = nullptr;
    values[i] = std::strtof(p, &end);
    // No progress means there was no number here, as in "1,,3,4".
    if (end == p) return std::nullopt;
    p = end;
    while (*p == ' ') ++p;
    if (i < 3) {
      if (*p != ',') return std::nullopt;
      ++p;
    }
  }
  // Any text after the fourth number is refused, such as a fifth value. The comparisons are
  // written as negations so that NaN, which fails every comparison, is refused too.
  if (*p != '\0' || !(values[0] >= 0) || !(values[1] >= 0) || !(values[2] > 0) ||
      !(values[3] > 0) || !std::isfinite(values[2]) || !std::isfinite(values[3])) {
    return std::nullopt;
  }
  return Rect{values[0], values[1], values[2], values[3]};
}

bool DesktopSystem::IsOpenableUrl(std::string_view url) {
  const std::string lower = Lower(url.substr(0, 8));
  for (std::string_view scheme : {"http://", "https://", "mailto:"}) {
    if (lower.starts_with(scheme) && url.size() > scheme.size()) return true;
  }
  return false;
}

bool DesktopSystem::OpenURL(std::string_view url) {
  // Besides limiting the schemes, this ensures the argument can't start with '-' and be read by
  // the opener as an option.
  if (!IsOpenableUrl(url)) {
    LogWarning("refused to open \"" + std::string(url) +
               "\": only http, https and mailto links are opened");
    return false;
  }
  std::string error;
  if (!launcher_.Launch({kOpener, std::string(url)}, &error)) {
    LogWarning("cannot open \"" + std::string(url) + "\": " + error);
    return false;
  }
  return true;
}

RuntimePlatform DesktopSystem::Platform() const {
#if defined(__ANDROID__)
  return RuntimePlatform::Android;
#elif defined(__APPLE__)
  return RuntimePlatform::MacOS;
#elif defined(_WIN32)
  return RuntimePlatform::Windows;
#else
  return RuntimePlatform::Linux;
#endif
}

void DesktopSystem::SetWindowSize(int width, int height) {
  // Keeps the last usable size; a zero side would shrink the scale, and with it the whole screen,
  // to nothing.
  if (width <= 0 || height <= 0) return;
  window_ = {static_cast<float>(width), static_cast<float>(height)};
}

Rect DesktopSystem::CanvasArea() const {
  // The tighter direction decides, so the canvas fits whole. For a 1080 x 1920 canvas in a 1920 x
  // 1080 window the scale is 0.5625: the canvas is 607.5 x 1080, with bars of 656.25 at the left
  // and right.
  const float scale = std::min(window_.x / kCanvasWidth, window_.y / kCanvasHeight);
  const float w = kCanvasWidth * scale;
  const float h = kCanvasHeight * scale;
  return Rect{(window_.x - w) / 2, (window_.y - h) / 2, w, h};
}

Vec2 DesktopSystem::ScreenSize() const {
  const Rect canvas = CanvasArea();
  return {canvas.width, canvas.height};
}

Rect DesktopSystem::SafeArea() const {
  const Rect canvas = CanvasArea();
  if (!safeArea_) return Rect{0, 0, canvas.width, canvas.height};
  // The safe area within the canvas's part of the window, measured from that part's corner.
  const Rect& s = *safeArea_;
  // Each far edge is clamped no lower than its near edge, so an area wholly inside a bar gives
  // zero width, not a negative one. In the 1920 x 1080 window above, a safe area of 600,0,700,1000
  // spans 656.25 to 1263.75 after clamping and is returned as 0,0,607.5,1000.
  const float left = std::clamp(s.x, canvas.x, canvas.x + canvas.width);
  const float right = std::clamp(s.x + s.width, left, canvas.x + canvas.width);
  const float bottom = std::clamp(s.y, canvas.y, canvas.y + canvas.height);
  const float top = std::clamp(s.y + s.height, bottom, canvas.y + canvas.height);
  return Rect{left - canvas.x, bottom - canvas.y, right - left, top - bottom};
}

}  // namespace engine
