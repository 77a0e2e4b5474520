// GPU copies of pictures, keyed by asset path and uploaded once: every image and material that
// names the same picture draws from one texture. A path that cannot be loaded is remembered as
// missing, so a broken reference costs one log line, not one file read per frame.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/sdl/gl.h"
#include "platform/sdl/render_stats.h"

namespace engine {
class Picture;
}

namespace engine::sdl {

struct GpuTexture {
  GLuint id = 0;
  int width = 0;
  int height = 0;
};

class TextureCache {
 public:
  // Loads the picture of an asset path; null when there is none.
  using Loader = std::function<std::shared_ptr<const Picture>(std::string_view path)>;

  TextureCache() = default;
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // Starts decoding a picture ahead, off the render thread.
  using Prefetcher = std::function<void(std::string_view path)>;

  void Init(Loader loader, RenderStats* stats, Prefetcher prefetch = nullptr);
  void Release();

  // The texture of `path`, uploading it on first use; null for an empty or missing path. Rows are
  // uploaded as pictures store them (bottom row first), so t = 0 is the picture's bottom.
  const GpuTexture* Get(std::string_view path);
  // Asks for `path` to be decoded ahead unless it is uploaded already.
  void Prefetch(std::string_view path);
  // Uploads pictures of `paths` not yet uploaded (decoded ahead, so only the copy to the GPU is
  // left), in order, until `budgetSeconds` of this frame are spent. Returns how many it uploaded.
  int UploadAhead(const std::vector<std::string>& paths, double budgetSeconds);
  bool Has(std::string_view path) const { return textures_.count(std::string(path)) > 0; }

  // Uploads a picture under `key` (replacing what was there), for pictures made at run time.
  const GpuTexture* Put(std::string_view key, const Picture& picture);

  std::size_t size() const { return textures_.size(); }
  // Counts replacements (Put): a changed value means the pixels under some path changed.
  std::uint64_t version() const { return version_; }

 private:
  GpuTexture Upload(const Picture& picture);

  Loader loader_;
  Prefetcher prefetch_;
  RenderStats* stats_ = nullptr;
  std::unordered_map<std::string, GpuTexture> textures_;  // id 0: missing
  std::uint64_t version_ = 0;
};

}  // namespace engine::sdl
