// A group that sources play into: its volume and mute apply on top of each source's own, so that a
// set of channels can be turned down together.
#pragma once

#include <string>

namespace engine {

class AudioMixerGroup {
 public:
  std::string name;
  float volume = 1.0f;  // 0..1
  bool mute = false;
};

}  // namespace engine
