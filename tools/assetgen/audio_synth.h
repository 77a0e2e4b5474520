// The sound synthesiser's view for the tests: each sound's own sample rate, and any sound
// synthesised at a rate of choice (to compare a part written at a lower rate with itself at the
// full rate). The generator's own entry points (HasSound, SoundWav, SoundPaths) are in painters.h.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace assetgen {

// The rate a sound is written at, in samples per second; 0 for a path that is no sound.
int SoundRate(std::string_view path);
// The sound as a 16-bit PCM mono WAV synthesised at `rate`; empty for a path that is no sound.
// Tones come out as samples of the same sound at any rate, and music parts last exactly 16 s;
// noise is drawn a sample at a time, so a sound made of it only sounds as meant at its own rate.
std::vector<std::uint8_t> SoundWavAt(std::string_view path, int rate);

}  // namespace assetgen
