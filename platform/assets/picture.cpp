// PNG decoding (the image decoder is compiled into this file only, with internal linkage) and
// pixel access.
#include "platform/assets/picture.h"

#include <algorithm>
#include <cstring>
#include <limits>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
// The decoder refuses a picture wider or taller than this. Like the other switches, it has to be
// defined before the include to take effect.
#define STBI_MAX_DIMENSIONS 16384
#include <stb/stb_image.h>

namespace engine {
namespace {

// Byte offset of pixel (x, y) in RGBA rows `rowWidth` pixels wide; x and y are in range.
std::size_t PixelOffset(int x, int y, int rowWidth) {
  // Widened before multiplying, so a large picture's offset does not overflow int.
  return (static_cast<std::size_t>(y) * static_cast<std::size_t>(rowWidth) +
          static_cast<std::size_t>(x)) *
         4;
}

}  // namespace

std::uint32_t Picture::GetPixelRGBA(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  const std::size_t i = PixelOffset(x, y, width);
  // `pixels` is public and may hold fewer bytes than the size promises, so the offset is checked
  // against the buffer too.
  if (i + 3 >= pixels.size()) return 0;
  // Red goes in the top byte: the bytes 255, 128, 0, 255 give 0xFF8000FF.
  return (std::uint32_t{pixels[i]} << 24) | (std::uint32_t{pixels[i + 1]} << 16) |
         (std::uint32_t{pixels[i + 2]} << 8) | pixels[i + 3];
}

Color Picture::GetPixel(int x, int y) const {
  const std::uint32_t p = GetPixelRGBA(x, y);
  const auto channel = [p](int shift) { return static_cast<float>((p >> shift) & 0xFF) / 255.0f; };
  return {channel(24), channel(16), channel(8), channel(0)};
}

std::vector<MipLevel> Picture::MakeMipChain() const {
  std::vector<MipLevel> levels;
  // A picture with no area or too few bytes gets no levels; the loop below relies on this and
  // reads without further checks.
  if (empty() ||
      pixels.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
    return levels;
  int w = width, h = height;
  const std::uint8_t* src = pixels.data();
  // Runs until both sides are 1: 5 x 3 gives 2 x 1, then 1 x 1. A 1 x 1 picture gives no levels.
  while (w > 1 || h > 1) {
    MipLevel next;
    next.width = std::max(1, w / 2);
    next.height = std::max(1, h / 2);
    next.pixels.resize(static_cast<std::size_t>(next.width) *
                       static_cast<std::size_t>(next.height) * 4);
    for (int y = 0; y < next.height; ++y) {
      // The clamp matters once a side is down to 1: for 4 x 1 both `y0` and `y1` are row 0, so
      // that row is counted twice instead of reading past the end.
      const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
      for (int x = 0; x < next.width; ++x) {
        const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
        const std::size_t a = PixelOffset(x0, y0, w);
        const std::size_t b = PixelOffset(x1, y0, w);
        const std::size_t c = PixelOffset(x0, y1, w);
        const std::size_t d = PixelOffset(x1, y1, w);
        std::uint8_t* o = &next.pixels[PixelOffset(x, y, next.width)];
        for (std::size_t ch = 0; ch < 4; ++ch) {
          const unsigned sum =
              static_cast<unsigned>(src[a + ch]) + src[b + ch] + src[c + ch] + src[d + ch];
          // Adding 2 rounds to the nearest: a sum of 10 gives 3, not 2. The largest sum, 1020,
          // gives 255, so the cast loses nothing.
          o[ch] = static_cast<std::uint8_t>((sum + 2) / 4);
        }
      }
    }
    levels.push_back(std::move(next));
    w = levels.back().width;
    h = levels.back().height;
    // Taken from the stored level, as `next` has been moved from. The pointer is used only until
    // the next push_back, which comes after the level built from it is complete.
    src = levels.back().pixels.data();
  }
  return levels;
}

std::optional<Picture> Picture::DecodePng(std::span<const std::uint8_t> bytes, std::string* error) {
  // The decoder takes the length as an int, so a larger size could not be passed on.
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    if (error) *error = bytes.empty() ? "empty file" : "file too large";
    return std::nullopt;
  }
  int w = 0, h = 0, channels = 0;
  // The final 4 asks for RGBA whatever the file holds, so the rows below are always `w * 4` bytes;
  // `channels` only receives the file's own count.
  stbi_uc* data =
      stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
  if (!data) {
    if (error) *error = std::string("not a readable PNG (") + stbi_failure_reason() + ")";
    return std::nullopt;
  }
  // The decoder gives the top row first; flip to bottom row first.
  const std::size_t row = static_cast<std::size_t>(w) * 4;
  std::vector<std::uint8_t> pixels(row * static_cast<std::size_t>(h));
  for (int y = 0; y < h; ++y) {
    // Row 0 of the decoder goes to row `h - 1`, and its last row to row 0.
    std::memcpy(pixels.data() + static_cast<std::size_t>(h - 1 - y) * row,
                data + static_cast<std::size_t>(y) * row, row);
  }
  // The decoder's buffer is released only after the rows are copied; the picture owns its own
  // copy.
  stbi_image_free(data);
  return Picture(w, h, std::move(pixels));
}

}  // namespace engine
