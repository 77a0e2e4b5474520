// Glyphs rasterised once per (style, pixel size, code point) through the font library and packed
// into atlas pages (RGBA8: white with the glyph's coverage as alpha), so labels of any colour draw
// from the same pixels. Pages are filled shelf by shelf; when every page is full the atlas starts
// over and bumps its generation, which tells cached layouts to look their glyphs up again.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/sdl/gl.h"
#include "platform/sdl/render_stats.h"

typedef struct _TTF_Font TTF_Font;

namespace engine::sdl {

// Vertical metrics of a font at one pixel size.
struct FaceMetrics {
  int ascent = 0;    // pixels above the baseline
  int descent = 0;   // pixels below it (positive)
  int lineSkip = 0;  // distance between baselines
};

struct Glyph {
  bool valid = false;
  int page = 0;  // atlas page (texture index), when width > 0
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  int width = 0, height = 0;  // pixels; 0 for blanks (space)
  int left = 0;               // from the pen position to the bitmap's left edge
  int top = 0;                // from the baseline up to the bitmap's top edge
  int advance = 0;
};

class GlyphAtlas {
 public:
  static constexpr int kPageSize = 1024;
  static constexpr int kMaxPages = 4;

  GlyphAtlas() = default;
  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  // Checks the regular and bold font files; sizes are opened as they are first asked for.
  bool Init(const std::filesystem::path& regularFile, const std::filesystem::path& boldFile,
            RenderStats* stats, std::string* error);
  void Release();

  // `style`: bit 0 bold, bit 1 italic (slanted from the upright face).
  const FaceMetrics& Metrics(int style, int pixelSize);
  // The glyph of `codepoint`, rasterised on first use. A code point the font lacks comes back with
  // the font's replacement glyph. May start the atlas over (see generation()).
  Glyph Get(int style, int pixelSize, char32_t codepoint);

  GLuint pageTexture(int page) const { return pages_[static_cast<std::size_t>(page)].texture; }
  std::uint64_t generation() const { return generation_; }
  std::size_t glyphCount() const { return glyphs_.size(); }
  // True when the glyph is rasterised already (Get will not draw it).
  bool Has(int style, int pixelSize, char32_t codepoint) const;
  // The share of the atlas's whole capacity (every page it may open) taken so far, 0..1.
  double fill() const;

 private:
  struct Page {
    GLuint texture = 0;
    int shelfY = 0;  // top of the current shelf
    int shelfHeight = 0;
    int cursorX = 0;
  };
  struct Size {
    TTF_Font* font = nullptr;
    FaceMetrics metrics;
  };
  Size& SizeFor(int style, int pixelSize);
  bool Place(int w, int h, int* page, int* x, int* y);
  void Reset();

  std::filesystem::path files_[2];  // regular, bold
  std::map<int, Size> sizes_;       // by style << 16 | pixel size
  std::unordered_map<std::uint64_t, Glyph> glyphs_;
  std::vector<Page> pages_;
  std::uint64_t generation_ = 1;
  RenderStats* stats_ = nullptr;
  bool ttfStarted_ = false;
};

}  // namespace engine::sdl
