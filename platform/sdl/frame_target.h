// The framebuffer every frame is drawn into (RGBA8 colour, 24-bit depth), sized to the drawable.
// Presenting copies it to the window; it keeps the last frame, so a screenshot taken after the
// frame was shown reads exactly what was on screen.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/sdl/gl.h"

namespace engine::sdl {

class FrameTarget {
 public:
  FrameTarget() = default;
  ~FrameTarget();
  FrameTarget(const FrameTarget&) = delete;
  FrameTarget& operator=(const FrameTarget&) = delete;

  // (Re)creates the buffers when the size changed; binds the target for drawing.
  bool Bind(int width, int height, std::string* error);
  // Copies the frame to the default framebuffer (the window).
  void BlitToWindow(int windowWidth, int windowHeight);
  void Release();

  int width() const { return width_; }
  int height() const { return height_; }

  // The frame's pixels, RGBA, top row first.
  std::vector<std::uint8_t> ReadPixels() const;
  bool WritePng(const std::filesystem::path& file, std::string* error) const;

 private:
  GLuint fbo_ = 0;
  GLuint colour_ = 0;
  GLuint depth_ = 0;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace engine::sdl
