// Decoded sounds: float samples in -1..1 at the clip's own sample rate, interleaved by channel
// (mono or stereo), read from 16-bit PCM WAV files. The mixer resamples to the output rate.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
 public:
  std::string name;         // the file name without folder or extension ("Click")
  int frequency = 0;        // samples per second per channel
  int channels = 0;         // 1 or 2
  std::vector<float> data;  // frames * channels samples, interleaved

  // Number of sample frames (one sample per channel).
  int samples() const {
    return channels > 0 ? static_cast<int>(data.size() / static_cast<std::size_t>(channels)) : 0;
  }
  // Duration in seconds.
  double length() const { return frequency > 0 ? static_cast<double>(samples()) / frequency : 0.0; }

  // Decodes a WAV file's bytes (16-bit PCM, one or two channels, any sample rate). A data chunk
  // longer than the file is read as far as the file goes. On failure returns nothing and sets
  // `error`.
  static std::optional<AudioClip> DecodeWav(std::span<const std::uint8_t> bytes,
                                            std::string* error = nullptr);
};

}  // namespace engine
