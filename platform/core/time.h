// Frame time: the scaled game time that routines, tweens and per-frame code use, the global time
// scale, and unscaled (real) time.
#pragma once

namespace engine {

class Time {
 public:
  float deltaTime = 0.0f;          // game seconds of this frame (real seconds x timeScale)
  float unscaledDeltaTime = 0.0f;  // real seconds of this frame
  double time = 0.0;               // game seconds since start
  double unscaledTime = 0.0;       // real seconds since start
  float timeScale = 1.0f;          // 0 pauses game time
  long long frameCount = 0;        // frames begun so far

  void Advance(float realSeconds) {
    unscaledDeltaTime = realSeconds;
    deltaTime = realSeconds * timeScale;
    unscaledTime += realSeconds;
    time += deltaTime;
    ++frameCount;
  }
};

}  // namespace engine
