// Picture upload and the path-keyed cache.
#include "platform/sdl/texture_cache.h"

#include "platform/assets/picture.h"

namespace engine::sdl {

TextureCache::~TextureCache() {
  Release();
}

void TextureCache::Init(Loader loader, RenderStats* stats) {
  loader_ = std::move(loader);
  stats_ = stats;
}

void TextureCache::Release() {
  for (auto& [path, t] : textures_) {
    if (t.id) glDeleteTextures(1, &t.id);
  }
  textures_.clear();
}

GpuTexture TextureCache::Upload(const Picture& picture) {
  GpuTexture t;
  if (picture.empty() ||
      picture.pixels.size() < static_cast<std::size_t>(picture.width) * picture.height * 4) {
    return t;
  }
  t.width = picture.width;
  t.height = picture.height;
  glGenTextures(1, &t.id);
  glBindTexture(GL_TEXTURE_2D, t.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture.width, picture.height, 0, GL_RGBA,
               GL_UNSIGNED_BYTE, picture.pixels.data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // Pictures are drawn smaller than they are (thumbnails, models far away): mipmaps keep them calm.
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  if (stats_) ++stats_->textureUploads;
  ++version_;
  return t;
}

const GpuTexture* TextureCache::Get(std::string_view path) {
  if (path.empty()) return nullptr;
  auto it = textures_.find(std::string(path));
  if (it == textures_.end()) {
    std::shared_ptr<const Picture> picture = loader_ ? loader_(path) : nullptr;
    GpuTexture t;
    // The loader reports a missing picture once; it is remembered here as missing.
    if (picture) t = Upload(*picture);
    it = textures_.emplace(std::string(path), t).first;
  }
  return it->second.id ? &it->second : nullptr;
}

const GpuTexture* TextureCache::Put(std::string_view key, const Picture& picture) {
  auto it = textures_.find(std::string(key));
  if (it != textures_.end() && it->second.id) glDeleteTextures(1, &it->second.id);
  GpuTexture t = Upload(picture);
  textures_[std::string(key)] = t;
  const GpuTexture& stored = textures_[std::string(key)];
  return stored.id ? &stored : nullptr;
}

}  // namespace engine::sdl
