// Input state bookkeeping.
#include "platform/ui/input.h"

namespace engine {

float Input::GetAxis(std::string_view name) const {
  if (name == "Mouse X") return delta_.x * kAxisScale;
  if (name == "Mouse Y") return delta_.y * kAxisScale;
  return 0.0f;
}

bool Input::KeyPressed(std::string_view name) const {
  for (const auto& k : keys_) {
    if (k == name) return true;
  }
  return false;
}

void Input::PointerPress(Vec2 p) {
  delta_ += p - position_;
  position_ = p;
  held_ = true;
  pressedThisFrame_ = true;
}

// Movements add up within a frame: going from x = 0 to 10 and then to 25 leaves a delta of 25,
// which GetAxis reports as 1.25.
void Input::PointerMove(Vec2 p) {
  delta_ += p - position_;
  position_ = p;
}

void Input::PointerRelease(Vec2 p) {
  delta_ += p - position_;
  position_ = p;
  held_ = false;
  releasedThisFrame_ = true;
}

// The held state and the position carry over to the next frame; a press and release within one
// frame leave both edges set until here.
void Input::EndFrame() {
  pressedThisFrame_ = false;
  releasedThisFrame_ = false;
  delta_ = {0, 0};
  text_.clear();
  keys_.clear();
}

}  // namespace engine
