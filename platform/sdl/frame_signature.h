// A digest of everything a frame would draw: the UI draw list (each graphic's place, clip and the
// properties the canvas renderer reads) and, for every model viewport, its camera and the 3D
// sub-scene below it (transforms, meshes, materials, decals, sprites, lights). Two frames with the
// same signature draw the same pixels, so the window backend keeps the last frame on screen
// instead of drawing it again. What the renderer reads and what is digested here must stay the
// same list: a property added to a graphic is added to both.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {
class Scene;
struct UIDrawItem;
}  // namespace engine

namespace engine::sdl {

// `items` is the draw list of the frame; `width` and `height` the surface's pixels.
std::uint64_t FrameSignature(const std::vector<UIDrawItem>& items, int width, int height);

}  // namespace engine::sdl
