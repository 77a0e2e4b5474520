// The 2D batcher: coloured, textured triangles in surface pixels, gathered until the texture or the
// clip rect changes and then drawn in one call, so a screen of labels from one atlas page costs a
// handful of draw calls.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/sdl/gl.h"
#include "platform/sdl/render_stats.h"

namespace engine::sdl {

struct Vertex2D {
  float x = 0, y = 0;  // surface pixels, origin bottom left
  float u = 0, v = 0;
  std::uint8_t r = 255, g = 255, b = 255, a = 255;
};

// A clip rect in surface pixels (whole pixels), or none.
struct ClipRect {
  bool on = false;
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const ClipRect&) const = default;
};

class QuadBatch {
 public:
  QuadBatch() = default;
  ~QuadBatch();
  QuadBatch(const QuadBatch&) = delete;
  QuadBatch& operator=(const QuadBatch&) = delete;

  bool Init(std::string* error);
  void Release();

  // Starts a frame on a surface of `width` x `height` pixels.
  void Begin(int width, int height, RenderStats* stats);
  void SetClip(const ClipRect& clip);
  // A quad from corners (x0,y0)-(x1,y1) with texture coordinates (u0,v0)-(u1,v1). `texture` 0
  // draws plain colour.
  void Quad(GLuint texture, float x0, float y0, float x1, float y1, float u0, float v0, float u1,
            float v1, const Vec4& colour);
  // A quad from its four corners (bottom left, bottom right, top right, top left), for rotated or
  // scaled widgets.
  void Quad4(GLuint texture, const Vec2 corners[4], float u0, float v0, float u1, float v1,
             const Vec4& colour);
  // Triangles: three vertices each.
  void Triangles(GLuint texture, const Vertex2D* vertices, std::size_t count);
  // Draws what is gathered. Call before other GL drawing and at the end of the frame.
  void Flush();
  // Forgets the GL state it last set (after other code drew), so the next flush sets it again.
  void InvalidateState() { appliedClip_ = {true, -1, -1, -1, -1}; }

  GLuint whiteTexture() const { return white_; }

 private:
  void Use(GLuint texture);

  GLuint program_ = 0;
  GLuint vao_ = 0;
  GLuint vbo_ = 0;
  GLuint white_ = 0;
  GLint uSurface_ = -1;
  std::size_t vboCapacity_ = 0;
  std::vector<Vertex2D> vertices_;
  GLuint texture_ = 0;
  ClipRect clip_;
  ClipRect appliedClip_;
  int width_ = 1, height_ = 1;
  RenderStats* stats_ = nullptr;
};

}  // namespace engine::sdl
