// Backend-neutral input state: the primary pointer (mouse button 0 or the first touch) in canvas
// units, the "Mouse X" / "Mouse Y" axes, typed text for the focused text input, and named keys.
// Backends (the window, the headless driver) write it before each frame; the UI layer and
// components read it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace engine {

class Input {
 public:
  // ---- read by components
  bool pointerDown() const { return pressedThisFrame_; }  // went down this frame
  bool pointerHeld() const { return held_; }              // is down
  bool pointerUp() const { return releasedThisFrame_; }   // went up this frame
  Vec2 pointerPosition() const { return position_; }      // canvas units
  // Pointer movement this frame in the units component engines use for "Mouse X"/"Mouse Y"
  // (canvas units scaled by 0.05 so a full-width swipe is about 54).
  float GetAxis(std::string_view name) const;
  // Named keys pressed this frame ("Escape" is the phone's back key).
  bool KeyPressed(std::string_view name) const;
  const std::vector<std::string>& keysThisFrame() const { return keys_; }
  // Text typed this frame, for the focused text input.
  const std::string& textThisFrame() const { return text_; }

  // ---- written by backends
  void PointerPress(Vec2 canvasPos);
  void PointerMove(Vec2 canvasPos);
  void PointerRelease(Vec2 canvasPos);
  void TypeText(std::string_view utf8) { text_ += utf8; }
  void PressKey(std::string_view name) { keys_.emplace_back(name); }
  // Called by the engine after every frame: clears the per-frame edges and deltas.
  void EndFrame();

  static constexpr float kAxisScale = 0.05f;

 private:
  bool held_ = false;
  bool pressedThisFrame_ = false;
  bool releasedThisFrame_ = false;
  Vec2 position_{0, 0};
  Vec2 delta_{0, 0};
  std::string text_;
  std::vector<std::string> keys_;
};

}  // namespace engine
