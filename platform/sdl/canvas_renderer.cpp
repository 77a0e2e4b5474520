// The frame: UI draw list to batched quads, labels through the glyph atlas, model viewports
// through the 3D pass.
//
// [SECTION] Set-up   [SECTION] Frame   [SECTION] Images   [SECTION] Labels   [SECTION] Viewports
#include "platform/sdl/canvas_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <system_error>

#include "platform/assets/asset_store.h"
#include "platform/assets/picture.h"
#include "platform/core/scene.h"
#include "platform/scene3d/camera.h"
#include "platform/scene3d/decal_projector.h"
#include "platform/scene3d/material.h"
#include "platform/scene3d/mesh_renderer.h"
#include "platform/scene3d/model_viewport.h"
#include "platform/scene3d/sprite_renderer.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/utf8.h"

namespace engine::sdl {

namespace {

// Turns a list of UI items into one frame of GL drawing. Render relies on a successful Init; it
// computes the canvas mapping and canvas clip first, because the later steps read them, then
// requests pictures and walks the items in order. DrawItem culls an item and passes it to the
// image, label or viewport code. Images and labels go through one shared batch, which is flushed
// before a 3D viewport draws so that the order on screen holds. UploadAhead and WarmGlyphs prepare
// textures and glyphs ahead of their use, within a time budget.
Vec4 ToVec(const Color& c) {
  return {c.r, c.g, c.b, c.a};
}

// Exact comparison: LabelFor uses it to detect a changed colour, so even a tiny difference counts
// as a change.
bool SameColor(const Color& a, const Color& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// A clip that is off means unlimited, so the other one wins. Overlapping x 0 width 100 with x 80
// width 50 gives x 80 width 20. Disjoint clips give a zero size with the clip still on, which
// hides everything; callers test for that size.
ClipRect Intersect(const ClipRect& a, const ClipRect& b) {
  if (!a.on) return b;
  if (!b.on) return a;
  const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const int x1 = std::min(a.x + a.width, b.x + b.width);
  const int y1 = std::min(a.y + a.height, b.y + b.height);
  return {true, x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Blank characters get no glyph from the atlas, but LabelFor still advances the pen over them. The
// test covers control characters and the no-break space 0xA0.
bool IsBlank(char32_t cp) {
  return cp == U' ' || cp == U'\t' || cp < 0x20 || cp == 0xA0;
}

}  // namespace

// [SECTION] Set-up --------------------------------------------------------------------------------

std::filesystem::path FontFile(bool bold) {
  namespace fs = std::filesystem;
  const char* name = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
  // The error_code overload makes an unreadable path count as not found instead of throwing.
  std::error_code ec;
  if (char* base = SDL_GetBasePath()) {
    const fs::path dir(base);
    // SDL allocates the base path and the caller frees it; `dir` already holds its own copy.
    SDL_free(base);
    // Installed: <prefix>/bin/tarnhold-cases beside <prefix>/share/tarnhold-cases/fonts/.
    for (const fs::path& candidate :
         {dir / "fonts" / name, dir / ".." / "share" / "tarnhold-cases" / "fonts" / name}) {
      if (fs::is_regular_file(candidate, ec)) return candidate;
    }
  }
#if defined(TC_FONT_FILE) && defined(TC_FONT_FILE_BOLD)
  const fs::path built(bold ? TC_FONT_FILE_BOLD : TC_FONT_FILE);
  if (fs::is_regular_file(built, ec)) return built;
#endif
  // Last resort, returned without checking that the file exists; a bad path shows up when the
  // atlas is initialised with it.
  return fs::path(UIFontPath(bold));
}

CanvasRenderer::~CanvasRenderer() {
  Release();
}

// The store is kept as a plain pointer and may be null, in which case pictures resolve to nothing.
// The parts are set up in dependency order: the model pass needs the texture cache and the batch's
// white texture. The two callbacks capture `this`, so the renderer must stay at its address while
// the texture cache can call them.
bool CanvasRenderer::Init(AssetStore* assets, std::string* error) {
  assets_ = assets;
  if (!batch_.Init(error)) return false;
  if (!atlas_.Init(FontFile(false), FontFile(true), &stats_, error)) return false;
  textures_.Init(
      [this](std::string_view path) -> std::shared_ptr<const Picture> {
        return assets_ ? assets_->GetTexture(path) : nullptr;
      },
      &stats_,
      [this](std::string_view path) {
        if (assets_) assets_->PrefetchTexture(path);
      });
  if (!models_.Init(&textures_, batch_.whiteTexture(), &stats_, error)) return false;
  // Counting starts from zero after set-up, so whatever the parts counted during Init is left out.
  stats_.Reset();
  ready_ = true;
  return true;
}

// Takes the parts down in the reverse of Init's order, as the model pass uses the textures and the
// batch. `ready_` makes a second call, such as the destructor's after an explicit Release, do
// nothing.
void CanvasRenderer::Release() {
  if (!ready_) return;
  models_.Release();
  textures_.Release();
  atlas_.Release();
  batch_.Release();
  labels_.clear();
  ready_ = false;
}

// [SECTION] Frame ---------------------------------------------------------------------------------

ClipRect CanvasRenderer::ToSurfaceClip(const Rect& canvas) const {
  const Rect s = mapping_.CanvasToSurface(canvas);
  // The edges are rounded, not the size, so rects that touch on the canvas also touch in pixels.
  // At scale 0.5 without bars, x 1 width 3 has edges 0.5 and 2, giving pixels 1 to 2; a neighbour
  // starting at x 4 begins at pixel 2.
  const int x0 = static_cast<int>(std::lround(s.x));
  const int y0 = static_cast<int>(std::lround(s.y));
  const int x1 = static_cast<int>(std::lround(s.x + s.width));
  const int y1 = static_cast<int>(std::lround(s.y + s.height));
  return {true, x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

void CanvasRenderer::Render(Scene& scene, int width, int height) {
  const UISystem* ui = UISystem::For(scene);
  // A scene without a UI system still renders an empty list, so the window is cleared rather than
  // left with old contents.
  Render(ui ? ui->CollectDrawList() : std::vector<UIDrawItem>{}, width, height);
}

void CanvasRenderer::Render(const std::vector<UIDrawItem>& items, int width, int height) {
  ++frame_;
  mapping_ = CanvasMapping(width, height);
  glViewport(0, 0, width, height);
  // glClear obeys the scissor box and the depth mask, so a clip or mask left over from the
  // previous frame would leave parts of the window uncleared.
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  // The bars beside the canvas stay black; the layout paints the canvas itself.
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  batch_.Begin(width, height, &stats_);
  // Needs the new mapping, and must be set before the first DrawItem, which limits every item to
  // it.
  canvasClip_ = ToSurfaceClip({0, 0, kCanvasWidth, kCanvasHeight});
  // All requests go out before the first item is drawn, so pictures needed late in the list are
  // already asked for while the early ones are handled.
  PrefetchPictures(items);
  for (const UIDrawItem& item : items) DrawItem(item);
  batch_.Flush();
  // Labels that were not drawn for a while (destroyed or hidden) give their layouts back.
  if (frame_ % 60 == 0) {
    std::erase_if(labels_, [&](const auto& kv) { return kv.second.lastFrame < frame_ - 120; });
  }
}

// Walks the same kinds of graphics that DrawItem handles. A viewport contributes the textures of
// the materials, decals and sprites below its root; an image contributes its active sprite. Null
// materials are skipped, and so are viewports whose root is missing or inactive, since
// DrawViewport would not draw their models.
void CanvasRenderer::PrefetchPictures(const std::vector<UIDrawItem>& items) {
  if (!assets_) return;
  auto material = [this](const Material* m) {
    if (!m) return;
    for (const auto& [name, ref] : m->textures()) textures_.Prefetch(ref.path);
  };
  for (const UIDrawItem& item : items) {
    if (const auto* v = dynamic_cast<const ModelViewport*>(item.graphic)) {
      const Object* root = v->root.get();
      if (!root || !root->activeInHierarchy()) continue;
      for (MeshRenderer* r : root->GetComponentsInChildren<MeshRenderer>()) {
        material(r->sharedMaterial().get());
      }
      for (DecalProjector* d : root->GetComponentsInChildren<DecalProjector>()) {
        material(d->material.get());
      }
      for (SpriteRenderer* s : root->GetComponentsInChildren<SpriteRenderer>()) {
        textures_.Prefetch(s->sprite.path);
      }
    } else if (const auto* image = dynamic_cast<const Image*>(item.graphic)) {
      textures_.Prefetch(image->activeSprite().path);
    }
  }
}

// Hands decoded pictures to the texture cache before a frame needs them and returns the cache's
// result, or 0 when there is nothing to do. The budget is given to the decoding and to the upload
// separately, so one call can take about twice budgetSeconds.
int CanvasRenderer::UploadAhead(double budgetSeconds) {
  if (!assets_ || !ready_) return 0;
  // Without decoding threads the pictures asked for are decoded here, in the same spare time.
  assets_->DecodeAhead(budgetSeconds);
  const std::vector<std::string> ready = assets_->PrefetchedTextures();
  if (ready.empty()) return 0;
  return textures_.UploadAhead(ready, budgetSeconds);
}

void CanvasRenderer::DrawItem(const UIDrawItem& item) {
  if (!item.graphic) return;
  // Even an unclipped item is held to the canvas, so nothing spills onto the bars.
  const ClipRect clip =
      item.clipped ? Intersect(ToSurfaceClip(item.clip), canvasClip_) : canvasClip_;
  if (clip.width <= 0 || clip.height <= 0) return;
  // Nothing outside the clip (or the window) is drawn at all. Labels may overflow their rect,
  // so they are culled by their glyphs instead.
  const auto* text = dynamic_cast<const Text*>(item.graphic);
  if (!text) {
    const ClipRect visible = Intersect(ToSurfaceClip(item.bounds), clip);
    if (visible.width <= 0 || visible.height <= 0) return;
  }
  batch_.SetClip(clip);
  // Kept for DrawViewport, which passes it to the model pass; that pass does not draw through the
  // batch and its clip.
  currentClip_ = clip;
  const float s = mapping_.scale();
  const Rect& vp = mapping_.viewport();
  const Mat4& m = item.world;
  // Joins the item's world matrix (indexed column first) with the canvas fit, so local points go
  // straight to surface pixels. Only the x and y parts are used. At scale 0.5 with the viewport at
  // x 40, a world translation of 100 gives tx 90.
  Affine xf;
  xf.a = s * m[0][0];
  xf.b = s * m[0][1];
  xf.c = s * m[1][0];
  xf.d = s * m[1][1];
  xf.tx = s * m[3][0] + vp.x;
  xf.ty = s * m[3][1] + vp.y;
  if (const auto* v = dynamic_cast<const ModelViewport*>(item.graphic)) {
    DrawViewport(*v, item, xf);
  } else if (const auto* image = dynamic_cast<const Image*>(item.graphic)) {
    DrawImage(*image, item, xf);
  } else if (text) {
    DrawText(*text, item, xf, clip);
  }
}

// [SECTION] Images --------------------------------------------------------------------------------

void CanvasRenderer::FillRect(GLuint texture, const Rect& r, float u0, float v0, float u1, float v1,
                              const Affine& xf, const Vec4& colour) {
  if (r.width <= 0 || r.height <= 0) return;
  // Corners run bottom left, bottom right, top right, top left, in step with u0, v0 to u1, v1.
  // Each corner is transformed by itself, so rotated items work too. Empty rects are dropped
  // above, which DrawSliced relies on for cells without area.
  const Vec2 p[4] = {xf({r.x, r.y}), xf({r.xMax(), r.y}), xf({r.xMax(), r.yMax()}),
                     xf({r.x, r.yMax()})};
  batch_.Quad4(texture, p, u0, v0, u1, v1, colour);
}

void CanvasRenderer::DrawImage(const Image& image, const UIDrawItem& item, const Affine& xf) {
  const Vec4 colour = ToVec(image.drawColor());
  if (colour.a <= 0.0f) return;  // invisible hit areas
  // An image without a picture keeps texture 0, the value DrawViewport also passes for its plain
  // background, and is filled with its colour alone.
  GLuint texture = 0;
  Vec2 pictureSize{0, 0};
  const PictureRef& ref = image.activeSprite();
  if (!ref.empty()) {
    const GpuTexture* t = textures_.Get(ref.path);
    if (!t) return;  // a missing picture shows nothing (the asset store has said why)
    texture = t->id;
    pictureSize = {static_cast<float>(t->width), static_cast<float>(t->height)};
  }
  const Rect& r = item.local;
  switch (image.type) {
    case ImageType::Sliced: {
      const Vec4& b = image.sliceBorder;
      // Nine-slicing needs a picture and at least one border. This also ensures that DrawSliced
      // divides by a real picture size; otherwise the picture is stretched over the whole rect.
      if (texture && (b.x > 0 || b.y > 0 || b.z > 0 || b.w > 0)) {
        DrawSliced(texture, image, r, pictureSize, xf, colour);
        return;
      }
      FillRect(texture, r, 0, 0, 1, 1, xf, colour);
      return;
    }
    case ImageType::Filled: {
      const Rect dr = image.DrawRect(r, pictureSize);
      if (image.fillMethod == FillMethod::Radial360) {
        DrawRadial(texture, image, dr, xf, colour);
        return;
      }
      // The same fraction cuts both the rect and the texture coordinates, so the picture is
      // revealed rather than squashed. A fraction of x 0, width 0.25 on a 200 wide rect draws 50
      // units showing u 0 to 0.25.
      const Rect f = image.FillFraction();
      const Rect part{dr.x + f.x * dr.width, dr.y + f.y * dr.height, f.width * dr.width,
                      f.height * dr.height};
      FillRect(texture, part, f.x, f.y, f.xMax(), f.yMax(), xf, colour);
      return;
    }
    case ImageType::Simple:
      break;
  }
  FillRect(texture, image.DrawRect(r, pictureSize), 0, 0, 1, 1, xf, colour);
}

// Cuts the rect into a 3 x 3 grid. Corners keep their scaled border size while the edges and the
// centre stretch to fill the rest.
void CanvasRenderer::DrawSliced(GLuint texture, const Image& image, const Rect& r, Vec2 pic,
                                const Affine& xf, const Vec4& colour) {
  const Vec4& b = image.sliceBorder;  // left, bottom, right, top, in picture pixels
  float left = b.x * image.sliceScale, right = b.z * image.sliceScale;
  float bottom = b.y * image.sliceScale, top = b.w * image.sliceScale;
  // A rect narrower than its borders shrinks them evenly rather than folding over.
  if (left + right > r.width && left + right > 0) {
    // With borders 20 and 40 in a rect 30 wide, k is 0.5 and they become 10 and 20; the middle
    // column then has no width and FillRect skips it.
    const float k = r.width / (left + right);
    left *= k;
    right *= k;
  }
  if (bottom + top > r.height && bottom + top > 0) {
    const float k = r.height / (bottom + top);
    bottom *= k;
    top *= k;
  }
  const float xs[4] = {r.x, r.x + left, r.xMax() - right, r.xMax()};
  const float ys[4] = {r.y, r.y + bottom, r.yMax() - top, r.yMax()};
  // Texture cuts use the unscaled borders, so a corner that was shrunk or scaled still shows its
  // whole part of the picture.
  const float us[4] = {0, b.x / pic.x, 1 - b.z / pic.x, 1};
  const float vs[4] = {0, b.y / pic.y, 1 - b.w / pic.y, 1};
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      FillRect(texture, {xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]}, us[i], vs[j],
               us[i + 1], vs[j + 1], xf, colour);
    }
  }
}

// Builds a triangle fan from the centre to the border of the rect, covering the filled share of
// the turn. An empty fill draws nothing and a full one is a plain quad, so the code below has a
// sweep that is never zero and can divide by it.
void CanvasRenderer::DrawRadial(GLuint texture, const Image& image, const Rect& r, const Affine& xf,
                                const Vec4& colour) {
  const float amount = std::clamp(image.fillAmount, 0.0f, 1.0f);
  if (amount <= 0.0f) return;
  if (amount >= 1.0f) {
    FillRect(texture, r, 0, 0, 1, 1, xf, colour);
    return;
  }
  // Angles are taken in the picture's unit square, so a quarter fill is a quarter of the picture
  // whatever the rect's aspect; origin Bottom, Right, Top, Left.
  static constexpr float kStart[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
  const float start = kStart[std::clamp(image.fillOrigin, 0, 3)];
  // Angles grow counter-clockwise, so a clockwise fill has a negative sweep. Origin 0, amount
  // 0.25, clockwise: start -90, sweep -90, corner -135 crossed, end -180, which makes two
  // triangles over the bottom left quarter.
  const float sweep = amount * 360.0f * (image.fillClockwise ? -1.0f : 1.0f);
  std::vector<float> angles{start};
  // The square's corners lie at 45 + 90k degrees; every corner crossed becomes a fan vertex.
  for (int k = -8; k <= 8; ++k) {
    const float corner = 45.0f + 90.0f * static_cast<float>(k);
    // Share of the sweep at which the corner is met; dividing by the signed sweep serves both
    // directions. Corners exactly at either end are left out, as the end points already stand
    // there. Without the crossed corners the fan would cut straight across them.
    const float t = (corner - start) / sweep;
    if (t > 0.0f && t < 1.0f) angles.push_back(corner);
  }
  angles.push_back(start + sweep);
  // Corners were collected by rising angle, which is backwards for a clockwise fill; sorting by
  // share of the sweep puts them in fan order. The first and last angles stay in place.
  std::sort(angles.begin() + 1, angles.end() - 1,
            [&](float a, float b) { return (a - start) / sweep < (b - start) / sweep; });
  auto boundary = [](float degrees) {
    const float rad = glm::radians(degrees);
    const Vec2 dir{std::cos(rad), std::sin(rad)};
    // Stretches the direction until its larger component is 0.5, which lands on the edge of the
    // unit square: 0 degrees gives (1, 0.5) and 45 degrees gives (1, 1).
    const float t = 0.5f / std::max(std::abs(dir.x), std::abs(dir.y));
    return Vec2{0.5f, 0.5f} + dir * t;
  };
  // The unit-square point serves as texture coordinate and, scaled to the rect, as position.
  // Colours are clamped before the conversion to bytes, and the added 0.5 rounds to nearest.
  auto vertex = [&](Vec2 n) {
    const Vec2 p = xf({r.x + n.x * r.width, r.y + n.y * r.height});
    Vertex2D v;
    v.x = p.x;
    v.y = p.y;
    v.u = n.x;
    v.v = n.y;
    v.r = static_cast<std::uint8_t>(std::clamp(colour.r, 0.0f, 1.0f) * 255.0f + 0.5f);
    v.g = static_cast<std::uint8_t>(std::clamp(colour.g, 0.0f, 1.0f) * 255.0f + 0.5f);
    v.b = static_cast<std::uint8_t>(std::clamp(colour.b, 0.0f, 1.0f) * 255.0f + 0.5f);
    v.a = static_cast<std::uint8_t>(std::clamp(colour.a, 0.0f, 1.0f) * 255.0f + 0.5f);
    return v;
  };
  std::vector<Vertex2D> tris;
  const Vertex2D centre = vertex({0.5f, 0.5f});
  for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
    tris.push_back(centre);
    tris.push_back(vertex(boundary(angles[i])));
    tris.push_back(vertex(boundary(angles[i + 1])));
  }
  batch_.Triangles(texture, tris.data(), tris.size());
}

// [SECTION] Labels --------------------------------------------------------------------------------

const CanvasRenderer::LabelCache& CanvasRenderer::LabelFor(const Text& text, Vec2 rectSize) {
  LabelCache& e = labels_[&text];
  e.lastFrame = frame_;
  const int style = static_cast<int>(text.fontStyle);
  const int flags =
      (text.richText ? 1 : 0) | (text.horizontalOverflow == HorizontalWrapMode::Wrap ? 2 : 0) |
      (text.verticalOverflow == VerticalWrapMode::Truncate ? 4 : 0) | (text.bestFit ? 8 : 0);
  const float scale = mapping_.scale();
  // The atlas generation is part of the test because quads hold texture coordinates that are void
  // once the atlas starts over. The text is compared last, after the cheaper fields. The state
  // tint is absent: DrawText applies it, so a tint change costs no new layout.
  if (e.generation == atlas_.generation() && e.scale == scale && e.fontSize == text.fontSize &&
      e.style == style && e.alignment == static_cast<int>(text.alignment) && e.flags == flags &&
      e.lineSpacing == text.lineSpacing && e.minFontSize == text.minFontSize &&
      e.rectSize == rectSize && SameColor(e.color, text.color) && e.text == text.text) {
    return e;
  }
  e.text = text.text;
  e.fontSize = text.fontSize;
  e.style = style;
  e.alignment = static_cast<int>(text.alignment);
  e.flags = flags;
  e.lineSpacing = text.lineSpacing;
  e.minFontSize = text.minFontSize;
  e.color = text.color;
  e.rectSize = rectSize;
  e.scale = scale;
  ++stats_.textLayouts;

  const TextLayout layout = text.Layout(rectSize);
  const engine::FontMetrics& font = UIFont();
  // Starting the atlas over in the middle would leave earlier glyphs pointing at dropped pixels;
  // then the label is laid out once more on the fresh atlas.
  for (int attempt = 0; attempt < 2; ++attempt) {
    const std::uint64_t generation = atlas_.generation();
    e.quads.clear();
    for (const TextPiece& piece : layout.pieces) {
      const int pieceStyle = (piece.bold ? 1 : 0) | (piece.italic ? 2 : 0);
      // Glyphs are rasterised at their final pixel size, at least 1: size 24 at scale 0.5 asks the
      // atlas for 12 pixels.
      const int pixels = std::max(1, static_cast<int>(std::lround(piece.size * scale)));
      const float baseline = std::round(piece.origin.y * scale);
      float pen = piece.origin.x * scale;
      const Vec4 colour = ToVec(piece.color);
      for (std::size_t i = 0; i < piece.text.size();) {
        const char32_t cp = utf8::Next(piece.text, i);
        if (!IsBlank(cp)) {
          const Glyph g = atlas_.Get(pieceStyle, pixels, cp);
          if (g.width > 0) {
            GlyphQuad q;
            q.page = g.page;
            // Only the drawn position is rounded; the pen keeps its fraction so that errors do not
            // add up. Advances of 7.4 put glyphs at 0, 7 and 15 rather than 0, 7 and 14.
            q.x0 = std::round(pen) + static_cast<float>(g.left);
            q.x1 = q.x0 + static_cast<float>(g.width);
            q.y1 = baseline + static_cast<float>(g.top);
            q.y0 = q.y1 - static_cast<float>(g.height);
            // The atlas holds glyphs top row first: the quad's top edge takes v0.
            q.u0 = g.u0;
            q.u1 = g.u1;
            q.v0 = g.v1;
            q.v1 = g.v0;
            q.colour = colour;
            e.quads.push_back(q);
          }
        }
        // Advances come from the same metrics the layout used, so lines end where it expects.
        pen += font.Advance(cp, piece.size, piece.bold) * scale;
      }
    }
    // An unchanged generation means that all quads of this pass refer to the same atlas contents.
    if (atlas_.generation() == generation) break;
  }
  e.generation = atlas_.generation();
  if (!e.quads.empty()) {
    // The bounding box of the glyphs, not of the rect, because text may overflow; DrawText culls
    // with it.
    float x0 = e.quads[0].x0, y0 = e.quads[0].y0, x1 = e.quads[0].x1, y1 = e.quads[0].y1;
    for (const GlyphQuad& q : e.quads) {
      x0 = std::min(x0, q.x0);
      y0 = std::min(y0, q.y0);
      x1 = std::max(x1, q.x1);
      y1 = std::max(y1, q.y1);
    }
    e.ink = {x0, y0, x1 - x0, y1 - y0};
  }
  return e;
}

namespace {

// What the game's labels are written with: ASCII, Russian and Ukrainian letters, a few signs.
const std::u32string& WarmLetters() {
  static const std::u32string letters = [] {
    std::u32string s;
    for (char32_t c = 0x21; c < 0x7F; ++c) s += c;
    for (char32_t c = 0x410; c <= 0x44F; ++c) s += c;  // А..я
    s += U"ЁёЄєІіЇїҐґ№«»—–…•★";
    return s;
  }();
  return letters;
}

}  // namespace

// Rasterises likely glyphs ahead of use, so that new text does not stall a frame, and returns how
// many were made. The plan and the position in it live in `warm_`, so each call resumes where the
// last ran out of time. A changed scale starts a new plan, as pixel sizes then differ.
int CanvasRenderer::WarmGlyphs(const Scene& scene, double budgetSeconds) {
  if (!ready_) return 0;
  const float scale = mapping_.scale();
  if (scale <= 0) return 0;
  if (warm_.scale != scale) {
    // A new plan for this scale: every label's size and style, counted over the whole layout.
    warm_ = Warmup{};
    warm_.scale = scale;
    std::map<std::pair<int, int>, int> uses;
    for (const auto& root : scene.roots()) {
      for (const Text* t : root->GetComponentsInChildren<Text>(/*includeInactive=*/true)) {
        // Must round exactly as LabelFor does, or the warmed glyphs would have sizes that drawing
        // does not ask for.
        const int pixels = std::max(1, static_cast<int>(std::lround(t->fontSize * scale)));
        ++uses[{static_cast<int>(t->fontStyle) & 3, pixels}];
      }
    }
    std::vector<std::pair<int, std::pair<int, int>>> byUse;
    for (const auto& [key, n] : uses) byUse.push_back({n, key});
    // The most used sizes come first, in case time or atlas space runs out. Ties keep the map's
    // order of style, then size.
    std::stable_sort(byUse.begin(), byUse.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [n, key] : byUse) warm_.sizes.push_back(key);
    // Then every size between, and a little below, the smallest and largest in use, regular and
    // bold: labels of templates not built yet, best-fit labels that shrink and size tags of rich
    // text land there.
    if (!uses.empty()) {
      int lo = 1 << 30, hi = 0;
      for (const auto& [key, n] : uses) {
        lo = std::min(lo, key.second);
        hi = std::max(hi, key.second);
      }
      // Smallest 12 and largest 30 in use give sizes 8 to 30; those already planned are not added
      // again.
      for (int px = std::max(1, lo - 4); px <= hi; ++px) {
        for (int style : {0, 1}) {
          if (!uses.count({style, px})) warm_.sizes.push_back({style, px});
        }
      }
    }
  }
  if (warm_.done) return 0;
  const std::u32string& letters = WarmLetters();
  const auto start = std::chrono::steady_clock::now();
  int made = 0;
  while (warm_.size < warm_.sizes.size()) {
    // Leaves at least about half of the atlas for glyphs that labels really ask for. Leaving the
    // loop here marks the plan done, so warming ends for this scale.
    if (atlas_.fill() > 0.5) break;
    const auto [style, pixels] = warm_.sizes[warm_.size];
    while (warm_.letter < letters.size()) {
      const char32_t cp = letters[warm_.letter];
      // Glyphs already present cost no budget check. The clock is read before each new glyph, so a
      // call can overrun by the time of one glyph, and the letter index stays put for the next
      // call.
      if (!atlas_.Has(style, pixels, cp)) {
        if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() >=
            budgetSeconds) {
          return made;
        }
        atlas_.Get(style, pixels, cp);
        ++made;
      }
      ++warm_.letter;
    }
    warm_.letter = 0;
    ++warm_.size;
  }
  warm_.done = true;
  return made;
}

// Places the cached quads on the surface. Pixel-aligned labels use them directly; rotated or
// scaled ones go back to local units and through the full transform.
void CanvasRenderer::DrawText(const Text& text, const UIDrawItem& item, const Affine& xf,
                              const ClipRect& clip) {
  if (text.text.empty()) return;
  const Rect& r = item.local;
  const LabelCache& label = LabelFor(text, {r.width, r.height});
  if (label.quads.empty()) return;
  const Color tint = text.stateTint;
  const bool tinted = !SameColor(tint, Color::White());
  const float s = mapping_.scale();
  // An unrotated, unscaled label lands on whole pixels, as its glyphs were rasterised.
  const bool pixelAligned =
      xf.axisAligned() && std::abs(xf.a - s) < 1e-4f * s && std::abs(xf.d - s) < 1e-4f * s;
  // Rounding the origin once for the whole label keeps the spacing between its glyphs unchanged.
  const float ox = std::round(xf.tx + xf.a * r.x);
  const float oy = std::round(xf.ty + xf.d * r.y);
  if (pixelAligned) {
    const int x0 = static_cast<int>(ox + label.ink.x), y0 = static_cast<int>(oy + label.ink.y);
    // The extra unit makes up for the fraction lost when the ink box is cut to integers, so a
    // label touching the clip is not culled too early.
    const ClipRect ink{true, x0, y0, static_cast<int>(label.ink.width) + 1,
                       static_cast<int>(label.ink.height) + 1};
    const ClipRect visible = Intersect(ink, clip);
    if (visible.width <= 0 || visible.height <= 0) return;
  }
  for (const GlyphQuad& q : label.quads) {
    Vec4 colour = q.colour;
    // Tinting works on a copy; the cached quad keeps its untinted colour for later frames.
    if (tinted) colour *= ToVec(tint);
    if (colour.a <= 0.0f) continue;
    const GLuint page = atlas_.pageTexture(q.page);
    if (pixelAligned) {
      batch_.Quad(page, ox + q.x0, oy + q.y0, ox + q.x1, oy + q.y1, q.u0, q.v0, q.u1, q.v1, colour);
    } else {
      // Cached quads are in pixels while `xf` already includes the canvas scale; dividing by it
      // first avoids applying the scale twice.
      const Rect local{r.x + q.x0 / s, r.y + q.y0 / s, (q.x1 - q.x0) / s, (q.y1 - q.y0) / s};
      FillRect(page, local, q.u0, q.v0, q.u1, q.v1, xf, colour);
    }
  }
}

// [SECTION] Viewports -----------------------------------------------------------------------------

void CanvasRenderer::DrawViewport(const ModelViewport& viewport, const UIDrawItem& item,
                                  const Affine& xf) {
  const Vec4 background = ToVec(Multiply(viewport.clearColor, viewport.drawColor()));
  if (background.a > 0.0f) FillRect(0, item.local, 0, 0, 1, 1, xf, background);
  const Camera* camera = viewport.camera.get();
  const Object* root = viewport.root.get();
  // The widget binds its camera when shown; an unbound camera would project onto the whole screen.
  if (!camera || !root || camera->targetViewport.get() != &viewport) return;
  if (!camera->isActiveAndEnabled() || !root->activeInHierarchy()) return;
  // Queued quads, including the background just added, must reach the screen before the models, or
  // they would later be painted over them.
  batch_.Flush();
  const ClipRect target = ToSurfaceClip(camera->pixelRect());
  models_.Draw(*camera, *root, target, currentClip_);
  // The model pass sets GL state of its own, so the batch must not rely on what it remembers
  // having set.
  batch_.InvalidateState();
}

}  // namespace engine::sdl
