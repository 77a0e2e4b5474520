// A reference from a record to an authored resource (picture, texture, model template, sound),
// held as its asset path. It is written in record JSON as the path text, or null when absent, and
// resolved through the asset store when something draws or plays it.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace engine {

class Picture;
class Texture;
class ModelTemplate;
class AudioClip;

template <class T>
struct AssetRef {
  std::string path;  // asset path without extension, "" when absent

  bool empty() const { return path.empty(); }
  explicit operator bool() const { return !path.empty(); }
  bool operator==(const AssetRef&) const = default;
};

using PictureRef = AssetRef<Picture>;
using TextureRef = AssetRef<Texture>;
using ModelRef = AssetRef<ModelTemplate>;
using AudioRef = AssetRef<AudioClip>;

// A texture shown as a UI picture: the same file, referenced as a picture.
inline PictureRef PictureOf(const TextureRef& texture) {
  return PictureRef{texture.path};
}

template <typename BasicJsonType, class T>
void to_json(BasicJsonType& j, const AssetRef<T>& ref) {
  if (ref.path.empty()) {
    j = nullptr;
  } else {
    j = ref.path;
  }
}

template <typename BasicJsonType, class T>
void from_json(const BasicJsonType& j, AssetRef<T>& ref) {
  if (j.is_null()) {
    ref.path.clear();
  } else {
    ref.path = j.template get<std::string>();
  }
}

}  // namespace engine
