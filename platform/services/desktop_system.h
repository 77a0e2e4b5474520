// DesktopSystem: the system services of a desktop. Links open with xdg-open started through a
// ProcessLauncher (an argument vector, no shell). The language comes from the locale variables
// (LC_ALL, then LC_MESSAGES, then LANG): "ru…" is Russian, "uk…" Ukrainian, anything else English.
// The screen is the part of the window the canvas fills (the canvas is scaled to fit and centred,
// so a window of another shape has bars). The safe area is that whole screen unless
// TC_SAFE_AREA="x,y,w,h" or SetSafeArea gives one, in window pixels with the origin at the lower
// left, so a desktop can try cut-outs; it is then taken within the canvas's part. The desktop
// window system reports no safe area of its own.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/services/system_services.h"

namespace engine {

class ProcessLauncher;

class DesktopSystem final : public SystemServices {
 public:
  static constexpr const char* kOpener = "xdg-open";
  static constexpr const char* kSafeAreaVariable = "TC_SAFE_AREA";

  using GetEnv = std::function<const char*(const char*)>;

  // `getenv` reads the environment (the process environment when empty).
  explicit DesktopSystem(ProcessLauncher& launcher, GetEnv getenv = {});

  bool OpenURL(std::string_view url) override;
  engine::SystemLanguage SystemLanguage() const override { return language_; }
  RuntimePlatform Platform() const override;
  Rect SafeArea() const override;
  Vec2 ScreenSize() const override;

  // The window in pixels (1080 x 1920 until set).
  void SetWindowSize(int width, int height);
  // In window pixels, origin at the lower left.
  void SetSafeArea(const Rect& area) { safeArea_ = area; }
  void ResetSafeArea() { safeArea_.reset(); }

  // The scheme check of OpenURL.
  static bool IsOpenableUrl(std::string_view url);
  // The language a locale value names ("uk_UA.UTF-8" is Ukrainian); nothing for an empty value.
  static std::optional<engine::SystemLanguage> LanguageOfLocale(std::string_view locale);
  // Reads "x,y,w,h"; nothing when it is not four numbers, x and y not negative, with a positive
  // width and height.
  static std::optional<Rect> ParseSafeArea(std::string_view text);

 private:
  ProcessLauncher& launcher_;
  engine::SystemLanguage language_ = engine::SystemLanguage::English;
  std::optional<Rect> safeArea_;
  Vec2 window_{kCanvasWidth, kCanvasHeight};

  // Where the canvas lies in the window, in window pixels from the lower left.
  Rect CanvasArea() const;
};

}  // namespace engine
