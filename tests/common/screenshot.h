// A screenshot the program wrote, read back for pixel checks addressed in canvas units (1080 x
// 1920, y up), and the shared colour tests of the house look.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/assets/picture.h"
#include "platform/core/math.h"

namespace testing_support {

struct Screenshot {
  engine::Picture picture;

  struct Rgb {
    int r, g, b;
  };
  Rgb At(float x, float y) const {
    const std::uint32_t p =
        picture.GetPixelRGBA(static_cast<int>(x * static_cast<float>(picture.width) / 1080.0f),
                             static_cast<int>(y * static_cast<float>(picture.height) / 1920.0f));
    return {static_cast<int>(p >> 24), static_cast<int>((p >> 16) & 255),
            static_cast<int>((p >> 8) & 255)};
  }
  // The share of the pixels of a canvas rect for which `pred` holds.
  template <class Pred>
  double Share(engine::Rect r, Pred pred) const {
    int hit = 0;
    int all = 0;
    for (float y = r.y; y < r.yMax(); y += 2.0f) {
      for (float x = r.x; x < r.xMax(); x += 2.0f) {
        hit += pred(At(x, y)) ? 1 : 0;
        ++all;
      }
    }
    return all ? static_cast<double>(hit) / all : 0.0;
  }
};

// Reads a PNG the program wrote; a test failure (and nothing) when it cannot be read or its size
// is not the window's.
inline std::optional<Screenshot> ReadScreenshot(const std::filesystem::path& file, int width,
                                                int height) {
  std::ifstream in(file, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                        std::istreambuf_iterator<char>()};
  std::string error;
  std::optional<engine::Picture> p = engine::Picture::DecodePng(bytes, &error);
  if (!p) {
    ADD_FAILURE() << file << ": " << error;
    return std::nullopt;
  }
  EXPECT_EQ(p->width, width);
  EXPECT_EQ(p->height, height);
  return Screenshot{std::move(*p)};
}

// The accent orange of buttons and highlights.
inline bool Accent(const Screenshot::Rgb& c) {
  return c.r > 200 && c.g > 100 && c.g < 190 && c.b < 110;
}
// The dark slate of backgrounds.
inline bool Dark(const Screenshot::Rgb& c) {
  return c.r < 60 && c.g < 60 && c.b < 70;
}

}  // namespace testing_support
