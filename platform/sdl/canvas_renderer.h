// Draws one frame of a scene: the UI graphics in drawing order (images with picture, override
// picture, tint, fill and kept aspect; rich-text labels from the glyph atlas; model viewports with
// their 3D sub-scene), clipped by the masks above them and by the letter-boxed canvas. Pictures,
// glyphs and label layouts are cached, so a frame in which nothing changed rasterises and uploads
// nothing.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/math.h"
#include "platform/sdl/canvas_mapping.h"
#include "platform/sdl/glyph_atlas.h"
#include "platform/sdl/model_renderer.h"
#include "platform/sdl/quad_batch.h"
#include "platform/sdl/render_stats.h"
#include "platform/sdl/texture_cache.h"

namespace engine {
class AssetStore;
class Image;
class ModelViewport;
class Scene;
class Text;
struct UIDrawItem;
}  // namespace engine

namespace engine::sdl {

// The font files labels are drawn with: the copies installed beside the program when present,
// else those found when the program was built.
std::filesystem::path FontFile(bool bold);

class CanvasRenderer {
 public:
  CanvasRenderer() = default;
  ~CanvasRenderer();
  CanvasRenderer(const CanvasRenderer&) = delete;
  CanvasRenderer& operator=(const CanvasRenderer&) = delete;

  // Needs a current GL context. `assets` resolves picture paths (may be null: no pictures).
  bool Init(AssetStore* assets, std::string* error);
  void Release();

  // Draws `scene` into the bound framebuffer of `width` x `height` pixels.
  void Render(Scene& scene, int width, int height);
  // The same with the scene's draw list already collected.
  void Render(const std::vector<UIDrawItem>& items, int width, int height);

  // Moves on whenever the pixels under a picture path are replaced, so that a frame drawn before
  // is not taken for one drawn after.
  std::uint64_t textureVersion() const { return textures_.version(); }

  // Uploads pictures that were decoded ahead (AssetStore::PrefetchTexture), for at most
  // `budgetSeconds`; returns how many. Done after a frame, so the frame that shows them later
  // only draws.
  int UploadAhead(double budgetSeconds);

  // Rasterises ahead, for at most `budgetSeconds`, the letters, digits and signs of the game's
  // languages at every size and style a label of `scene` uses (hidden panels included), so that
  // a panel shown later finds its glyphs in the atlas. Continues where the last call stopped;
  // stops for good once the atlas is half full, so that it never has to start over. Returns how
  // many glyphs it rasterised.
  int WarmGlyphs(const Scene& scene, double budgetSeconds);
  bool glyphsWarm() const { return warm_.done; }

  // Work done since the last ResetStats (or Init).
  const RenderStats& stats() const { return stats_; }
  void ResetStats() { stats_.Reset(); }
  const CanvasMapping& mapping() const { return mapping_; }
  std::size_t cachedLabels() const { return labels_.size(); }

 private:
  // A 2D affine map from a widget's rect space to surface pixels.
  struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vec2 operator()(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    bool axisAligned() const { return b == 0 && c == 0; }
  };
  struct GlyphQuad {
    int page = 0;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // layout pixels from the rect's bottom-left corner
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    Vec4 colour{1, 1, 1, 1};
  };
  // A label's layout as last drawn, and what it was made from.
  struct LabelCache {
    std::string text;
    float fontSize = 0;
    int style = 0;
    int alignment = 0;
    int flags = 0;  // rich text, wrap, truncate, best fit
    float lineSpacing = 0;
    float minFontSize = 0;
    Color color;
    Vec2 rectSize{0, 0};
    float scale = 0;
    std::uint64_t generation = 0;
    std::vector<GlyphQuad> quads;
    Rect ink;  // bounds of the quads, layout pixels
    std::int64_t lastFrame = 0;
  };

  // Starts decoding, all at once on the workers, every picture the frame draws that is not yet
  // on the GPU, so that the draw waits for the slowest one rather than for their sum.
  void PrefetchPictures(const std::vector<UIDrawItem>& items);
  void DrawItem(const UIDrawItem& item);
  void DrawImage(const Image& image, const UIDrawItem& item, const Affine& xf);
  void DrawText(const Text& text, const UIDrawItem& item, const Affine& xf, const ClipRect& clip);
  void DrawViewport(const ModelViewport& viewport, const UIDrawItem& item, const Affine& xf);
  void DrawRadial(GLuint texture, const Image& image, const Rect& r, const Affine& xf,
                  const Vec4& colour);
  void DrawSliced(GLuint texture, const Image& image, const Rect& r, Vec2 pictureSize,
                  const Affine& xf, const Vec4& colour);
  void FillRect(GLuint texture, const Rect& r, float u0, float v0, float u1, float v1,
                const Affine& xf, const Vec4& colour);
  ClipRect ToSurfaceClip(const Rect& canvasRect) const;
  const LabelCache& LabelFor(const Text& text, Vec2 rectSize);

  AssetStore* assets_ = nullptr;
  RenderStats stats_;
  QuadBatch batch_;
  GlyphAtlas atlas_;
  TextureCache textures_;
  ModelRenderer models_;
  CanvasMapping mapping_;
  ClipRect canvasClip_;
  ClipRect currentClip_;
  std::unordered_map<const Text*, LabelCache> labels_;
  // Glyph warm-up: the (style, pixel size) pairs to fill, most used first, and how far it got.
  struct Warmup {
    float scale = 0;  // the canvas scale the plan was made for
    std::vector<std::pair<int, int>> sizes;
    std::size_t size = 0;
    std::size_t letter = 0;
    bool done = false;
  };
  Warmup warm_;
  std::int64_t frame_ = 0;
  bool ready_ = false;
};

}  // namespace engine::sdl
