// Fixtures of the window backend tests: a temporary asset folder with plain-colour pictures, a
// small layout (pictures with tint and override, a filled bar, Cyrillic rich text, a clipped
// scroll view, a model viewport with a decal, a button), and pixel reading from screenshots.
#pragma once

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/assets/picture.h"
#include "platform/core/color.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/engine.h"
#include "platform/scene3d/camera.h"
#include "platform/scene3d/decal_projector.h"
#include "platform/scene3d/material.h"
#include "platform/scene3d/mesh.h"
#include "platform/scene3d/mesh_filter.h"
#include "platform/scene3d/mesh_renderer.h"
#include "platform/scene3d/model_viewport.h"
#include "platform/sdl/canvas_mapping.h"
#include "platform/sdl/window_backend.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_mask_2d.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"

namespace sdl_test {

using engine::Color;
using engine::Object;
using engine::Rect;
using engine::Vec2;
using engine::Vec3;

// Sets an environment variable for the lifetime of the scope (unsets it when `value` is null).
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_.c_str(), old_->c_str(), 1);
    } else {
      unsetenv(name_.c_str());
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

inline std::filesystem::path FreshDir(const std::string& name) {
  const auto* info = testing::UnitTest::GetInstance()->current_test_info();
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("tc_sdl_" + std::to_string(getpid()) + "_" + info->name() + name);
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// A plain picture written as <dir>/Pictures/<name>.png.
inline void WritePicture(const std::filesystem::path& dir, const std::string& name, Color c,
                         int width = 8, int height = 8) {
  std::filesystem::create_directories(dir / "Pictures");
  const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  std::vector<std::uint8_t> px(pixels * 4);
  for (std::size_t i = 0; i < px.size(); i += 4) {
    px[i] = static_cast<std::uint8_t>(c.r * 255);
    px[i + 1] = static_cast<std::uint8_t>(c.g * 255);
    px[i + 2] = static_cast<std::uint8_t>(c.b * 255);
    px[i + 3] = static_cast<std::uint8_t>(c.a * 255);
  }
  const std::string file = (dir / "Pictures" / (name + ".png")).string();
  ASSERT_TRUE(stbi_write_png(file.c_str(), width, height, 4, px.data(), width * 4)) << file;
}

// Places a UI object by its bottom-left corner and size in the parent's rect.
inline Object* Place(Object* o, float x, float y, float w, float h) {
  auto* r = o->rectTransform();
  r->anchorMin = {0, 0};
  r->anchorMax = {0, 0};
  r->pivot = {0, 0};
  r->anchoredPosition = {x, y};
  r->sizeDelta = {w, h};
  return o;
}

inline std::shared_ptr<engine::Mesh> Cube(float half) {
  auto m = std::make_shared<engine::Mesh>();
  const Vec3 normals[6] = {{0, 0, -1}, {0, 0, 1}, {-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}};
  for (const Vec3& n : normals) {
    // Two axes across the face.
    const Vec3 u =
        std::abs(n.y) > 0.5f ? Vec3{1, 0, 0} : glm::normalize(glm::cross(Vec3{0, 1, 0}, n));
    const Vec3 v = glm::cross(n, u);
    const auto base = static_cast<std::uint32_t>(m->vertices.size());
    const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const float su[4] = {-1, 1, 1, -1};
    const float sv[4] = {-1, -1, 1, 1};
    for (int k = 0; k < 4; ++k) {
      m->vertices.push_back((n + u * su[k] + v * sv[k]) * half);
      m->normals.push_back(n);
      m->uv.push_back(uv[k]);
    }
    m->triangles.insert(m->triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  m->RecalculateBounds();
  return m;
}

// Where the fixture layout puts things, in canvas units.
inline constexpr Rect kTinted{100, 1700, 180, 180};    // white picture tinted red
inline constexpr Rect kUntinted{340, 1700, 180, 180};  // the same picture, untinted
inline constexpr Rect kOverride{580, 1700, 180, 180};  // white picture overridden by blue
inline constexpr Rect kAspect{820, 1700, 180, 180};    // a 2:1 picture keeping its aspect
inline constexpr Rect kFilled{100, 1480, 400, 160};    // green bar filled to one half
inline constexpr Rect kSizes{540, 1480, 520, 160};     // "Ж <size=34>Ж</size> <alpha=#80>Ж"
inline constexpr Rect kLabel{80, 1150, 920, 250};    // "<color=#FF3030>Привет</color> мир"
inline constexpr Rect kMask{100, 550, 400, 400};     // scroll view viewport (clips)
inline constexpr Rect kContent{100, 250, 800, 700};  // its yellow content, larger than the mask
inline constexpr Rect kViewport{600, 550, 400, 400};  // model viewport
inline constexpr Rect kButton{100, 80, 300, 150};     // a button
inline constexpr Color kBackground = Color::Hex(0x203040);
inline constexpr Color kViewportClear = Color::Hex(0x000050);

struct Layout {
  Object* canvas = nullptr;
  engine::Image* tinted = nullptr;
  engine::Text* label = nullptr;
  engine::ScrollRect* scroll = nullptr;
  engine::ModelViewport* viewport = nullptr;
  engine::Button* button = nullptr;
  int clicks = 0;
};

// Builds the fixture layout in the engine's scene. Pictures come from the asset folder the engine
// was given (WritePictures).
inline void WritePictures(const std::filesystem::path& dir) {
  WritePicture(dir, "White", Color::White());
  WritePicture(dir, "Blue", Color::Hex(0x0000FF));
  WritePicture(dir, "Green", Color::Hex(0x00FF00));
  WritePicture(dir, "Yellow", Color::Hex(0xFFFF00));
  WritePicture(dir, "Wide", Color::Hex(0xFF00FF), 16, 8);
}

inline void BuildLayout(engine::Engine& eng, Layout* out) {
  using namespace engine;
  BuildScope scope(eng.scene());
  Object* canvas = Object::CreateUI("Canvas");
  canvas->rectTransform()->Stretch();
  out->canvas = canvas;
  Object* bg = Object::CreateUI("Background", canvas);
  bg->rectTransform()->Stretch();
  auto* bgImage = bg->AddComponent<Image>();
  bgImage->color = kBackground;
  bgImage->raycastTarget = false;

  auto picture = [&](const char* name, const Rect& r, const char* sprite) {
    Object* o = Place(Object::CreateUI(name, canvas), r.x, r.y, r.width, r.height);
    auto* img = o->AddComponent<Image>();
    img->sprite.path = sprite;
    return img;
  };
  out->tinted = picture("Tinted", kTinted, "Pictures/White");
  out->tinted->color = Color::Hex(0xFF0000);
  picture("Untinted", kUntinted, "Pictures/White");
  picture("Override", kOverride, "Pictures/White")->overrideSprite.path = "Pictures/Blue";
  picture("Aspect", kAspect, "Pictures/Wide")->preserveAspect = true;
  Image* bar = picture("Bar", kFilled, "Pictures/Green");
  bar->type = ImageType::Filled;
  bar->fillMethod = FillMethod::Horizontal;
  bar->fillAmount = 0.5f;

  Object* label =
      Place(Object::CreateUI("Label", canvas), kLabel.x, kLabel.y, kLabel.width, kLabel.height);
  out->label = label->AddComponent<Text>();
  out->label->fontSize = 110;
  out->label->alignment = TextAnchor::MiddleLeft;
  out->label->text = "<color=#FF3030>Привет</color> мир";

  Object* sizes =
      Place(Object::CreateUI("Sizes", canvas), kSizes.x, kSizes.y, kSizes.width, kSizes.height);
  auto* sizesText = sizes->AddComponent<Text>();
  sizesText->fontSize = 100;
  sizesText->alignment = TextAnchor::MiddleLeft;
  sizesText->text = "Ж <size=34>Ж</size> <alpha=#80>Ж";

  Object* view =
      Place(Object::CreateUI("Scroll", canvas), kMask.x, kMask.y, kMask.width, kMask.height);
  view->AddComponent<RectMask2D>();
  Object* content = Place(Object::CreateUI("Content", view), kContent.x - kMask.x,
                          kContent.y - kMask.y, kContent.width, kContent.height);
  content->AddComponent<Image>()->sprite.path = "Pictures/Yellow";
  out->scroll = view->AddComponent<ScrollRect>();
  out->scroll->content = content;
  out->scroll->movementType = MovementType::Unrestricted;

  // The 3D sub-scene: an orange cube seen from the front, a blue decal on the middle of its face.
  Object* world = Object::Create("ModelScene");
  Object* camObj = Object::Create("Camera", world);
  camObj->transform().SetLocalPosition({0, 0, -5});
  auto* cam = camObj->AddComponent<Camera>();
  cam->fieldOfView = 40;
  // The viewport's own clear colour shows behind the cube (a solid-colour camera would paint its
  // background over it).
  cam->clearFlags = CameraClearFlags::Depth;
  Object* cube = Object::Create("Cube", world);
  cube->AddComponent<MeshFilter>()->mesh = Cube(1.0f);
  auto material = std::make_shared<Material>();
  material->SetColor(Color::Hex(0xFF8000));
  cube->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
  Object* decalObj = Object::Create("Decal", cube);
  decalObj->transform().SetLocalPosition({0, 0, -1.5f});
  auto* decal = decalObj->AddComponent<DecalProjector>();
  decal->size = {0.8f, 0.8f, 2.0f};
  decal->material = std::make_shared<Material>(kDecalShader);
  decal->material->SetMainTexture(TextureRef{"Pictures/Blue"});

  Object* vpObj = Place(Object::CreateUI("Viewport", canvas), kViewport.x, kViewport.y,
                        kViewport.width, kViewport.height);
  out->viewport = vpObj->AddComponent<ModelViewport>();
  out->viewport->camera = cam;
  out->viewport->root = world;
  out->viewport->clearColor = kViewportClear;

  Object* buttonObj = Place(Object::CreateUI("Button", canvas), kButton.x, kButton.y, kButton.width,
                            kButton.height);
  buttonObj->AddComponent<Image>()->color = Color::Hex(0x3070FF);
  out->button = buttonObj->AddComponent<Button>();
  out->button->onClick.AddListener([out] { ++out->clicks; });
}

// A decoded screenshot with lookups by canvas point.
struct Shot {
  // Runs of pixel columns within canvas rect `r` that hold a pixel for which `pred` holds, in
  // surface pixels: {first column, last column, lowest row, highest row, brightest red}.
  struct Ink {
    int x0, x1, y0, y1, peak;
  };
  template <class Pred>
  std::vector<Ink> InkRuns(const Rect& r, Pred pred) const {
    const Rect s = mapping.CanvasToSurface(r);
    std::vector<Ink> runs;
    bool open = false;
    for (int x = static_cast<int>(s.x); x < static_cast<int>(s.x + s.width); ++x) {
      bool any = false;
      for (int y = static_cast<int>(s.y); y < static_cast<int>(s.y + s.height); ++y) {
        const std::uint32_t p = picture.GetPixelRGBA(x, y);
        const int red = static_cast<int>(p >> 24);
        if (!pred(red, static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255))) {
          continue;
        }
        if (!any && !open) runs.push_back({x, x, y, y, red});
        any = true;
        Ink& k = runs.back();
        k.x1 = x;
        k.y0 = std::min(k.y0, y);
        k.y1 = std::max(k.y1, y);
        k.peak = std::max(k.peak, red);
      }
      open = any;
    }
    return runs;
  }

  engine::Picture picture;
  engine::sdl::CanvasMapping mapping;

  // The pixel under a canvas point.
  std::uint32_t At(Vec2 canvas) const {
    const Vec2 s = mapping.CanvasToSurface(canvas);
    return picture.GetPixelRGBA(static_cast<int>(s.x), static_cast<int>(s.y));
  }
  std::uint32_t At(float x, float y) const { return At(Vec2{x, y}); }
  // Pixels within canvas rect `r` for which `pred(r, g, b)` holds.
  template <class Pred>
  int Count(const Rect& r, Pred pred) const {
    const Rect s = mapping.CanvasToSurface(r);
    int n = 0;
    for (int y = static_cast<int>(s.y); y < static_cast<int>(s.y + s.height); ++y) {
      for (int x = static_cast<int>(s.x); x < static_cast<int>(s.x + s.width); ++x) {
        const std::uint32_t p = picture.GetPixelRGBA(x, y);
        if (pred(static_cast<int>(p >> 24), static_cast<int>((p >> 16) & 255),
                 static_cast<int>((p >> 8) & 255))) {
          ++n;
        }
      }
    }
    return n;
  }
};

inline std::uint32_t Rgba(Color c) {
  auto b = [](float v) { return static_cast<std::uint32_t>(v * 255.0f + 0.5f); };
  return b(c.r) << 24 | b(c.g) << 16 | b(c.b) << 8 | 255u;
}

inline std::optional<Shot> TakeShot(engine::Backend& backend, const std::filesystem::path& file) {
  std::string error;
  if (!backend.Screenshot(file, &error)) {
    ADD_FAILURE() << error;
    return std::nullopt;
  }
  std::FILE* f = std::fopen(file.c_str(), "rb");
  if (!f) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  std::uint8_t buf[65536];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;)
    bytes.insert(bytes.end(), buf, buf + n);
  std::fclose(f);
  std::optional<engine::Picture> p = engine::Picture::DecodePng(bytes, &error);
  if (!p) {
    ADD_FAILURE() << error;
    return std::nullopt;
  }
  Shot s;
  s.mapping = engine::sdl::CanvasMapping(p->width, p->height);
  s.picture = std::move(*p);
  return s;
}

}  // namespace sdl_test
