// Decoded pictures: RGBA, 8 bits a channel, as drawn by UI images and sampled by materials. Rows
// are stored bottom row first, so that pixel (x, y) has y growing upwards like the canvas and the
// texture coordinate v = 0 is the first row (the order a GPU upload expects).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/core/color.h"

namespace engine {

// One smaller copy of a picture, as a GPU samples it when the picture is drawn smaller than it is.
struct MipLevel {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width * height * 4 bytes, bottom row first
};

class Picture {
 public:
  Picture() = default;
  Picture(int w, int h, std::vector<std::uint8_t> rgba)
      : width(w), height(h), pixels(std::move(rgba)) {}
  virtual ~Picture() = default;
  Picture(const Picture&) = default;
  Picture& operator=(const Picture&) = default;
  Picture(Picture&&) = default;
  Picture& operator=(Picture&&) = default;

  std::string name;  // the asset path it was loaded from
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width * height * 4 bytes, bottom row first

  // Levels 1, 2, ... of the picture down to 1 x 1, when made at decoding (MakeMipChain); the
  // GPU upload then sends them instead of making them itself on the render thread.
  std::shared_ptr<const std::vector<MipLevel>> mips;

  bool empty() const { return width <= 0 || height <= 0; }
  // The pixel at (x, y), y from the bottom; transparent black outside the picture.
  Color GetPixel(int x, int y) const;
  std::uint32_t GetPixelRGBA(int x, int y) const;  // 0xRRGGBBAA

  // Levels 1.. of this picture: each half the one before (rounded down, at least 1) and a box
  // average of the 2 x 2 pixels it covers (the last row or column repeats on odd sizes).
  std::vector<MipLevel> MakeMipChain() const;

  // Decodes a PNG file's bytes. On failure returns nothing and sets `error`.
  static std::optional<Picture> DecodePng(std::span<const std::uint8_t> bytes,
                                          std::string* error = nullptr);
};

// A picture used as a material texture. The same pixels; a separate type so that references to
// textures and to UI pictures stay apart in records.
class Texture final : public Picture {
 public:
  Texture() = default;
  explicit Texture(Picture p) : Picture(std::move(p)) {}
};

}  // namespace engine
