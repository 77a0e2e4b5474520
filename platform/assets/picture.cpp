// PNG decoding (the image decoder is compiled into this file only, with internal linkage) and
// pixel access.
#include "platform/assets/picture.h"

#include <cstring>
#include <limits>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_MAX_DIMENSIONS 16384
#include <stb/stb_image.h>

namespace engine {

std::uint32_t Picture::GetPixelRGBA(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
  if (i + 3 >= pixels.size()) return 0;
  return (std::uint32_t{pixels[i]} << 24) | (std::uint32_t{pixels[i + 1]} << 16) |
         (std::uint32_t{pixels[i + 2]} << 8) | pixels[i + 3];
}

Color Picture::GetPixel(int x, int y) const {
  const std::uint32_t p = GetPixelRGBA(x, y);
  return {((p >> 24) & 0xFF) / 255.0f, ((p >> 16) & 0xFF) / 255.0f, ((p >> 8) & 0xFF) / 255.0f,
          (p & 0xFF) / 255.0f};
}

std::optional<Picture> Picture::DecodePng(std::span<const std::uint8_t> bytes, std::string* error) {
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    if (error) *error = bytes.empty() ? "empty file" : "file too large";
    return std::nullopt;
  }
  int w = 0, h = 0, channels = 0;
  stbi_uc* data =
      stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
  if (!data) {
    if (error) *error = std::string("not a readable PNG (") + stbi_failure_reason() + ")";
    return std::nullopt;
  }
  // The decoder gives the top row first; flip to bottom row first.
  const std::size_t row = static_cast<std::size_t>(w) * 4;
  std::vector<std::uint8_t> pixels(row * h);
  for (int y = 0; y < h; ++y) {
    std::memcpy(pixels.data() + static_cast<std::size_t>(h - 1 - y) * row, data + y * row, row);
  }
  stbi_image_free(data);
  return Picture(w, h, std::move(pixels));
}

}  // namespace engine
