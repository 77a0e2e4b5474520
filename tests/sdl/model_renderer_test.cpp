// The 3D pass of a model viewport: each texture role of the lit material changes what the face
// shows the way its name says (and the normal map only with its keyword), nearer surfaces hide
// farther ones whatever their order, and several decals on one model keep their own materials.
#include "platform/sdl/model_renderer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/scene3d/light.h"
#include "render_fixture.h"

namespace sdl_test {
namespace {

using engine::Material;
using engine::TextureRef;

int R(std::uint32_t p) {
  return static_cast<int>(p >> 24);
}
int G(std::uint32_t p) {
  return static_cast<int>((p >> 16) & 255);
}
int B(std::uint32_t p) {
  return static_cast<int>((p >> 8) & 255);
}
int Brightness(std::uint32_t p) {
  return R(p) + G(p) + B(p);
}

// A viewport over the whole canvas looking at the front face of a cube, lit head-on by one
// directional light plus a dim ambient.
class ModelViewportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = FreshDir("");
    WritePictures(dir_);
    WritePicture(dir_, "Black", Color::Hex(0x000000));
    WritePicture(dir_, "Clear", Color::Clear());
    WritePicture(dir_, "Sideways", Color::Hex(0xFF8080));  // tangent-space normal (1, 0, 0)
    WritePicture(dir_, "Metal", Color{1, 0, 0, 0});        // metallic 1, smoothness 0
    engine::EngineOptions o;
    o.assetDir = dir_;
    eng_ = std::make_unique<engine::Engine>(o);
    engine::WindowOptions w;
    w.offscreen = true;
    w.width = 270;
    w.height = 480;
    backend_ = std::make_unique<engine::sdl::WindowBackend>(w);
    std::string error;
    ASSERT_TRUE(backend_->Start(*eng_, &error)) << error;

    using namespace engine;
    BuildScope scope(eng_->scene());
    Object* canvas = Object::CreateUI("Canvas");
    canvas->rectTransform()->Stretch();
    world_ = Object::Create("World");
    Object* camObj = Object::Create("Camera", world_);
    camObj->transform().SetLocalPosition({0, 0, -5});
    auto* cam = camObj->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::Depth;
    camera_ = cam;
    canvas_ = canvas;
    Object* key = Object::Create("Key", world_);
    key->AddComponent<Light>();  // shines along +z, onto the front faces
    auto* ambient = Object::Create("Ambient", world_)->AddComponent<Light>();
    ambient->type = LightType::Ambient;
    ambient->intensity = 0.3f;
    cube_ = Object::Create("Cube", world_);
    cube_->AddComponent<MeshFilter>()->mesh = Cube(1.2f);
    material_ = std::make_shared<Material>();
    material_->SetColor(Color::Hex(0xC08040));
    cube_->AddComponent<MeshRenderer>()->SetSharedMaterial(material_);
    Object* vp = Object::CreateUI("Viewport", canvas);
    vp->rectTransform()->Stretch();
    auto* viewport = vp->AddComponent<ModelViewport>();
    viewport->camera = cam;
    viewport->root = world_;
  }
  void TearDown() override {
    backend_->Stop();
    backend_.reset();
    eng_.reset();
    std::filesystem::remove_all(dir_);
  }
  std::uint32_t Pixel(Vec2 canvas) {
    for (int i = 0; i < 2; ++i) {
      eng_->Frame(1.0f / 60.0f);
      backend_->Present(eng_->scene());
    }
    auto shot = TakeShot(*backend_, dir_ / "shot.png");
    return shot ? shot->At(canvas) : 0;
  }
  std::uint32_t Face() { return Pixel({540, 960}); }

  std::filesystem::path dir_;
  std::unique_ptr<engine::Engine> eng_;
  std::unique_ptr<engine::sdl::WindowBackend> backend_;
  engine::Object* canvas_ = nullptr;
  engine::Camera* camera_ = nullptr;
  engine::Object* world_ = nullptr;
  engine::Object* cube_ = nullptr;
  std::shared_ptr<Material> material_;
};

TEST_F(ModelViewportTest, EachTextureRoleChangesTheFaceAsNamed) {
  const std::uint32_t base = Face();
  ASSERT_GT(R(base), G(base));
  ASSERT_GT(G(base), B(base));

  struct Case {
    const char* name;
    std::function<void(Material&)> set;
    std::function<void(std::uint32_t face)> expect;
  };
  const std::vector<Case> cases = {
      {"colour map replaces the plain colour",
       [](Material& m) {
         m.SetColor(Color::White());
         m.SetMainTexture(TextureRef{"Pictures/Green"});
       },
       [](std::uint32_t f) {
         EXPECT_GT(G(f), 200);
         EXPECT_LT(R(f), 40);
       }},
      {"normal map without its keyword is not read",
       [](Material& m) { m.SetTexture("_BumpMap", TextureRef{"Pictures/Sideways"}); },
       [&](std::uint32_t f) { EXPECT_EQ(f, base); }},
      {"normal map with _NORMALMAP turns the face away from the light",
       [](Material& m) {
         m.SetTexture("_BumpMap", TextureRef{"Pictures/Sideways"});
         m.EnableKeyword("_NORMALMAP");
       },
       [&](std::uint32_t f) { EXPECT_LT(Brightness(f), Brightness(base) / 2); }},
      {"occlusion removes the ambient part",
       [](Material& m) { m.SetTexture("_OcclusionMap", TextureRef{"Pictures/Black"}); },
       [&](std::uint32_t f) {
         EXPECT_LT(Brightness(f), Brightness(base) - 30);
         EXPECT_GT(Brightness(f), Brightness(base) / 2);
       }},
      {"detail colour darkens where the mask lets it",
       [](Material& m) { m.SetTexture("_DetailAlbedoMap", TextureRef{"Pictures/Black"}); },
       [&](std::uint32_t f) { EXPECT_LT(Brightness(f), Brightness(base) / 4); }},
      {"detail mask keeps the detail colour off",
       [](Material& m) {
         m.SetTexture("_DetailAlbedoMap", TextureRef{"Pictures/Black"});
         m.SetTexture("_DetailMask", TextureRef{"Pictures/Clear"});
       },
       [&](std::uint32_t f) { EXPECT_EQ(f, base); }},
      {"metallic map takes the diffuse light away",
       [](Material& m) { m.SetTexture("_MetallicGlossMap", TextureRef{"Pictures/Metal"}); },
       [&](std::uint32_t f) { EXPECT_LT(Brightness(f), Brightness(base) * 3 / 4); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Material fresh;
    fresh.SetColor(Color::Hex(0xC08040));
    *material_ = fresh;
    c.set(*material_);
    c.expect(Face());
  }
}

TEST_F(ModelViewportTest, NearerSurfaceHidesFartherOneWhateverTheOrder) {
  using namespace engine;
  {
    BuildScope scope(eng_->scene());
    // Created after the big cube, so drawn after it, but farther away: hidden behind it.
    Object* behind = Object::Create("Behind", world_);
    behind->transform().SetLocalPosition({0, 0, 3});
    behind->AddComponent<MeshFilter>()->mesh = Cube(3.0f);
    auto blue = std::make_shared<Material>();
    blue->SetColor(Color::Hex(0x0000FF));
    behind->AddComponent<MeshRenderer>()->SetSharedMaterial(blue);
    // Put first in the tree but nearest the camera: in front of the big cube.
    Object* front = Object::Create("Front", world_);
    front->SetAsFirstSibling();
    front->transform().SetLocalPosition({0, 0, -2});
    front->AddComponent<MeshFilter>()->mesh = Cube(0.2f);
    auto green = std::make_shared<Material>();
    green->SetColor(Color::Hex(0x00FF00));
    front->AddComponent<MeshRenderer>()->SetSharedMaterial(green);
  }
  const std::uint32_t centre = Face();
  EXPECT_GT(G(centre), R(centre) + 100) << "the small near cube covers the middle";
  const std::uint32_t side = Pixel({540 + 250, 960});
  EXPECT_GT(R(side), B(side) + 60) << "the big cube hides the one behind it";
  const std::uint32_t edge = Pixel({540, 1850});
  EXPECT_GT(B(edge), R(edge) + 60) << "the far cube shows around the big one";
}

TEST_F(ModelViewportTest, DecalsOnOneModelKeepTheirOwnMaterials) {
  using namespace engine;
  const char* pictures[2] = {"Pictures/Blue", "Pictures/Green"};
  {
    BuildScope scope(eng_->scene());
    for (int i = 0; i < 2; ++i) {
      Object* o = Object::Create("Decal", cube_);
      o->transform().SetLocalPosition({i == 0 ? -0.6f : 0.6f, 0, -1.5f});
      auto* d = o->AddComponent<DecalProjector>();
      d->size = {0.5f, 0.5f, 1.0f};
      d->surfaceDistance = 0.0001f * static_cast<float>(i + 1);
      d->material = std::make_shared<Material>(kDecalShader);
      d->material->SetMainTexture(TextureRef{pictures[i]});
    }
  }
  // 0.6 scene units from the middle of the face is about 263 canvas units at this distance.
  const std::uint32_t left = Pixel({540 - 263, 960});
  const std::uint32_t right = Pixel({540 + 263, 960});
  const std::uint32_t middle = Face();
  EXPECT_GT(B(left), R(left) + 60) << std::hex << left;
  EXPECT_GT(G(right), R(right) + 60) << std::hex << right;
  EXPECT_GT(R(middle), B(middle) + 60) << "between the decals the face shows";
}

// Beside the cube the viewport shows what lies below it while its camera clears depth only (the
// win panel's and the inspection view's cameras, over their cards), and the camera's own
// background colour once it clears to a solid colour; the cube is drawn over either.
TEST_F(ModelViewportTest, ASolidColourCameraPaintsItsBackgroundBesideTheModel) {
  using namespace engine;
  {
    BuildScope scope(eng_->scene());
    Object* backdrop = Object::CreateUI("Backdrop", canvas_);
    backdrop->rectTransform()->Stretch();
    backdrop->SetAsFirstSibling();
    backdrop->AddComponent<Image>()->color = Color::Hex(0x2040E0);
  }
  const Vec2 corner{80, 160};
  const std::uint32_t seeThrough = Pixel(corner);
  EXPECT_GT(B(seeThrough), 200) << std::hex << seeThrough;
  EXPECT_LT(R(seeThrough), 60) << std::hex << seeThrough;
  const std::uint32_t face = Face();

  camera_->clearFlags = CameraClearFlags::SolidColor;
  camera_->backgroundColor = Color::Hex(0xE0A020);
  const std::uint32_t painted = Pixel(corner);
  EXPECT_NEAR(R(painted), 0xE0, 3) << std::hex << painted;
  EXPECT_NEAR(G(painted), 0xA0, 3) << std::hex << painted;
  EXPECT_NEAR(B(painted), 0x20, 3) << std::hex << painted;
  EXPECT_EQ(Face(), face) << "the model is drawn over the background";

  camera_->backgroundColor = Color::Hex(0x10E030);
  const std::uint32_t repainted = Pixel(corner);
  EXPECT_GT(G(repainted), R(repainted) + 150) << "the colour follows the camera";
}

}  // namespace
}  // namespace sdl_test
