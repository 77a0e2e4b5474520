// The UI font's metrics, read from the DejaVu Sans files with stb_truetype; a fixed estimate when
// the files cannot be read, so layout still works on a machine without the font.
#include <cstdio>
#include <memory>
#include <unordered_map>
#include <vector>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

#include "platform/ui/text.h"

namespace engine {

namespace {

#if defined(TC_FONT_FILE) && defined(TC_FONT_FILE_BOLD)
constexpr const char* kRegularPath = TC_FONT_FILE;
constexpr const char* kBoldPath = TC_FONT_FILE_BOLD;
#else
constexpr const char* kRegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
#endif

// One font file and what is read from it. `info` points into `data`, so the buffer has to live
// unchanged as long as the face is used, and a copied Face would still refer to the source's
// bytes.
struct Face {
  bool ok = false;
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
  float emScale = 0;  // font units to ems
  float ascent = 0.93f;
  float descent = 0.24f;
  // Advances in ems, by code point; filled on first use of each.
  mutable std::unordered_map<char32_t, float> advances;

  void Load(const char* path) {
    std::FILE* f = std::fopen(path, "rb");
    if (!f) return;
    std::fseek(f, 0, SEEK_END);
    const long n = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    if (n > 0) {
      data.resize(static_cast<std::size_t>(n));
      // A short read empties the buffer, so the check below gives up on the file instead of
      // parsing half a font.
      if (std::fread(data.data(), 1, data.size(), f) != data.size()) data.clear();
    }
    std::fclose(f);
    if (data.empty()) return;
    if (!stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) return;
    // Scaling one em to one pixel makes every later value a fraction of an em: at 2048 units per
    // em, an advance of 1024 becomes 0.5.
    emScale = stbtt_ScaleForMappingEmToPixels(&info, 1.0f);
    int a = 0;
    int d = 0;
    int gap = 0;
    stbtt_GetFontVMetrics(&info, &a, &d, &gap);
    ascent = static_cast<float>(a) * emScale;
    // The font gives the descent as a negative number below the baseline; it is kept here as a
    // positive distance.
    descent = static_cast<float>(-d) * emScale;
    // Set last, so an early return leaves the default ascent and descent and the estimated
    // advances in force.
    ok = true;
  }

  // Writes the cache although it is const, without a lock, so calls must not overlap across
  // threads.
  float AdvanceEm(char32_t cp) const {
    const auto it = advances.find(cp);
    if (it != advances.end()) return it->second;
    float em = 0;
    if (ok) {
      int adv = 0;
      int lsb = 0;
      stbtt_GetCodepointHMetrics(&info, static_cast<int>(cp), &adv, &lsb);
      em = static_cast<float>(adv) * emScale;
    } else {
      // At size 20 the estimate gives 6.4 for a space and 12 for other characters.
      em = cp == U' ' ? 0.32f : 0.6f;
    }
    advances.emplace(cp, em);
    return em;
  }
};

class TrueTypeMetrics final : public FontMetrics {
 public:
  TrueTypeMetrics() {
    regular_.Load(kRegularPath);
    bold_.Load(kBoldPath);
  }
  float Advance(char32_t cp, float size, bool bold) const override {
    // Without a readable bold file, bold text is measured with the regular face.
    const Face& f = bold && bold_.ok ? bold_ : regular_;
    return f.AdvanceEm(cp) * size;
  }
  float Ascent(float size) const override { return regular_.ascent * size; }
  float Descent(float size) const override { return regular_.descent * size; }

 private:
  Face regular_;
  Face bold_;
};

}  // namespace

const FontMetrics& UIFont() {
  // Both files are loaded on the first call and kept until the program ends.
  static const TrueTypeMetrics metrics;
  return metrics;
}

const char* UIFontPath(bool bold) {
  return bold ? kBoldPath : kRegularPath;
}

}  // namespace engine
