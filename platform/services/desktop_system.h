// DesktopSystem: the system services of a desktop. Links open with xdg-open started through a
// ProcessLauncher (an argument vector, no shell). The language comes from the locale variables
// (LC_ALL, then LC_MESSAGES, then LANG): "ru…" is Russian, "uk…" Ukrainian, anything else English.
// The safe area is the whole canvas unless TC_SAFE_AREA="x,y,w,h" (canvas units) or SetSafeArea
// says otherwise, so tests and automation can give the screen cut-outs.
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

  void SetSafeArea(const Rect& area) { safeArea_ = area; }
  void ResetSafeArea() { safeArea_.reset(); }

  // The scheme check of OpenURL.
  static bool IsOpenableUrl(std::string_view url);
  // The language a locale value names ("uk_UA.UTF-8" is Ukrainian); nothing for an empty value.
  static std::optional<engine::SystemLanguage> LanguageOfLocale(std::string_view locale);
  // Reads "x,y,w,h"; nothing when it is not four numbers with a positive width and height.
  static std::optional<Rect> ParseSafeArea(std::string_view text);

 private:
  ProcessLauncher& launcher_;
  engine::SystemLanguage language_ = engine::SystemLanguage::English;
  std::optional<Rect> safeArea_;
};

}  // namespace engine
