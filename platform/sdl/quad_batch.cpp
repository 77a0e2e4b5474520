// The 2D batcher's GL side: one program, one streaming vertex buffer.
#include "platform/sdl/quad_batch.h"

#include <algorithm>
#include <cstddef>

namespace engine::sdl {

namespace {

// Turns surface pixels into clip coordinates: on a surface 800 wide, x 200 becomes 200 / 800 * 2 -
// 1 = -0.5. There is no flip, so y 0 lands on the lower edge of clip space.
const char* kVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
uniform vec2 uSurface;
out vec2 vUv;
out vec4 vColour;
void main() {
  vUv = aUv;
  vColour = aColour;
  gl_Position = vec4(aPos / uSurface * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kFragment = R"(
in vec2 vUv;
in vec4 vColour;
uniform sampler2D uTexture;
out vec4 fragColour;
void main() {
  fragColour = texture(uTexture, vUv) * vColour;
}
)";

// Adding 0.5 rounds to nearest, since the cast cuts off the fraction: 0.5 becomes 127.5 + 0.5 =
// 128. The clamp keeps values outside 0..1 from wrapping round.
std::uint8_t Byte(float v) {
  return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace

QuadBatch::~QuadBatch() {
  Release();
}

bool QuadBatch::Init(std::string* error) {
  program_ = BuildProgram(kVertex, kFragment, error);
  if (!program_) return false;
  uSurface_ = glGetUniformLocation(program_, "uSurface");
  glUseProgram(program_);
  glUniform1i(glGetUniformLocation(program_, "uTexture"), 0);

  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  // The vertex array remembers the buffer and the layout. Flush later replaces the buffer's
  // storage but not its name, so this set-up stays good.
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D),
                        reinterpret_cast<void*>(offsetof(Vertex2D, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D),
                        reinterpret_cast<void*>(offsetof(Vertex2D, u)));
  glEnableVertexAttribArray(2);
  // Normalised bytes: 255 reaches the shader as 1.0.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex2D),
                        reinterpret_cast<void*>(offsetof(Vertex2D, r)));
  glBindVertexArray(0);

  // Plain colour is drawn through a 1x1 white texture, so every batch uses one program.
  const std::uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  return true;
}

void QuadBatch::Release() {
  if (program_) glDeleteProgram(program_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (white_) glDeleteTextures(1, &white_);
  program_ = vbo_ = vao_ = white_ = 0;
}

// Vertices still queued are dropped, not drawn, so the previous batch must be flushed first. The
// size is at least 1 because the vertex shader divides by it. Texture 0 matches no request, as Use
// swaps 0 for white, so the first shape always sets one.
void QuadBatch::Begin(int width, int height, RenderStats* stats) {
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  stats_ = stats;
  vertices_.clear();
  texture_ = 0;
  clip_ = {};
  appliedClip_ = {};
  glDisable(GL_SCISSOR_TEST);
}

void QuadBatch::SetClip(const ClipRect& clip) {
  if (clip == clip_) return;
  // What is queued belongs to the old clip, so it has to be drawn before the new one is stored.
  Flush();
  clip_ = clip;
}

void QuadBatch::Use(GLuint texture) {
  if (texture == 0) texture = white_;
  if (texture != texture_) {
    // Flush draws with texture_, so it must run before the change. Shapes that share a texture and
    // a clip in a row end up in one draw call.
    Flush();
    texture_ = texture;
  }
}

void QuadBatch::Quad(GLuint texture, float x0, float y0, float x1, float y1, float u0, float v0,
                     float u1, float v1, const Vec4& c) {
  Use(texture);
  const std::uint8_t r = Byte(c.r), g = Byte(c.g), b = Byte(c.b), a = Byte(c.a);
  const Vertex2D p00{x0, y0, u0, v0, r, g, b, a};
  const Vertex2D p10{x1, y0, u1, v0, r, g, b, a};
  const Vertex2D p11{x1, y1, u1, v1, r, g, b, a};
  const Vertex2D p01{x0, y1, u0, v1, r, g, b, a};
  // Both triangles share the diagonal from p00 to p11 and run in the same direction.
  vertices_.insert(vertices_.end(), {p00, p10, p11, p00, p11, p01});
}

// The corners must go round the shape, not row by row: p[0] takes u0 v0, p[1] u1 v0, p[2] u1 v1
// and p[3] u0 v1. They need not form an upright rectangle, so turned quads work.
void QuadBatch::Quad4(GLuint texture, const Vec2 p[4], float u0, float v0, float u1, float v1,
                      const Vec4& c) {
  Use(texture);
  const std::uint8_t r = Byte(c.r), g = Byte(c.g), b = Byte(c.b), a = Byte(c.a);
  const Vertex2D p00{p[0].x, p[0].y, u0, v0, r, g, b, a};
  const Vertex2D p10{p[1].x, p[1].y, u1, v0, r, g, b, a};
  const Vertex2D p11{p[2].x, p[2].y, u1, v1, r, g, b, a};
  const Vertex2D p01{p[3].x, p[3].y, u0, v1, r, g, b, a};
  vertices_.insert(vertices_.end(), {p00, p10, p11, p00, p11, p01});
}

// The count should be a multiple of three, as the queue is drawn as one triangle list and a
// leftover vertex would shift every shape after it. The vertices are copied, so the caller may
// reuse its array.
void QuadBatch::Triangles(GLuint texture, const Vertex2D* vertices, std::size_t count) {
  Use(texture);
  vertices_.insert(vertices_.end(), vertices, vertices + count);
}

void QuadBatch::Flush() {
  if (vertices_.empty()) return;
  if (!(clip_ == appliedClip_)) {
    if (clip_.on) {
      glEnable(GL_SCISSOR_TEST);
      // A negative width or height is an error to glScissor; as 0 it hides everything.
      glScissor(clip_.x, clip_.y, std::max(clip_.width, 0), std::max(clip_.height, 0));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    appliedClip_ = clip_;
  }
  // Set for every batch, since other drawing between two flushes may have left these states
  // different.
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program_);
  glUniform2f(uSurface_, static_cast<float>(width_), static_cast<float>(height_));
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const std::size_t bytes = vertices_.size() * sizeof(Vertex2D);
  // A fresh store for every batch, so the driver never waits for the previous draw to finish.
  if (bytes > vboCapacity_) vboCapacity_ = std::max(bytes, vboCapacity_ * 2);
  // The whole capacity is allocated and only the used part filled. Capacity at least doubles when
  // it grows: from 1000 bytes, a need of 1200 gives 2000 and a need of 5000 gives 5000.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboCapacity_), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
  if (stats_) {
    ++stats_->drawCalls;
    stats_->triangles += static_cast<std::int64_t>(vertices_.size() / 3);
  }
  // The vector keeps its memory, so later batches of similar size need no new allocation.
  vertices_.clear();
}

}  // namespace engine::sdl
