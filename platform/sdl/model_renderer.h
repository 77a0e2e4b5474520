// The 3D pass of a model viewport: the meshes below the viewport's root with the lit material (the
// texture roles colour, metallic/gloss, normal map behind "_NORMALMAP", height, occlusion, detail
// mask and detail colour), one directional light plus ambient, depth-tested; then every decal
// projected onto the meshes its box reaches; then the flat sprites of the sub-scene.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "platform/core/math.h"
#include "platform/sdl/gl.h"
#include "platform/sdl/quad_batch.h"
#include "platform/sdl/render_stats.h"

namespace engine {
class Camera;
class Material;
class Mesh;
class Object;
}  // namespace engine

namespace engine::sdl {

class TextureCache;

class ModelRenderer {
 public:
  ModelRenderer() = default;
  ~ModelRenderer();
  ModelRenderer(const ModelRenderer&) = delete;
  ModelRenderer& operator=(const ModelRenderer&) = delete;

  bool Init(TextureCache* textures, GLuint whiteTexture, RenderStats* stats, std::string* error);
  void Release();

  // Draws what `camera` sees of the objects below `root` into `viewport` (surface pixels, whole
  // units), limited to `clip`. Clears depth there first; colour is left as it is.
  void Draw(const Camera& camera, const Object& root, const ClipRect& viewport,
            const ClipRect& clip);

  std::size_t cachedMeshes() const { return meshes_.size(); }

 private:
  struct GpuMesh {
    std::weak_ptr<const Mesh> source;
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei indexCount = 0;
  };
  const GpuMesh* MeshFor(const std::shared_ptr<const Mesh>& mesh);
  void FreeMesh(GpuMesh& m);
  // Binds the material's textures to units 0..6 and sets the lit program's uniforms for it.
  void BindLitMaterial(const Material* material);
  GLuint Texture(const Material* material, const char* property, bool* has);
  // Draws a triangle with each program, in the states and into the target formats the 3D pass
  // uses, into a small framebuffer of its own: drivers that finish a program's machine code at
  // its first draw do so during start-up, not in the frame that first shows a model.
  void WarmUp();

  TextureCache* textures_ = nullptr;
  RenderStats* stats_ = nullptr;
  GLuint white_ = 0;
  GLuint lit_ = 0;
  GLuint decal_ = 0;
  GLuint sprite_ = 0;
  GLuint sampler_ = 0;  // repeat + mipmaps, for every texture the 3D pass samples
  GLuint quadVao_ = 0;  // unit quad for sprites
  GLuint quadVbo_ = 0;
  std::unordered_map<const Mesh*, GpuMesh> meshes_;
};

}  // namespace engine::sdl
