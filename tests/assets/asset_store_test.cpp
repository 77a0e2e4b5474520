// The asset store's cache of decoded assets: one decode per path shared by every caller, a failure
// logged once with its path, and model templates instantiated as objects that show and collide.
#include "platform/assets/asset_store.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "asset_fixture.h"
#include "platform/assets/audio_clip.h"
#include "platform/assets/model_template.h"
#include "platform/assets/picture.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/engine.h"
#include "platform/scene3d/collider.h"
#include "platform/scene3d/mesh_filter.h"
#include "platform/scene3d/mesh_renderer.h"
#include "platform/scene3d/physics.h"
#include "test_engine.h"

namespace engine {
namespace {

using testing_support::MakeWav;
using testing_support::TempAssetDir;
using testing_support::TestOptions;

// A cube in OBJ text with corners at -1 and 1 on each axis. Faces number the vertices from 1, and
// two triangles for each of the six sides give the 12 that the tests count. Each triangle is wound
// so that its normal points outwards; keep that order when editing.
constexpr const char* kCube =
    "v -1 -1 -1\nv 1 -1 -1\nv 1 1 -1\nv -1 1 -1\nv -1 -1 1\nv 1 -1 1\nv 1 1 1\nv -1 1 1\n"
    "f 1 3 2\nf 1 4 3\nf 5 6 7\nf 5 7 8\nf 1 2 6\nf 1 6 5\nf 4 7 3\nf 4 8 7\nf 1 5 8\nf 1 8 4\n"
    "f 2 3 7\nf 2 7 6\n";

// Writes a picture of one opaque pixel. The path here carries the .png extension, while the store
// is asked for the same path without it.
void WritePng(const TempAssetDir& dir, const char* relative) {
  const std::uint8_t pixels[4] = {10, 20, 30, 255};
  dir.Write(relative, testing_support::EncodePng(1, 1, pixels));
}

TEST(AssetStore, DecodesOncePerPathAndSharesIt) {
  TempAssetDir dir;
  WritePng(dir, "Textures/Skin.png");
  dir.Write("Models/Cube.obj", kCube);
  dir.Write("Sounds/Click.wav", MakeWav(44100, 1, {0, 1000, 2000}));
  Engine eng{TestOptions(dir.path())};
  AssetStore& assets = eng.assets();

  std::shared_ptr<const Texture> tex = assets.GetTexture(TextureRef{"Textures/Skin"});
  ASSERT_TRUE(tex);
  // The pixel reads back with red in the highest byte: 10, 20, 30, 255 are 0A, 14, 1E, FF.
  EXPECT_EQ(tex->GetPixelRGBA(0, 0), 0x0A141EFFu);
  EXPECT_EQ(tex->name, "Textures/Skin");
  // Comparing the pointers, not the contents, is what shows that the second call decoded nothing
  // new. The model's mesh and the clip are checked the same way.
  EXPECT_EQ(assets.GetTexture("Textures/Skin"), tex);
  // A picture of the same path is the same decoded pixels.
  EXPECT_EQ(assets.GetPicture(PictureRef{"Textures/Skin"}).get(), tex.get());

  std::shared_ptr<const ModelTemplate> model = assets.GetModel(ModelRef{"Models/Cube"});
  ASSERT_TRUE(model);
  // Models and clips are named by the last part of their path, whereas a texture keeps the whole
  // path.
  EXPECT_EQ(model->name, "Cube");
  EXPECT_EQ(model->mesh->triangleCount(), 12);
  EXPECT_EQ(assets.GetMesh(ModelRef{"Models/Cube"}), model->mesh);

  std::shared_ptr<const AudioClip> clip = assets.GetClip(AudioRef{"Sounds/Click"});
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->name, "Click");
  EXPECT_EQ(clip->samples(), 3);
  EXPECT_EQ(assets.GetClip("Sounds/Click"), clip);

  // Absent references are normal (an optional texture) and quiet.
  LogCapture log;
  EXPECT_EQ(assets.GetTexture(TextureRef{}), nullptr);
  EXPECT_EQ(assets.GetClip(AudioRef{}), nullptr);
  EXPECT_TRUE(log.lines().empty());
}

TEST(AssetStore, AFailedPathIsLoggedOnceWithItsPath) {
  TempAssetDir dir;
  dir.Write("Textures/Broken.png", "not a png");
  dir.Write("Models/Flat.obj", "v 0 0 0\n");
  // Format tag 3 means floating-point samples in a WAV header, in place of the PCM tag 1 that
  // MakeWav writes by default.
  dir.Write("Sounds/Float.wav", MakeWav(8000, 1, {1}, 3));
  Engine eng{TestOptions(dir.path())};
  AssetStore& assets = eng.assets();

  // Wrapping each load in a function that returns bool lets pictures, models, meshes and clips
  // share one table.
  struct Case {
    std::function<bool()> load;
    std::string path;
  };
  const std::vector<Case> cases = {
      {[&] { return assets.GetPicture("Pictures/Missing") != nullptr; }, "Pictures/Missing"},
      {[&] { return assets.GetTexture("Textures/Broken") != nullptr; }, "Textures/Broken"},
      {[&] { return assets.GetModel("Models/Missing") != nullptr; }, "Models/Missing"},
      {[&] { return assets.GetMesh("Models/Flat") != nullptr; }, "Models/Flat"},
      {[&] { return assets.GetClip("Sounds/Float") != nullptr; }, "Sounds/Float"},
      {[&] { return assets.GetClip("../outside") != nullptr; }, "../outside"},
  };
  for (const Case& c : cases) {
    // A new capture for each case counts that path's lines alone. Five loads must leave a single
    // line, so the store has to remember failures as well as successes.
    LogCapture log;
    for (int frame = 0; frame < 5; ++frame) EXPECT_FALSE(c.load()) << c.path;
    ASSERT_EQ(log.lines().size(), 1u) << c.path;
    EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
    EXPECT_TRUE(log.Contains(c.path)) << log.lines()[0].text;
  }

  // Once the file is mended, clearing the cache lets it load.
  WritePng(dir, "Textures/Broken.png");
  // The file is good by now, but the remembered failure still answers until the cache is cleared.
  EXPECT_EQ(assets.GetTexture("Textures/Broken"), nullptr);
  assets.ClearCache();
  EXPECT_NE(assets.GetTexture("Textures/Broken"), nullptr);
}

TEST(InstantiateModel, BuildsAnObjectThatShowsAndCollides) {
  TempAssetDir dir;
  dir.Write("Models/Cube.obj", kCube);
  Engine eng{TestOptions(dir.path())};
  Object* container = Object::Create("Container");
  // The container's place decides the hit expected below: a cube reaching 1 to each side of z = 10
  // has its near face at z = 9.
  container->transform().SetPosition({0, 0, 10});

  Object* a = InstantiateModel(ModelRef{"Models/Cube"}, container);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->name, "Cube");
  EXPECT_EQ(a->parent(), container);
  ASSERT_TRUE(a->GetComponent<MeshFilter>());
  EXPECT_EQ(a->GetComponent<MeshFilter>()->mesh->triangleCount(), 12);
  MeshRenderer* ra = a->GetComponent<MeshRenderer>();
  ASSERT_TRUE(ra && ra->sharedMaterial());
  EXPECT_EQ(ra->sharedMaterial()->shader, kLitShader);
  ASSERT_TRUE(a->GetComponent<MeshCollider>());

  // Each copy gets a material of its own unless one is given to share.
  Object* b = InstantiateModel(ModelRef{"Models/Cube"}, container);
  EXPECT_NE(b->GetComponent<MeshRenderer>()->sharedMaterial(), ra->sharedMaterial());
  auto shared = std::make_shared<Material>();
  Object* c = InstantiateModel(ModelRef{"Models/Cube"}, container, shared);
  EXPECT_EQ(c->GetComponent<MeshRenderer>()->sharedMaterial(), shared);
  // All three copies stand in the same place, so b and c must go before the raycast or the ray
  // could hit one of them instead of a. The frame is run to let the destruction take effect.
  Object::Destroy(b);
  Object::Destroy(c);
  eng.Frame(1.0f / 60);

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
  // The addresses are compared to make sure that the hit belongs to this very object.
  EXPECT_EQ(&hit.collider->gameObject(), a);
  EXPECT_NEAR(hit.point.z, 9.0f, 1e-4f);

  LogCapture log;
  // A model that can't be loaded gives null, not an empty object, so callers must check the result
  // before using it.
  EXPECT_EQ(InstantiateModel(ModelRef{"Models/None"}, container), nullptr);
  EXPECT_TRUE(log.Contains("Models/None"));
}

}  // namespace
}  // namespace engine
