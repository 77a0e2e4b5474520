// Materials: properties and keywords, independent copies, and a renderer's shared material versus
// the copy it makes for itself.
#include "platform/scene3d/material.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/scene.h"
#include "platform/scene3d/mesh_renderer.h"
#include "test_engine.h"

namespace engine {
namespace {

TEST(Material, PropertiesKeywordsAndIndependentCopies) {
  Material m;
  EXPECT_EQ(m.shader, kLitShader);
  m.SetMainTexture({"Textures/Skin"});
  m.SetTexture("_BumpMap", {"Textures/SkinNormal"});
  m.SetInt("_Metallic", 1);
  m.SetColor({0.5f, 0.25f, 1, 1});
  m.EnableKeyword("_NORMALMAP");
  // Enabled a second time on purpose: the one-element list expected below holds only if a repeated
  // keyword is stored once.
  m.EnableKeyword("_NORMALMAP");

  EXPECT_EQ(m.GetTexture("_MainTex").path, "Textures/Skin");
  EXPECT_EQ(m.GetInt("_Metallic"), 1);
  EXPECT_FLOAT_EQ(m.GetFloat("_Metallic"), 1.0f);  // one number store
  EXPECT_TRUE(m.IsKeywordEnabled("_NORMALMAP"));
  EXPECT_EQ(m.shaderKeywords(), std::vector<std::string>{"_NORMALMAP"});
  EXPECT_EQ(m.GetColor("_EmissionColor"), Color::White());  // never set
  // A texture that was never set reads back as an empty reference.
  EXPECT_TRUE(m.GetTexture("_ParallaxMap").empty());

  // The edits to the copy touch textures, a number and keywords, so storage shared with the
  // original in any of these would show in the checks on `m` that follow.
  Material copy(m);
  copy.SetMainTexture({"Textures/Other"});
  copy.SetTexture("_BumpMap", {});  // clears
  copy.SetInt("_Metallic", 0);
  copy.DisableKeyword("_NORMALMAP");
  copy.EnableKeyword("_DETAIL");

  EXPECT_EQ(m.mainTexture().path, "Textures/Skin");
  EXPECT_TRUE(m.HasTexture("_BumpMap"));
  EXPECT_EQ(m.GetInt("_Metallic"), 1);
  EXPECT_TRUE(m.IsKeywordEnabled("_NORMALMAP"));
  EXPECT_FALSE(m.IsKeywordEnabled("_DETAIL"));
  EXPECT_FALSE(copy.HasTexture("_BumpMap"));
  // Setting an empty texture removes the property itself, not just its path.
  EXPECT_FALSE(copy.HasProperty("_BumpMap"));
  EXPECT_FALSE(copy.IsKeywordEnabled("_NORMALMAP"));
  // The colour was not touched after copying, so equality here shows that the copy took over the
  // original's values.
  EXPECT_EQ(copy.color(), m.color());
}

TEST(MeshRenderer, SharedMaterialShowsEverywhereAndMaterialMakesOneCopy) {
  testing_support::TestEngine t;
  auto shared = std::make_shared<Material>();
  auto* a = Object::Create("A")->AddComponent<MeshRenderer>();
  auto* b = Object::Create("B")->AddComponent<MeshRenderer>();
  a->SetSharedMaterial(shared);
  b->SetSharedMaterial(shared);

  // Changed only after both renderers were assigned, so a copy taken at assignment would miss it.
  shared->SetMainTexture({"Textures/One"});
  EXPECT_EQ(a->sharedMaterial()->mainTexture().path, "Textures/One");
  EXPECT_EQ(b->sharedMaterial()->mainTexture().path, "Textures/One");

  // Reading b's own material copies it once; changes through it stay on b.
  Material* own = b->material();
  EXPECT_NE(own, shared.get());
  // A repeated call must return the same copy; a fresh one would lose edits made through `own`.
  EXPECT_EQ(b->material(), own);
  EXPECT_EQ(own->mainTexture().path, "Textures/One");
  own->SetMainTexture({"Textures/Two"});
  // Both sides now differ from "One", so a leak in either direction would be seen.
  shared->SetMainTexture({"Textures/Three"});
  // Once the copy exists, sharedMaterial() on `b` returns that copy, not the material first
  // assigned.
  EXPECT_EQ(b->sharedMaterial()->mainTexture().path, "Textures/Two");
  EXPECT_EQ(a->sharedMaterial()->mainTexture().path, "Textures/Three");

  // Assigning a shared material again makes the next material() copy that one.
  b->SetSharedMaterial(shared);
  // Checked before the next material() call, since that call makes a copy again.
  EXPECT_FALSE(b->hasOwnMaterial());
  EXPECT_EQ(b->material()->mainTexture().path, "Textures/Three");
  EXPECT_NE(b->material(), shared.get());
}

}  // namespace
}  // namespace engine
