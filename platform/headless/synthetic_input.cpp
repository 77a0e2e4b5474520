// Frame-by-frame playback of queued synthetic gestures.
#include "platform/headless/synthetic_input.h"

#include <algorithm>
#include <utility>

#include "platform/ui/input.h"

namespace engine {

void SyntheticInput::Tap(Vec2 point) {
  Gesture g;
  g.kind = Kind::Tap;
  g.from = g.to = point;
  queue_.push_back(std::move(g));
}

void SyntheticInput::Drag(Vec2 from, Vec2 to, float seconds) {
  Gesture g;
  g.kind = Kind::Drag;
  g.from = from;
  g.to = to;
  g.seconds = std::max(0.0f, seconds);
  queue_.push_back(std::move(g));
}

void SyntheticInput::Type(std::string text) {
  Gesture g;
  g.kind = Kind::Type;
  g.text = std::move(text);
  queue_.push_back(std::move(g));
}

void SyntheticInput::Key(std::string name) {
  Gesture g;
  g.kind = Kind::Key;
  g.text = std::move(name);
  queue_.push_back(std::move(g));
}

void SyntheticInput::Apply(Input& input, float frameSeconds) {
  if (queue_.empty()) return;
  if (Step(queue_.front(), input, frameSeconds)) queue_.pop_front();
}

bool SyntheticInput::Step(Gesture& g, Input& input, float frameSeconds) {
  const int step = g.step++;
  switch (g.kind) {
    case Kind::Type:
      input.TypeText(g.text);
      return true;
    case Kind::Key:
      input.PressKey(g.text);
      return true;
    case Kind::Tap:
      if (step == 0) {
        input.PointerPress(g.from);
        return false;
      }
      input.PointerRelease(g.to);
      return true;
    case Kind::Drag:
      if (step == 0) {
        input.PointerPress(g.from);
        g.elapsed += frameSeconds;
        return false;
      }
      if (g.reached) {
        input.PointerRelease(g.to);
        return true;
      }
      {
        // The position a frame shows is where the finger is when that frame begins; the small
        // tolerance keeps a sum of 1/60 s steps from missing the end by a rounding error.
        const double t = g.seconds <= 0 ? 1.0 : std::min(1.0, g.elapsed / g.seconds + 1e-6);
        g.reached = t >= 1.0;
        const Vec2 p = g.reached ? g.to : g.from + (g.to - g.from) * static_cast<float>(t);
        input.PointerMove(p);
        g.elapsed += frameSeconds;
      }
      return false;
  }
  return true;
}

}  // namespace engine
