// Counters of the work a frame did, read by tests and benchmarks: an idle frame must show zero
// rasterised glyphs, text layouts and uploads.
#pragma once

#include <cstdint>

namespace engine::sdl {

struct RenderStats {
  std::int64_t glyphsRasterised = 0;  // glyphs drawn by the font library into the atlas
  std::int64_t textureUploads = 0;    // pictures, atlas pages or atlas updates sent to the GPU
  std::int64_t meshUploads = 0;       // meshes sent to the GPU
  std::int64_t textLayouts = 0;       // labels whose glyph runs were laid out again
  std::int64_t drawCalls = 0;
  std::int64_t triangles = 0;
  std::int64_t meshesDrawn = 0;
  std::int64_t decalsDrawn = 0;

  void Reset() { *this = RenderStats{}; }
};

}  // namespace engine::sdl
