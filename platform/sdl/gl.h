// The one place the OpenGL headers are included. The renderer keeps to what OpenGL 3.3 core and
// OpenGL ES 3.0 both offer (vertex arrays, buffers, RGBA8 textures, framebuffer objects, blits,
// scissor, depth test, GLSL 330 / 300 es), so a phone build only swaps this header and the shader
// preamble (TC_GLES).
#pragma once

#include <string>

#ifdef TC_GLES
#include <GLES3/gl3.h>
#else
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#endif

namespace engine::sdl {

// The first line(s) every shader starts with on this build.
const char* ShaderPreamble();

// Compiles and links a program from vertex and fragment bodies (without the preamble). Attribute
// locations are fixed by `layout(location = N)` in the sources. Returns 0 with the compiler's
// message in `error` on failure.
GLuint BuildProgram(const char* vertexBody, const char* fragmentBody, std::string* error);

}  // namespace engine::sdl
