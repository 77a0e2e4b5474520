// Material properties and keywords.
#include "platform/scene3d/material.h"

#include <cmath>

namespace engine {

// Keeps textures, colours and numbers in separate maps keyed by property name, and enabled
// keywords in a set. Setters overwrite an existing entry or add one; getters return a default for
// a missing name and never insert it. Setting an empty texture erases its entry, so HasTexture is
// true only for a name that holds a non-empty one.
void Material::SetTexture(std::string_view property, const TextureRef& texture) {
  auto it = textures_.find(property);
  if (texture.empty()) {
    if (it != textures_.end()) textures_.erase(it);
    return;
  }
  if (it != textures_.end()) {
    it->second = texture;
  } else {
    textures_.emplace(std::string(property), texture);
  }
}

TextureRef Material::GetTexture(std::string_view property) const {
  auto it = textures_.find(property);
  return it == textures_.end() ? TextureRef{} : it->second;
}

bool Material::HasTexture(std::string_view property) const {
  return textures_.find(property) != textures_.end();
}

void Material::SetColor(std::string_view property, const Color& c) {
  auto it = colors_.find(property);
  if (it != colors_.end()) {
    it->second = c;
  } else {
    colors_.emplace(std::string(property), c);
  }
}

Color Material::GetColor(std::string_view property) const {
  auto it = colors_.find(property);
  return it == colors_.end() ? Color::White() : it->second;
}

void Material::SetFloat(std::string_view property, float value) {
  auto it = numbers_.find(property);
  if (it != numbers_.end()) {
    it->second = value;
  } else {
    numbers_.emplace(std::string(property), value);
  }
}

float Material::GetFloat(std::string_view property) const {
  auto it = numbers_.find(property);
  return it == numbers_.end() ? 0.0f : it->second;
}

int Material::GetInt(std::string_view property) const {
  // Rounds to nearest because numbers are stored as floats: 2.9999 reads as 3, where a plain cast
  // would give 2.
  return static_cast<int>(std::lround(GetFloat(property)));
}

bool Material::HasProperty(std::string_view property) const {
  return textures_.count(property) || colors_.count(property) || numbers_.count(property);
}

void Material::EnableKeyword(std::string_view keyword) {
  // The set would drop a duplicate anyway; looking first avoids building a string for it.
  if (!keywords_.count(keyword)) keywords_.emplace(keyword);
}

void Material::DisableKeyword(std::string_view keyword) {
  auto it = keywords_.find(keyword);
  if (it != keywords_.end()) keywords_.erase(it);
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
  return keywords_.count(keyword) > 0;
}

std::vector<std::string> Material::shaderKeywords() const {
  // Copied out in the set's sorted order, not the order of enabling.
  return {keywords_.begin(), keywords_.end()};
}

}  // namespace engine
