// Synthetic input: taps, drags, typed text and key presses queued by automation and fed into the
// engine's Input frame by frame, exactly as a backend feeds real events. Gestures run one after
// another in the order they were queued; times are measured in the real seconds of the frames.
#pragma once

#include <deque>
#include <string>

#include "platform/core/math.h"

namespace engine {

class Input;

class SyntheticInput {
 public:
  // Press at `point` in one frame and release there in the following one.
  void Tap(Vec2 point);
  // Press at `from`, move in a straight line to reach `to` after `seconds`, one position a frame,
  // then release at `to` in the frame after that.
  void Drag(Vec2 from, Vec2 to, float seconds);
  // Text and keys arrive within one frame.
  void Type(std::string text);
  void Key(std::string name);

  // Writes the part of the queued gestures that belongs to the coming frame, whose length is
  // `frameSeconds`. Call once per frame, before the engine runs it.
  void Apply(Input& input, float frameSeconds);

  // True when nothing is queued or in progress: every frame a gesture needs has been applied.
  bool idle() const { return queue_.empty(); }

 private:
  enum class Kind { Tap, Drag, Type, Key };
  struct Gesture {
    Kind kind = Kind::Tap;
    Vec2 from{0, 0};
    Vec2 to{0, 0};
    float seconds = 0;
    std::string text;
    int step = 0;          // frames of this gesture applied so far
    double elapsed = 0;    // real seconds since the press
    bool reached = false;  // the drag has arrived at `to`; it releases in the next frame
  };
  // Applies one frame of `g`; returns true when that was its last frame.
  static bool Step(Gesture& g, Input& input, float frameSeconds);

  std::deque<Gesture> queue_;
};

}  // namespace engine
