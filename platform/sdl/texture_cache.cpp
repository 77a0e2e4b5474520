// Picture upload and the path-keyed cache.
#include "platform/sdl/texture_cache.h"

#include <chrono>
#include <vector>

#include "platform/assets/picture.h"

namespace engine::sdl {

TextureCache::~TextureCache() {
  Release();
}

void TextureCache::Init(Loader loader, RenderStats* stats, Prefetcher prefetch) {
  loader_ = std::move(loader);
  prefetch_ = std::move(prefetch);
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
  if (picture.empty() || picture.pixels.size() < static_cast<std::size_t>(picture.width) *
                                                     static_cast<std::size_t>(picture.height) * 4) {
    return t;
  }
  t.width = picture.width;
  t.height = picture.height;
  glGenTextures(1, &t.id);
  glBindTexture(GL_TEXTURE_2D, t.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture.width, picture.height, 0, GL_RGBA,
               GL_UNSIGNED_BYTE, picture.pixels.data());
  // Pictures are drawn smaller than they are (thumbnails, models far away): mipmaps keep them
  // calm. They come made with the picture (on the decoding thread) and are only copied here;
  // having the driver make them would draw on the render thread in the middle of a frame.
  std::vector<MipLevel> made;
  const std::vector<MipLevel>* levels = picture.mips.get();
  if (!levels) {
    made = picture.MakeMipChain();
    levels = &made;
  }
  GLint level = 1;
  for (const MipLevel& m : *levels) {
    glTexImage2D(GL_TEXTURE_2D, level++, GL_RGBA8, m.width, m.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 m.pixels.data());
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, level - 1);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  if (stats_) ++stats_->textureUploads;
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

void TextureCache::Prefetch(std::string_view path) {
  if (path.empty() || !prefetch_ || textures_.count(std::string(path))) return;
  prefetch_(path);
}

int TextureCache::UploadAhead(const std::vector<std::string>& paths, double budgetSeconds) {
  const auto start = std::chrono::steady_clock::now();
  int uploaded = 0;
  for (const std::string& p : paths) {
    if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() >=
        budgetSeconds) {
      break;
    }
    if (textures_.count(p)) continue;
    Get(p);
    ++uploaded;
  }
  return uploaded;
}

const GpuTexture* TextureCache::Put(std::string_view key, const Picture& picture) {
  ++version_;
  auto it = textures_.find(std::string(key));
  if (it != textures_.end() && it->second.id) glDeleteTextures(1, &it->second.id);
  GpuTexture t = Upload(picture);
  textures_[std::string(key)] = t;
  const GpuTexture& stored = textures_[std::string(key)];
  return stored.id ? &stored : nullptr;
}

}  // namespace engine::sdl
