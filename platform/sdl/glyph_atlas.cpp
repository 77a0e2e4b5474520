// Glyph rasterisation through SDL_ttf and shelf packing into atlas pages.
#include "platform/sdl/glyph_atlas.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <vector>

namespace engine::sdl {

namespace {

// Rasterises glyphs on demand and packs them into shared texture pages. Get looks in the glyph
// cache first; on a miss it opens the font size through SizeFor, renders and trims the glyph, has
// Place find room for it, uploads it and caches the result. When no page has room and no more may
// be opened, Place calls Reset, which drops all pages and glyphs and moves the generation on. Init
// must come first because it sets the font files, and the texture work needs a current GL context.
constexpr int kPadding = 1;  // empty pixels around each glyph so filtering never bleeds
constexpr int kMinPixelSize = 1;
constexpr int kMaxPixelSize = 400;

// Packs the three parts into separate bit ranges: code point in bits 0 to 31, pixel size from bit
// 32, style from bit 48. Sizes stop at 400, so they cannot reach the style bits.
std::uint64_t GlyphKey(int style, int pixelSize, char32_t cp) {
  return (static_cast<std::uint64_t>(style) << 48) | (static_cast<std::uint64_t>(pixelSize) << 32) |
         static_cast<std::uint64_t>(cp);
}

}  // namespace

GlyphAtlas::~GlyphAtlas() {
  Release();
}

bool GlyphAtlas::Init(const std::filesystem::path& regularFile,
                      const std::filesystem::path& boldFile, RenderStats* stats,
                      std::string* error) {
  stats_ = stats;
  files_[0] = regularFile;
  files_[1] = boldFile;
  if (!TTF_WasInit()) {
    if (TTF_Init() != 0) {
      if (error) *error = std::string("font library: ") + TTF_GetError();
      return false;
    }
    // Set only when this object started the library, so Release does not shut it down for another
    // user. It stays set if a font check below fails, and Release still ends the library then.
    ttfStarted_ = true;
  }
  // Opening one size proves each file is a usable font before anything draws.
  for (const auto& file : files_) {
    TTF_Font* probe = TTF_OpenFont(file.c_str(), 16);
    if (!probe) {
      if (error) *error = "font \"" + file.string() + "\": " + TTF_GetError();
      return false;
    }
    TTF_CloseFont(probe);
  }
  return true;
}

// Fonts are closed before TTF_Quit because they belong to the library that it shuts down.
void GlyphAtlas::Release() {
  for (auto& [px, s] : sizes_) {
    if (s.font) TTF_CloseFont(s.font);
  }
  sizes_.clear();
  for (Page& p : pages_) {
    if (p.texture) glDeleteTextures(1, &p.texture);
  }
  pages_.clear();
  glyphs_.clear();
  if (ttfStarted_) {
    TTF_Quit();
    ttfStarted_ = false;
  }
}

GlyphAtlas::Size& GlyphAtlas::SizeFor(int style, int pixelSize) {
  style &= 3;
  pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
  // Bold italic at 24 pixels gives 3 << 16 | 24 = 196632. The masking and clamping above let
  // out-of-range requests share the entry of the nearest allowed size.
  const int key = style << 16 | pixelSize;
  auto it = sizes_.find(key);
  if (it != sizes_.end()) return it->second;
  Size s;
  // Bit 0 picks the file and bit 1 adds the slant, so style 3 is the bold file drawn slanted.
  s.font = TTF_OpenFont(files_[style & 1].c_str(), pixelSize);
  if (s.font) {
    TTF_SetFontHinting(s.font, TTF_HINTING_LIGHT);
    if (style & 2) TTF_SetFontStyle(s.font, TTF_STYLE_ITALIC);
    s.metrics.ascent = TTF_FontAscent(s.font);
    // SDL_ttf gives the descent as a negative number below the baseline; -5 is stored as 5.
    s.metrics.descent = -TTF_FontDescent(s.font);
    s.metrics.lineSkip = TTF_FontLineSkip(s.font);
  }
  // A font that failed to open is stored as well, with null font and zero metrics, so it is not
  // tried again on each request. References into a std::map survive later insertions, so the one
  // returned holds until Release.
  return sizes_.emplace(key, s).first->second;
}

const FaceMetrics& GlyphAtlas::Metrics(int style, int pixelSize) {
  return SizeFor(style, pixelSize).metrics;
}

// Glyphs go together with the pages because their coordinates point into the deleted textures. The
// opened fonts in sizes_ stay, so refilling the atlas needs no font file reopened.
void GlyphAtlas::Reset() {
  for (Page& p : pages_) {
    if (p.texture) glDeleteTextures(1, &p.texture);
  }
  pages_.clear();
  glyphs_.clear();
  ++generation_;
}

bool GlyphAtlas::Place(int w, int h, int* page, int* x, int* y) {
  // Turned away before any page is touched, so a glyph that could never fit does not throw away
  // the whole atlas.
  if (w > kPageSize || h > kPageSize) return false;
  auto tryPage = [&](std::size_t i) {
    Page& p = pages_[i];
    // With the cursor at 1000, a box 30 wide would end at 1030, past 1024, so it starts a new
    // shelf below the tallest box of the current one. The move stays even if the height test then
    // refuses the box.
    if (p.cursorX + w > kPageSize) {  // next shelf
      p.shelfY += p.shelfHeight;
      p.shelfHeight = 0;
      p.cursorX = 0;
    }
    if (p.shelfY + h > kPageSize) return false;
    *page = static_cast<int>(i);
    *x = p.cursorX;
    *y = p.shelfY;
    p.cursorX += w;
    p.shelfHeight = std::max(p.shelfHeight, h);
    return true;
  };
  for (std::size_t i = 0; i < pages_.size(); ++i) {
    if (tryPage(i)) return true;
  }
  // Every page is full: start over; labels lay themselves out again on the new generation.
  if (pages_.size() >= static_cast<std::size_t>(kMaxPages)) Reset();
  Page p;
  glGenTextures(1, &p.texture);
  glBindTexture(GL_TEXTURE_2D, p.texture);
  // A cleared page: the padding around glyphs must read as transparent.
  std::vector<std::uint8_t> zero(static_cast<std::size_t>(kPageSize) * kPageSize * 4, 0);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kPageSize, kPageSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               zero.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  if (stats_) ++stats_->textureUploads;
  pages_.push_back(p);
  // The new page is empty and the box is at most a page in each direction, so this attempt
  // succeeds.
  return tryPage(pages_.size() - 1);
}

bool GlyphAtlas::Has(int style, int pixelSize, char32_t cp) const {
  style &= 3;
  pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
  return glyphs_.count(GlyphKey(style, pixelSize, cp)) > 0;
}

// Counts finished shelves at full width plus the used part of the current one. A single page
// filled down to row 512 gives 512 * 1024 / (4 * 1024 * 1024) = 0.125.
double GlyphAtlas::fill() const {
  double used = 0;
  for (const Page& p : pages_) {
    used +=
        static_cast<double>(p.shelfY) * kPageSize + static_cast<double>(p.cursorX) * p.shelfHeight;
  }
  return used / (static_cast<double>(kPageSize) * kPageSize * kMaxPages);
}

Glyph GlyphAtlas::Get(int style, int pixelSize, char32_t cp) {
  style &= 3;
  pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
  const std::uint64_t key = GlyphKey(style, pixelSize, cp);
  auto it = glyphs_.find(key);
  if (it != glyphs_.end()) return it->second;

  Glyph g;
  Size& s = SizeFor(style, pixelSize);
  if (s.font) {
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(s.font, static_cast<Uint32>(cp), &minx, &maxx, &miny, &maxy, &advance) ==
        0) {
      // Valid means the font supplied metrics. Such a glyph may still have width 0, when it has no
      // ink or found no place, and then it only moves the pen by its advance.
      g.valid = true;
      g.advance = advance;
    }
    SDL_Surface* raw =
        g.valid ? TTF_RenderGlyph32_Blended(s.font, static_cast<Uint32>(cp), {255, 255, 255, 255})
                : nullptr;
    // The fixed format puts alpha in the top byte of each 32-bit pixel, which alphaAt relies on.
    // The converted surface is a separate copy, so raw can be freed right away.
    SDL_Surface* surface =
        raw ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    if (raw) SDL_FreeSurface(raw);
    if (stats_ && surface) ++stats_->glyphsRasterised;
    if (surface) {
      SDL_LockSurface(surface);
      auto alphaAt = [&](int x, int y) {
        const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
        return static_cast<std::uint8_t>(reinterpret_cast<const Uint32*>(row)[x] >> 24);
      };
      // Trim to the inked box so blanks take no atlas space.
      int x0 = surface->w, y0 = surface->h, x1 = -1, y1 = -1;
      for (int y = 0; y < surface->h; ++y) {
        for (int x = 0; x < surface->w; ++x) {
          if (alphaAt(x, y)) {
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
          }
        }
      }
      // The box starts inside out, x0 at the surface width and x1 at -1, so a surface without ink
      // fails this test and is cached as a blank.
      if (x1 >= x0) {
        const int w = x1 - x0 + 1, h = y1 - y0 + 1;
        int page = 0, px = 0, py = 0;
        // Asks for the padding on both sides: a 10x12 glyph takes 12x14. Placed at px 24, its
        // pixels start at 25, so u0 is 25/1024 and u1 is 35/1024, leaving the padding outside the
        // quad.
        if (Place(w + 2 * kPadding, h + 2 * kPadding, &page, &px, &py)) {
          std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) *
                                         4);
          std::uint8_t* p = rgba.data();  // rows in order, four bytes a pixel
          for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x, p += 4) {
              p[0] = p[1] = p[2] = 255;
              p[3] = alphaAt(x0 + x, y0 + y);
            }
          }
          glBindTexture(GL_TEXTURE_2D, pages_[static_cast<std::size_t>(page)].texture);
          glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
          // Row 0 of the texture holds the glyph's top row; v grows downwards in the atlas.
          glTexSubImage2D(GL_TEXTURE_2D, 0, px + kPadding, py + kPadding, w, h, GL_RGBA,
                          GL_UNSIGNED_BYTE, rgba.data());
          glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
          if (stats_) ++stats_->textureUploads;
          g.page = page;
          g.width = w;
          g.height = h;
          g.u0 = static_cast<float>(px + kPadding) / kPageSize;
          g.v0 = static_cast<float>(py + kPadding) / kPageSize;
          g.u1 = static_cast<float>(px + kPadding + w) / kPageSize;
          g.v1 = static_cast<float>(py + kPadding + h) / kPageSize;
          // The surface's left column is the pen position moved by the glyph's negative bearing;
          // its top row is the line's top, `ascent` above the baseline.
          g.left = std::min(0, minx) + x0;
          // With an ascent of 20 and the first inked row at 5, the bitmap's top edge sits 15
          // pixels above the baseline.
          g.top = s.metrics.ascent - y0;
        }
      }
      SDL_UnlockSurface(surface);
      SDL_FreeSurface(surface);
    }
  }
  // Inserted only after Place, which may have emptied glyphs_ through Reset; an earlier entry
  // would have been lost. Failed glyphs are cached too, so they are not rendered again until the
  // atlas starts over.
  return glyphs_.emplace(key, g).first->second;
}

}  // namespace engine::sdl
