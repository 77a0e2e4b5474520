// WAV decoding: the RIFF chunk walk, the format check, 16-bit samples to floats.
#include "platform/assets/audio_clip.h"

#include <cstring>

namespace engine {
namespace {

// Builds a little-endian 32-bit value byte by byte, so `p` needs no alignment and the machine's
// byte order does not matter: 44 AC 00 00 (hex) reads as 44100. The caller must have checked that
// four bytes are there.
std::uint32_t U32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
         (std::uint32_t{p[3]} << 24);
}
std::uint16_t U16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

}  // namespace

std::optional<AudioClip> AudioClip::DecodeWav(std::span<const std::uint8_t> bytes,
                                              std::string* error) {
  auto fail = [&](const char* m) -> std::optional<AudioClip> {
    if (error) *error = m;
    return std::nullopt;
  };
  const std::size_t n = bytes.size();
  const std::uint8_t* b = bytes.data();
  if (n < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0) {
    return fail("not a WAV file (no RIFF/WAVE header)");
  }
  const std::uint8_t* fmt = nullptr;
  std::size_t fmtSize = 0;
  const std::uint8_t* pcm = nullptr;
  std::size_t pcmSize = 0;
  std::size_t pos = 12;
  // Each turn needs a whole 8-byte chunk header, which also keeps `n - body` from wrapping below
  // zero. Unknown chunks are stepped over, and a repeated chunk replaces the one found before it.
  while (pos + 8 <= n) {
    const std::uint8_t* id = b + pos;
    const std::size_t size = U32(b + pos + 4);
    const std::size_t body = pos + 8;
    const std::size_t avail = n - body;
    if (std::memcmp(id, "fmt ", 4) == 0) {
      if (size > avail) return fail("truncated format chunk");
      fmt = b + body;
      fmtSize = size;
    } else if (std::memcmp(id, "data", 4) == 0) {
      pcm = b + body;
      pcmSize = size < avail ? size : avail;
    }
    // Past this test `body + size` is below `n`, so the next `pos`, padding included, is at most
    // `n` and the sum cannot wrap.
    if (size >= avail) break;
    pos = body + size + (size & 1);  // chunks are padded to an even length
  }
  // The fields read below end at byte 15, so 16 bytes is the least that will do.
  if (!fmt || fmtSize < 16) return fail("no format chunk");
  if (!pcm) return fail("no data chunk");

  std::uint16_t format = U16(fmt);
  const int channels = U16(fmt + 2);
  const std::uint32_t rate = U32(fmt + 4);
  const int blockAlign = U16(fmt + 12);
  const int bits = U16(fmt + 14);
  if (format == 0xFFFE && fmtSize >= 26) format = U16(fmt + 24);  // extensible: the sub-format
  if (format != 1) return fail("not PCM (only 16-bit PCM is read)");
  if (bits != 16) return fail("not 16-bit (only 16-bit PCM is read)");
  if (channels < 1 || channels > 2) return fail("neither mono nor stereo");
  if (rate == 0 || rate > 1'000'000) return fail("bad sample rate");
  // This also leaves `blockAlign` at 2 or 4, never zero, for the division below.
  if (blockAlign != channels * 2) return fail("bad block alignment");

  AudioClip clip;
  clip.frequency = static_cast<int>(rate);
  clip.channels = channels;
  // Only whole frames count: 10 bytes of stereo give 2 frames (4 samples), and the last 2 bytes
  // are dropped.
  const std::size_t frames = pcmSize / static_cast<std::size_t>(blockAlign);
  clip.data.resize(frames * static_cast<std::size_t>(channels));
  for (std::size_t i = 0; i < clip.data.size(); ++i) {
    const auto s = static_cast<std::int16_t>(U16(pcm + i * 2));
    // Maps -32768 to exactly -1 and 32767 to just under 1.
    clip.data[i] = static_cast<float>(s) / 32768.0f;
  }
  return clip;
}

}  // namespace engine
