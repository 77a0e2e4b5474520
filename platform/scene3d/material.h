// Materials: a shader name and the properties it reads, by property name — textures (asset
// references resolved when drawn), colours, numbers — plus the shader keywords that switch its
// features. A material is shared by every renderer that points at it; copying one gives an
// independent material.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/asset_ref.h"
#include "platform/core/color.h"

namespace engine {

// The shader of lit opaque surfaces; its property names are the conventional ones ("_MainTex",
// "_Color", "_MetallicGlossMap", "_Metallic", "_Glossiness", "_BumpMap" with the keyword
// "_NORMALMAP", "_ParallaxMap", "_OcclusionMap", "_DetailMask", "_DetailAlbedoMap",
// "_DetailNormalMap").
inline constexpr const char* kLitShader = "Lit";
// The shader of projected decals ("_MainTex", "_Color").
inline constexpr const char* kDecalShader = "Decal";

class Material {
 public:
  explicit Material(std::string shaderName = kLitShader) : shader(std::move(shaderName)) {}
  Material(const Material&) = default;
  Material& operator=(const Material&) = default;

  std::string name;
  std::string shader;

  // ---- textures; an empty reference clears the slot
  void SetTexture(std::string_view property, const TextureRef& texture);
  TextureRef GetTexture(std::string_view property) const;
  bool HasTexture(std::string_view property) const;
  TextureRef mainTexture() const { return GetTexture("_MainTex"); }
  void SetMainTexture(const TextureRef& t) { SetTexture("_MainTex", t); }

  // ---- colours; a colour never set reads as white
  void SetColor(std::string_view property, const Color& c);
  Color GetColor(std::string_view property) const;
  Color color() const { return GetColor("_Color"); }
  void SetColor(const Color& c) { SetColor("_Color", c); }

  // ---- numbers; integers and floats share one store, as shaders read both as numbers, so
  // SetInt("_Metallic", 0) and GetFloat("_Metallic") agree. A number never set reads as 0.
  void SetFloat(std::string_view property, float value);
  float GetFloat(std::string_view property) const;
  void SetInt(std::string_view property, int value) {
    SetFloat(property, static_cast<float>(value));
  }
  int GetInt(std::string_view property) const;

  // True when a texture, colour or number of that name has been set.
  bool HasProperty(std::string_view property) const;

  // ---- shader keywords
  void EnableKeyword(std::string_view keyword);
  void DisableKeyword(std::string_view keyword);
  bool IsKeywordEnabled(std::string_view keyword) const;
  std::vector<std::string> shaderKeywords() const;

  // For the renderer and for dumps.
  const std::map<std::string, TextureRef, std::less<>>& textures() const { return textures_; }
  const std::map<std::string, Color, std::less<>>& colors() const { return colors_; }
  const std::map<std::string, float, std::less<>>& numbers() const { return numbers_; }

 private:
  std::map<std::string, TextureRef, std::less<>> textures_;
  std::map<std::string, Color, std::less<>> colors_;
  std::map<std::string, float, std::less<>> numbers_;
  std::set<std::string, std::less<>> keywords_;
};

}  // namespace engine
