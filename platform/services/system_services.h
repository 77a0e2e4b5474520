// SystemServices: what the game asks of the operating system — opening a link in the system
// browser, the system language, the platform it runs on, and the safe area of the screen (the
// part clear of cut-outs and rounded corners), in screen pixels.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/math.h"

namespace engine {

// The system languages the game tells apart, with the values of the platform's language list.
enum class SystemLanguage { English = 10, Russian = 30, Ukrainian = 38 };

enum class RuntimePlatform { Linux = 0, Windows = 1, MacOS = 2, Android = 3, IPhone = 4 };

// "English", "Russian", "Ukrainian".
const char* SystemLanguageName(SystemLanguage language);
// "Linux", "Windows", "MacOS", "Android", "IPhone".
const char* RuntimePlatformName(RuntimePlatform platform);

class SystemServices {
 public:
  virtual ~SystemServices() = default;
  // Opens an http, https or mailto link; anything else is refused (and logged). False when the
  // link was refused or the browser could not be started.
  virtual bool OpenURL(std::string_view url) = 0;
  virtual engine::SystemLanguage SystemLanguage() const = 0;
  virtual RuntimePlatform Platform() const = 0;
  // The safe area in screen pixels (origin at the lower left of the screen), the whole screen
  // when it has no cut-outs.
  virtual Rect SafeArea() const = 0;
  // The screen in pixels: the part of the display the game's canvas fills.
  virtual Vec2 ScreenSize() const { return {kCanvasWidth, kCanvasHeight}; }
};

}  // namespace engine
