// Offscreen framebuffer, the copy to the window, and PNG screenshots.
#include "platform/sdl/frame_target.h"

#include <stb_image_write.h>

#include <cstring>

namespace engine::sdl {

// Keeps one framebuffer object with a colour and a depth-stencil renderbuffer, which Bind creates
// or reuses before drawing. BlitToWindow then copies the colour to the window, while ReadPixels
// and WritePng fetch the same stored frame back to memory or disk. A nonzero fbo_ marks that a
// target exists, and width_ and height_ describe it for all of these steps. Destruction deletes GL
// objects, so the GL context must still be current then.
FrameTarget::~FrameTarget() {
  Release();
}

// Zeroing the names makes a repeated call delete nothing and makes the next Bind build a new
// target.
void FrameTarget::Release() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (colour_) glDeleteRenderbuffers(1, &colour_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  fbo_ = colour_ = depth_ = 0;
  width_ = height_ = 0;
}

bool FrameTarget::Bind(int width, int height, std::string* error) {
  // A window shrunk to 0x0 gets a 1x1 target, since an attachment without area would leave the
  // framebuffer incomplete.
  if (width < 1) width = 1;
  if (height < 1) height = 1;
  if (fbo_ && width == width_ && height == height_) {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    return true;
  }
  Release();
  glGenFramebuffers(1, &fbo_);
  glGenRenderbuffers(1, &colour_);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, colour_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    if (error)
      *error = "frame buffer of " + std::to_string(width) + "x" + std::to_string(height) +
               " is incomplete";
    // The size fields are still 0 here, and Release clears fbo_, so the next Bind tries again from
    // the start.
    Release();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return false;
  }
  width_ = width;
  height_ = height;
  return true;
}

// Scales the stored frame to the window size; with equal sizes it copies pixel for pixel.
void FrameTarget::BlitToWindow(int windowWidth, int windowHeight) {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT,
                    GL_NEAREST);
  // GL_FRAMEBUFFER sets both the read and the draw binding, so later drawing lands in the target
  // again, not in the window.
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
}

std::vector<std::uint8_t> FrameTarget::ReadPixels() const {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width_) *
                                   static_cast<std::size_t>(height_) * 4);
  // Without a target both sizes are 0, so the returned vector is empty.
  if (!fbo_) return pixels;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  // GL's rows run bottom up; pictures run top down.
  const std::size_t stride = static_cast<std::size_t>(width_) * 4;
  std::vector<std::uint8_t> row(stride);
  // Swaps rows from the outside in. With 5 rows, 0 trades with 4 and 1 with 3, and the middle row
  // 2 stays put.
  for (int y = 0; y < height_ / 2; ++y) {
    std::uint8_t* a = pixels.data() + static_cast<std::size_t>(y) * stride;
    std::uint8_t* b = pixels.data() + static_cast<std::size_t>(height_ - 1 - y) * stride;
    std::memcpy(row.data(), a, stride);
    std::memcpy(a, b, stride);
    std::memcpy(b, row.data(), stride);
  }
  return pixels;
}

bool FrameTarget::WritePng(const std::filesystem::path& file, std::string* error) const {
  if (!fbo_) {
    if (error) *error = "no frame has been drawn yet";
    return false;
  }
  std::vector<std::uint8_t> pixels = ReadPixels();
  // The frame is opaque; alpha left by blending is forced to full so viewers show what was seen.
  for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
  // The last argument is the byte length of a row, which matches the tightly packed rows
  // ReadPixels returns.
  if (!stbi_write_png(file.c_str(), width_, height_, 4, pixels.data(), width_ * 4)) {
    if (error) *error = "cannot write \"" + file.string() + "\"";
    return false;
  }
  return true;
}

}  // namespace engine::sdl
