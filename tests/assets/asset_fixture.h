// A temporary asset directory for one test, with helpers that write files into it, and encoders
// of the PNG and WAV files the tests read.
#pragma once

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

// The encoder has internal linkage in each test file that includes this.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

namespace testing_support {

// A PNG file of RGBA pixels given top row first.
inline std::vector<std::uint8_t> EncodePng(int w, int h, const std::uint8_t* rgbaTopFirst) {
  std::vector<std::uint8_t> out;
  stbi_write_png_to_func(
      [](void* ctx, void* data, int size) {
        auto* v = static_cast<std::vector<std::uint8_t>*>(ctx);
        const auto* bytes = static_cast<std::uint8_t*>(data);
        v->insert(v->end(), bytes, bytes + size);
      },
      &out, w, h, 4, rgbaTopFirst, w * 4);
  return out;
}

class TempAssetDir {
 public:
  TempAssetDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "assets_test_XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    path_ = pattern;
  }
  ~TempAssetDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempAssetDir(const TempAssetDir&) = delete;
  TempAssetDir& operator=(const TempAssetDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

  void Write(std::string_view relative, std::string_view bytes) const {
    const std::filesystem::path p = path_ / std::filesystem::path(std::string(relative));
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  void Write(std::string_view relative, const std::vector<std::uint8_t>& bytes) const {
    Write(relative, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }

 private:
  std::filesystem::path path_;
};

// A 16-bit PCM WAV file of interleaved samples.
inline std::vector<std::uint8_t> MakeWav(std::uint32_t rate, std::uint32_t channels,
                                         const std::vector<std::int16_t>& s,
                                         std::uint16_t format = 1, std::uint32_t bits = 16) {
  std::vector<std::uint8_t> b;
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  auto u16 = [&](std::uint32_t v) {
    for (int i = 0; i < 2; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  auto tag = [&](const char* t) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(t[i]));
  };
  const auto dataBytes = static_cast<std::uint32_t>(s.size() * 2);
  tag("RIFF");
  u32(36 + dataBytes);
  tag("WAVE");
  tag("fmt ");
  u32(16);
  u16(format);
  u16(channels);
  u32(rate);
  u32(rate * channels * bits / 8);
  u16(channels * bits / 8);
  u16(bits);
  tag("data");
  u32(dataBytes);
  for (std::int16_t v : s) u16(static_cast<std::uint16_t>(v));
  return b;
}

}  // namespace testing_support
