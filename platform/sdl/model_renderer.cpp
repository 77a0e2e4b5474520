// Model viewport drawing: mesh upload, the lit and decal shaders, sprites in 3D.
//
// [SECTION] Shaders   [SECTION] Meshes   [SECTION] Materials   [SECTION] Drawing
#include "platform/sdl/model_renderer.h"

#include <algorithm>
#include <cstddef>
#include <glm/gtc/type_ptr.hpp>
#include <vector>

#include "platform/core/object.h"
#include "platform/scene3d/bounds.h"
#include "platform/scene3d/camera.h"
#include "platform/scene3d/decal_projector.h"
#include "platform/scene3d/light.h"
#include "platform/scene3d/material.h"
#include "platform/scene3d/mesh.h"
#include "platform/scene3d/mesh_filter.h"
#include "platform/scene3d/mesh_renderer.h"
#include "platform/scene3d/sprite_renderer.h"
#include "platform/sdl/frame_target.h"
#include "platform/sdl/texture_cache.h"

namespace engine::sdl {

namespace {

// [SECTION] Shaders -------------------------------------------------------------------------------

const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform float uLift;  // decals: distance off the surface along its normal, world units
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
  vec3 n = normalize(uNormalMatrix * aNormal);
  vec4 world = uModel * vec4(aPos, 1.0);
  world.xyz += n * uLift;
  vWorld = world.xyz;
  vNormal = n;
  vUv = aUv;
  gl_Position = uViewProjection * world;
}
)";

// Shared lighting: one directional light plus ambient, a Blinn-Phong take on the metallic
// workflow (metals tint their highlight and lose their diffuse part).
const char* kLighting = R"(
uniform vec3 uCameraPos;
uniform vec3 uLightDir;     // where the light travels
uniform vec3 uLightColour;
uniform vec3 uAmbient;
vec3 Shade(vec3 albedo, float metallic, float smoothness, float occlusion, vec3 n, vec3 v) {
  vec3 l = -normalize(uLightDir);
  float ndl = max(dot(n, l), 0.0);
  vec3 h = normalize(l + v);
  float power = exp2(10.0 * smoothness + 1.0);
  float highlight = pow(max(dot(n, h), 0.0), power) * (power + 8.0) / 25.0;
  vec3 diffuseColour = albedo * (1.0 - metallic);
  vec3 specColour = mix(vec3(0.04), albedo, metallic);
  vec3 direct = (diffuseColour + specColour * highlight) * ndl * uLightColour;
  vec3 indirect = uAmbient * (diffuseColour + specColour * (0.25 + 0.75 * smoothness)) * occlusion;
  return direct + indirect;
}
)";

// Init puts kLighting in front of this text, so Shade and uCameraPos come from there. Height is
// applied first because it shifts the uv that the later lookups share: with uParallax 0.02 a
// height of 1 gives a factor of +0.01, 0.5 gives 0 and 0 gives -0.01. Detail colour is doubled, so
// a mid grey of 0.5 leaves the albedo unchanged. A metallic/gloss map replaces both uMetallic and
// uGlossiness instead of scaling them, and the normal map bends n last, just before shading.
const char* kLitFragmentBody = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform sampler2D uMainTex;
uniform sampler2D uMetallicGlossMap;
uniform sampler2D uBumpMap;
uniform sampler2D uParallaxMap;
uniform sampler2D uOcclusionMap;
uniform sampler2D uDetailMask;
uniform sampler2D uDetailAlbedoMap;
uniform int uHas;  // 1 main, 2 metallic/gloss, 4 normal (keyword on), 8 height, 16 occlusion,
                   // 32 detail mask, 64 detail colour
uniform vec4 uColour;
uniform float uMetallic;
uniform float uGlossiness;
uniform float uBumpScale;
uniform float uParallax;
uniform float uOcclusionStrength;
out vec4 fragColour;

// Tangent frame from screen-space derivatives: meshes need no tangents, and GLES 3.0 has them.
mat3 TangentFrame(vec3 n, vec3 p, vec2 uv) {
  vec3 dp1 = dFdx(p);
  vec3 dp2 = dFdy(p);
  vec2 duv1 = dFdx(uv);
  vec2 duv2 = dFdy(uv);
  vec3 dp2perp = cross(dp2, n);
  vec3 dp1perp = cross(n, dp1);
  vec3 t = dp2perp * duv1.x + dp1perp * duv2.x;
  vec3 b = dp2perp * duv1.y + dp1perp * duv2.y;
  float scale = inversesqrt(max(max(dot(t, t), dot(b, b)), 1e-20));
  return mat3(t * scale, b * scale, n);
}

void main() {
  vec3 v = normalize(uCameraPos - vWorld);
  vec3 n = normalize(vNormal);
  // Both faces are lit as the face seen: models need not be closed or consistently wound.
  if (dot(n, v) < 0.0) n = -n;
  vec2 uv = vUv;
  mat3 tbn = mat3(1.0);
  if ((uHas & (4 | 8)) != 0) tbn = TangentFrame(n, vWorld, vUv);
  if ((uHas & 8) != 0) {
    vec3 vt = normalize(transpose(tbn) * v);
    float h = texture(uParallaxMap, uv).g;
    uv += (h * uParallax - uParallax * 0.5) * (vt.xy / (vt.z + 0.42));
  }
  vec4 base = uColour;
  if ((uHas & 1) != 0) base *= texture(uMainTex, uv);
  vec3 albedo = base.rgb;
  if ((uHas & 64) != 0) {
    float mask = (uHas & 32) != 0 ? texture(uDetailMask, uv).a : 1.0;
    vec3 detail = texture(uDetailAlbedoMap, uv).rgb * 2.0;
    albedo *= mix(vec3(1.0), detail, mask);
  }
  float metallic = uMetallic;
  float smoothness = uGlossiness;
  if ((uHas & 2) != 0) {
    vec4 mg = texture(uMetallicGlossMap, uv);
    metallic = mg.r;
    smoothness = mg.a;
  }
  float occlusion = 1.0;
  if ((uHas & 16) != 0) occlusion = mix(1.0, texture(uOcclusionMap, uv).g, uOcclusionStrength);
  if ((uHas & 4) != 0) {
    vec3 tn = texture(uBumpMap, uv).xyz * 2.0 - 1.0;
    tn.xy *= uBumpScale;
    n = normalize(tbn * tn);
  }
  fragColour = vec4(Shade(albedo, metallic, smoothness, occlusion, n, v), base.a);
}
)";

// The fragment's world position is taken into the decal's box, where q runs from -0.5 to 0.5 on
// each axis, and q.xy + 0.5 becomes the texture coordinate. With pivot 0 and size 2, a local x of
// 0.5 gives q 0.25 and u 0.75, while a local x of 1.2 gives 0.6 and is discarded. The mesh's own
// uv plays no part. Only the sign of the dot product with uDirection counts, so that vector's
// length does not matter.
const char* kDecalFragmentBody = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform sampler2D uMainTex;
uniform int uHasMain;
uniform vec4 uColour;
uniform float uFade;
uniform mat4 uWorldToDecal;
uniform vec3 uPivot;
uniform vec3 uSize;
uniform vec3 uDirection;  // where the decal projects, world space
out vec4 fragColour;
void main() {
  vec3 q = ((uWorldToDecal * vec4(vWorld, 1.0)).xyz - uPivot) / uSize;
  if (any(greaterThan(abs(q), vec3(0.5)))) discard;
  vec3 n = normalize(vNormal);
  // Only surfaces that face the projector take the picture (not the far side of the model).
  if (dot(n, uDirection) >= 0.0) discard;
  vec4 c = uColour;
  if (uHasMain != 0) c *= texture(uMainTex, q.xy + 0.5);
  c.a *= uFade;
  if (c.a < 0.004) discard;
  vec3 v = normalize(uCameraPos - vWorld);
  fragColour = vec4(Shade(c.rgb, 0.0, 0.2, 1.0, n, v), c.a);
}
)";

// The quad lies in the object's local xy plane, centred on its origin, and is turned by uModel
// alone, so a sprite does not swing round to face the camera. The corner at -0.5, -0.5 samples uv
// 0, 0.
const char* kSpriteVertex = R"(
layout(location = 0) in vec2 aCorner;  // -0.5..0.5
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform vec2 uSize;
out vec2 vUv;
void main() {
  vUv = aCorner + 0.5;
  gl_Position = uViewProjection * uModel * vec4(aCorner * uSize, 0.0, 1.0);
}
)";

// Sprites take no lighting. The cut at 0.004 sits just above one step of an 8-bit alpha (1/255 is
// about 0.0039), so fragments that would hardly show are dropped before blending.
const char* kSpriteFragment = R"(
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec4 uColour;
out vec4 fragColour;
void main() {
  vec4 c = texture(uTexture, vUv) * uColour;
  if (c.a < 0.004) discard;
  fragColour = c;
}
)";

// Gives -1 for a uniform the linked program does not have or has optimised away, and glUniform
// calls ignore -1. That lets the helpers below serve programs that do not use every value they
// set.
GLint U(GLuint program, const char* name) {
  return glGetUniformLocation(program, name);
}

// The glUniform calls write to the program in use, so the caller must have made this program
// current first. Only the first directional light counts. Without one the light colour stays
// black, which zeroes the direct term and leaves ambient; the direction still gets a non-zero
// default because Shade normalizes it.
void SetLighting(GLuint program, const SceneLighting& lighting, const Vec3& cameraPos) {
  glUniform3fv(U(program, "uCameraPos"), 1, glm::value_ptr(cameraPos));
  Vec3 dir{0, -1, 0};
  Vec3 colour{0, 0, 0};
  if (!lighting.directional.empty()) {
    dir = lighting.directional.front().direction;
    const Color& c = lighting.directional.front().color;
    colour = {c.r, c.g, c.b};
  }
  glUniform3fv(U(program, "uLightDir"), 1, glm::value_ptr(dir));
  glUniform3fv(U(program, "uLightColour"), 1, glm::value_ptr(colour));
  glUniform3f(U(program, "uAmbient"), lighting.ambient.r, lighting.ambient.g, lighting.ambient.b);
}

// Like SetLighting, this needs the program to be current. Normals go through the inverse transpose
// so that they stay perpendicular to the surface under uneven scale: a model scaled by 2, 1, 1
// gives normal factors 0.5, 1, 1, and the vertex shader brings the length back to 1. A model
// matrix with a zero scale has no inverse.
void SetObjectMatrices(GLuint program, const Mat4& model, const Mat4& viewProjection) {
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
  glUniformMatrix4fv(U(program, "uModel"), 1, GL_FALSE, glm::value_ptr(model));
  glUniformMatrix3fv(U(program, "uNormalMatrix"), 1, GL_FALSE, glm::value_ptr(normalMatrix));
  glUniformMatrix4fv(U(program, "uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
}

// The shared filter for meshes, decals and sprites: an object already marked for destruction is
// left out even while it still counts as active and enabled.
bool Visible(const Component& c) {
  return c.isActiveAndEnabled() && !c.destroying();
}

}  // namespace

// Deletes GL objects, so the context they were made in must still be current here, unless Release
// has already run.
ModelRenderer::~ModelRenderer() {
  Release();
}

// The texture cache, the white texture and the stats are borrowed: Release deletes none of them,
// and the cache must outlive the drawing. Stats may be null, as each use checks. On failure the
// programs built so far stay in their members until Release.
bool ModelRenderer::Init(TextureCache* textures, GLuint whiteTexture, RenderStats* stats,
                         std::string* error) {
  textures_ = textures;
  white_ = whiteTexture;
  stats_ = stats;
  const std::string lit = std::string(kLighting) + kLitFragmentBody;
  const std::string decal = std::string(kLighting) + kDecalFragmentBody;
  lit_ = BuildProgram(kMeshVertex, lit.c_str(), error);
  if (!lit_) return false;
  decal_ = BuildProgram(kMeshVertex, decal.c_str(), error);
  if (!decal_) return false;
  sprite_ = BuildProgram(kSpriteVertex, kSpriteFragment, error);
  if (!sprite_) return false;

  // Sampler units are stored in the program, so setting them once is enough, but each program must
  // be current while its own are set. The index in this list is the texture unit, and
  // BindLitMaterial relies on the same order.
  glUseProgram(lit_);
  const char* units[] = {"uMainTex",      "uMetallicGlossMap", "uBumpMap",        "uParallaxMap",
                         "uOcclusionMap", "uDetailMask",       "uDetailAlbedoMap"};
  for (int i = 0; i < 7; ++i) glUniform1i(U(lit_, units[i]), i);
  glUseProgram(decal_);
  glUniform1i(U(decal_, "uMainTex"), 0);
  glUseProgram(sprite_);
  glUniform1i(U(sprite_, "uTexture"), 0);

  // A sampler object overrides the filter and wrap settings of whatever texture sits on its unit,
  // so the 3D pass can repeat and use mipmaps without changing textures that other drawing shares.
  // The minifying filter reads mip levels, so a texture bound under it needs a complete chain.
  glGenSamplers(1, &sampler_);
  glSamplerParameteri(sampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glSamplerParameteri(sampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_T, GL_REPEAT);

  // Two triangles of three corners each, drawn without an index buffer, which is why sprite draws
  // ask for 6 vertices.
  const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f,  0.5f,
                           -0.5f, -0.5f, 0.5f, 0.5f,  -0.5f, 0.5f};
  glGenVertexArrays(1, &quadVao_);
  glGenBuffers(1, &quadVbo_);
  glBindVertexArray(quadVao_);
  glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
  glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
  glBindVertexArray(0);
  // This has to come last, since it draws with all three programs, the sampler and the quad made
  // above.
  WarmUp();
  return true;
}

// The caller's framebuffer and viewport are read back and restored; the other state touched is set
// to fixed values at the end rather than to what it was. If the small target cannot be bound, the
// drawing is skipped and start-up goes on.
void ModelRenderer::WarmUp() {
  GLint savedFramebuffer = 0;
  GLint savedViewport[4];
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &savedFramebuffer);
  glGetIntegerv(GL_VIEWPORT, savedViewport);
  // A small frame target of its own: the frames' formats, which the machine code may depend on.
  constexpr GLsizei kSize = 16;
  FrameTarget target;
  if (target.Bind(kSize, kSize, nullptr)) {
    // One triangle in the mesh layout (position, normal, uv) across the middle of the target.
    const float triangle[] = {-1, -1, 0.5f, 0, 0, -1, 0,    0, 1, -1, 0.5f, 0,
                              0,  -1, 1,    0, 0, 1,  0.5f, 0, 0, -1, 0,    1};
    GLuint vao = 0, vbo = 0;
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof(triangle), triangle, GL_STATIC_DRAW);
    const GLsizei stride = 8 * sizeof(float);
    for (GLuint a = 0; a < 3; ++a) glEnableVertexAttribArray(a);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(3 * sizeof(float)));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(6 * sizeof(float)));
    // With identity matrices the positions are already clip coordinates, so the triangle covers
    // the target's middle without a camera.
    const Mat4 identity(1.0f);

    // What Draw sets, in its order: the scissored clears, the opaque pass, the decals, the
    // sprites.
    // A viewport inside the target, as a model view inside the screen: clearing part of a target
    // takes another path than clearing all of it.
    glViewport(0, 0, kSize, kSize);
    glEnable(GL_SCISSOR_TEST);
    // For a target of 16 this is an 8 by 8 box starting at 4, 4.
    glScissor(kSize / 4, kSize / 4, kSize / 2, kSize / 2);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // The canvas's batch leaves blending on, so the opaque pass runs with it too.
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // All seven units get a real texture, so every sampler the lit program declares has something
    // to read, whatever was bound before.
    for (GLuint unit = 0; unit < 7; ++unit) {
      glBindSampler(unit, sampler_);
      glActiveTexture(GL_TEXTURE0 + unit);
      glBindTexture(GL_TEXTURE_2D, white_);
    }
    glActiveTexture(GL_TEXTURE0);
    glUseProgram(lit_);
    SetObjectMatrices(lit_, identity, identity);
    glDrawArrays(GL_TRIANGLES, 0, 3);

    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -2.0f);
    glUseProgram(decal_);
    SetObjectMatrices(decal_, identity, identity);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDisable(GL_POLYGON_OFFSET_FILL);

    glUseProgram(sprite_);
    glBindVertexArray(quadVao_);
    glUniformMatrix4fv(U(sprite_, "uViewProjection"), 1, GL_FALSE, glm::value_ptr(identity));
    glUniformMatrix4fv(U(sprite_, "uModel"), 1, GL_FALSE, glm::value_ptr(identity));
    glUniform2f(U(sprite_, "uSize"), 1.0f, 1.0f);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    // The work is done now, at start-up, not when the next frame waits for it.
    glFinish();

    // A sampler left on a unit would go on overriding the settings of textures that later drawing
    // binds there.
    for (GLuint unit = 0; unit < 7; ++unit) glBindSampler(unit, 0);
    glBindVertexArray(0);
    glDeleteBuffers(1, &vbo);
    glDeleteVertexArrays(1, &vao);
    glUseProgram(0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
  }
  // The old framebuffer is bound again before the target is released, because deleting a
  // framebuffer that is still bound drops the binding back to 0.
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(savedFramebuffer));
  target.Release();
  glViewport(savedViewport[0], savedViewport[1], savedViewport[2], savedViewport[3]);
}

// Names are set to 0 once deleted, so a second call, such as the one from the destructor, does
// nothing. The borrowed pointers and the white texture's name are left as they are.
void ModelRenderer::Release() {
  for (auto& [key, m] : meshes_) FreeMesh(m);
  meshes_.clear();
  for (GLuint* p : {&lit_, &decal_, &sprite_}) {
    if (*p) glDeleteProgram(*p);
    *p = 0;
  }
  if (sampler_) glDeleteSamplers(1, &sampler_);
  if (quadVbo_) glDeleteBuffers(1, &quadVbo_);
  if (quadVao_) glDeleteVertexArrays(1, &quadVao_);
  sampler_ = quadVbo_ = quadVao_ = 0;
}

// [SECTION] Meshes --------------------------------------------------------------------------------

void ModelRenderer::FreeMesh(GpuMesh& m) {
  // Frees only the GL side. The entry stays in meshes_, and the caller erases it or clears the
  // map.
  if (m.vao) glDeleteVertexArrays(1, &m.vao);
  if (m.vbo) glDeleteBuffers(1, &m.vbo);
  if (m.ebo) glDeleteBuffers(1, &m.ebo);
  m.vao = m.vbo = m.ebo = 0;
}

// Returns the cached buffers for a mesh, uploading them at its first use, or null when there is
// nothing to draw. The key is the mesh's address and the weak pointer proves that it is still the
// same mesh without keeping it alive. A hit compares no contents, so a mesh edited in place keeps
// its old buffers.
const ModelRenderer::GpuMesh* ModelRenderer::MeshFor(const std::shared_ptr<const Mesh>& mesh) {
  if (!mesh || mesh->vertices.empty() || mesh->triangles.empty()) return nullptr;
  auto it = meshes_.find(mesh.get());
  if (it != meshes_.end()) {
    // The address may have been reused by a newer mesh after the old one was freed.
    if (it->second.source.lock() == mesh) return &it->second;
    FreeMesh(it->second);
    meshes_.erase(it);
  }
  // Dropping meshes nobody holds any more keeps the cache as small as what is shown.
  for (auto i = meshes_.begin(); i != meshes_.end();) {
    // This sweep runs only on a miss, so a frame whose meshes are all cached pays for lookups
    // alone. Erasing or adding entries does not move the others in an unordered_map, so pointers
    // handed out earlier stay valid as long as their own mesh lives.
    if (i->second.source.expired()) {
      FreeMesh(i->second);
      i = meshes_.erase(i);
    } else {
      ++i;
    }
  }
  const Mesh* source = mesh.get();
  // The mesh is const and may be shared, so missing normals are worked out on a local copy. It is
  // declared out here because source points at it until the upload is done. A normal count that
  // differs from the vertex count is treated as having none.
  Mesh withNormals;
  if (source->normals.size() != source->vertices.size()) {
    withNormals = *source;
    withNormals.RecalculateNormals();
    source = &withNormals;
  }
  const std::size_t n = source->vertices.size();
  // Eight floats per vertex: position, normal, uv. A uv list shorter than the vertex list is
  // allowed, and the vertices beyond its end get 0, 0.
  std::vector<float> interleaved;
  interleaved.reserve(n * 8);
  for (std::size_t i = 0; i < n; ++i) {
    const Vec3& p = source->vertices[i];
    const Vec3& nr = source->normals[i];
    const Vec2 uv = i < source->uv.size() ? source->uv[i] : Vec2{0, 0};
    interleaved.insert(interleaved.end(), {p.x, p.y, p.z, nr.x, nr.y, nr.z, uv.x, uv.y});
  }
  std::vector<std::uint32_t> indices;
  indices.reserve(source->triangles.size());
  // Only whole triangles are taken: with 7 indices the loop stops after those starting at 0 and 3,
  // and the last index is ignored. A triangle naming a vertex that does not exist is dropped
  // whole, so the GPU never reads outside the vertex buffer.
  for (std::size_t i = 0; i + 2 < source->triangles.size(); i += 3) {
    const std::uint32_t a = source->triangles[i], b = source->triangles[i + 1],
                        c = source->triangles[i + 2];
    if (a < n && b < n && c < n) indices.insert(indices.end(), {a, b, c});
  }
  GpuMesh g;
  g.source = mesh;
  // Counts the indices kept, not those in the mesh. It can be 0 when every triangle was dropped;
  // the entry is cached all the same, and drawing it does nothing.
  g.indexCount = static_cast<GLsizei>(indices.size());
  glGenVertexArrays(1, &g.vao);
  glGenBuffers(1, &g.vbo);
  glGenBuffers(1, &g.ebo);
  // The vertex array records the attribute layout and the element buffer bound while it is
  // current, so it is bound first and unbound last. Binding the element buffer without it would
  // leave the later glDrawElements with no indices.
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)),
               interleaved.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
               GL_STATIC_DRAW);
  // The stride is 32 bytes, with the normal at byte 12 and the uv at byte 24. Locations 0, 1 and 2
  // are those declared in kMeshVertex.
  const GLsizei stride = 8 * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(6 * sizeof(float)));
  glBindVertexArray(0);
  if (stats_) ++stats_->meshUploads;
  return &meshes_.emplace(mesh.get(), g).first->second;
}

// [SECTION] Materials -----------------------------------------------------------------------------

GLuint ModelRenderer::Texture(const Material* material, const char* property, bool* has) {
  *has = false;
  // White stands in for a missing material or a texture the cache cannot give, so the returned
  // name can be bound in either case. Callers tell the two apart through has, which turns true
  // only for a real texture.
  if (!material) return white_;
  const GpuTexture* t = textures_->Get(material->GetTexture(property).path);
  if (!t) return white_;
  *has = true;
  return t->id;
}

void ModelRenderer::BindLitMaterial(const Material* m) {
  // Unit order matches the sampler uniforms set in Init.
  const char* properties[] = {"_MainTex",        "_MetallicGlossMap", "_BumpMap",
                              "_ParallaxMap",    "_OcclusionMap",     "_DetailMask",
                              "_DetailAlbedoMap"};
  // Bit i stands for unit i and matches the tests in the lit shader: height is entry 3, so it sets
  // 8.
  int hasBits = 0;
  for (int i = 0; i < 7; ++i) {
    bool has = false;
    const GLuint id = Texture(m, properties[i], &has);
    // The normal map is read only while its keyword is on, as the lit shader's variants do.
    if (i == 2 && !(m && m->IsKeywordEnabled("_NORMALMAP"))) has = false;
    if (has) hasBits |= 1 << i;
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(i));
    // White is bound even where the bit is off, so no texture of the previous material stays on
    // the unit. A normal map whose keyword is off takes this path too, although its texture was
    // found.
    glBindTexture(GL_TEXTURE_2D, has ? id : white_);
  }
  // The decal and sprite passes bind their picture without choosing a unit, so unit 0 must be the
  // active one again.
  glActiveTexture(GL_TEXTURE0);
  const Color c = m ? m->color() : Color::White();
  // The fallback applies when there is no material or it lacks the property. Every uniform is
  // written on each call, because a program keeps its values and would otherwise carry them over
  // from the last mesh.
  auto number = [&](const char* name, float fallback) {
    return m && m->HasProperty(name) ? m->GetFloat(name) : fallback;
  };
  glUniform1i(U(lit_, "uHas"), hasBits);
  glUniform4f(U(lit_, "uColour"), c.r, c.g, c.b, c.a);
  glUniform1f(U(lit_, "uMetallic"), std::clamp(number("_Metallic", 0.0f), 0.0f, 1.0f));
  // The clamp bounds the highlight exponent in Shade, exp2(10 * smoothness + 1): 0 gives 2, the
  // fallback 0.5 gives 64 and 1 gives 2048.
  glUniform1f(U(lit_, "uGlossiness"), std::clamp(number("_Glossiness", 0.5f), 0.0f, 1.0f));
  glUniform1f(U(lit_, "uBumpScale"), number("_BumpScale", 1.0f));
  glUniform1f(U(lit_, "uParallax"), number("_Parallax", 0.02f));
  glUniform1f(U(lit_, "uOcclusionStrength"), number("_OcclusionStrength", 1.0f));
}

// [SECTION] Drawing -------------------------------------------------------------------------------

void ModelRenderer::Draw(const Camera& camera, const Object& root, const ClipRect& viewport,
                         const ClipRect& clip) {
  // Both early returns come before any GL state is touched, so they need no clean-up.
  if (viewport.width <= 0 || viewport.height <= 0) return;
  // The scissor is the viewport cut by the clip rect of the masks above the widget.
  int x0 = viewport.x, y0 = viewport.y, x1 = viewport.x + viewport.width,
      y1 = viewport.y + viewport.height;
  // A viewport from x 100 with width 200, cut by a clip from 150 with width 400, leaves 150 to
  // 300. Only the scissor shrinks; the GL viewport keeps its full size, so a half-hidden model is
  // cut off and not squeezed.
  if (clip.on) {
    x0 = std::max(x0, clip.x);
    y0 = std::max(y0, clip.y);
    x1 = std::min(x1, clip.x + clip.width);
    y1 = std::min(y1, clip.y + clip.height);
  }
  if (x1 <= x0 || y1 <= y0) return;

  GLint savedViewport[4];
  glGetIntegerv(GL_VIEWPORT, savedViewport);
  glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
  glEnable(GL_SCISSOR_TEST);
  glScissor(x0, y0, x1 - x0, y1 - y0);
  // glClear obeys the depth mask, so writing must be on before the depth clear. The scissor set
  // above confines both kinds of clear to the visible part of the widget.
  glDepthMask(GL_TRUE);
  // A camera that clears to a solid colour paints its background over what lies below the widget.
  if (camera.clearFlags == CameraClearFlags::SolidColor) {
    const Color& bg = camera.backgroundColor;
    glClearColor(bg.r, bg.g, bg.b, bg.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else {
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  for (GLuint unit = 0; unit < 7; ++unit) glBindSampler(unit, sampler_);

  const Mat4 viewProjection = camera.projectionMatrix() * camera.worldToCameraMatrix();
  const Vec3 cameraPos = camera.transform().position();
  const SceneLighting lighting = CollectLighting(root);

  // Remembers what the opaque pass drew so that decals can be tested against it without walking
  // the objects again. The mesh pointers lead into meshes_ and hold because the filters keep their
  // meshes alive.
  struct Drawn {
    const GpuMesh* mesh;
    Mat4 model;
    Bounds worldBounds;
  };
  std::vector<Drawn> drawn;

  // Opaque meshes.
  glUseProgram(lit_);
  // Light, camera position and lift are the same for every mesh, so they are set once per pass;
  // matrices and material follow per mesh.
  SetLighting(lit_, lighting, cameraPos);
  glUniform1f(U(lit_, "uLift"), 0.0f);
  for (MeshRenderer* r : root.GetComponentsInChildren<MeshRenderer>()) {
    if (!Visible(*r)) continue;
    const MeshFilter* f = r->gameObject().GetComponent<MeshFilter>();
    if (!f) continue;
    const GpuMesh* g = MeshFor(f->mesh);
    if (!g) continue;
    const Mat4 model = r->transform().localToWorld();
    SetObjectMatrices(lit_, model, viewProjection);
    BindLitMaterial(r->sharedMaterial().get());
    glBindVertexArray(g->vao);
    glDrawElements(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr);
    if (stats_) {
      ++stats_->drawCalls;
      ++stats_->meshesDrawn;
      stats_->triangles += g->indexCount / 3;
    }
    // The mesh cannot be null here, since MeshFor returns null for a null mesh. Its bounds are
    // moved to world space, where the decal boxes are compared.
    drawn.push_back({g, model, TransformBounds(f->mesh->bounds, model)});
  }

  // Decals: each mesh its box reaches is drawn again through the decal program, which keeps only
  // the fragments inside the box that face the projector, lifted by the decal's surface distance.
  glEnable(GL_BLEND);
  // Alpha has its own factors so that coverage adds up: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75,
  // where the colour factors would give only 0.5.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Decals redraw triangles already in the depth buffer, so equal depth must pass, and the
  // negative offset pulls them slightly towards the viewer against rounding. They write no depth,
  // so overlapping decals blend in the order they are found.
  glDepthMask(GL_FALSE);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-1.0f, -2.0f);
  glUseProgram(decal_);
  SetLighting(decal_, lighting, cameraPos);
  for (DecalProjector* d : root.GetComponentsInChildren<DecalProjector>()) {
    if (!Visible(*d) || !d->material) continue;
    const Mat4 decalToWorld = d->transform().localToWorld();
    // A box around the turned decal, in world space, used only to choose meshes. It may reach
    // further than the decal itself; the shader makes the exact cut. Size 2, 2, 4 gives half
    // extents 1, 1, 2 before the transform.
    const Bounds box = TransformBounds(Bounds{d->pivot, glm::abs(d->size) * 0.5f}, decalToWorld);
    const Mat4 worldToDecal = d->transform().worldToLocal();
    // The shader divides by this, so a flat axis is raised to a tiny width instead of 0, and a
    // negative size counts as its absolute value.
    const Vec3 size = glm::max(glm::abs(d->size), Vec3(1e-6f));
    bool hasMain = false;
    const GLuint tex = Texture(d->material.get(), "_MainTex", &hasMain);
    glBindTexture(GL_TEXTURE_2D, tex);
    const Color c = d->material->color();
    glUniform4f(U(decal_, "uColour"), c.r, c.g, c.b, c.a);
    glUniform1i(U(decal_, "uHasMain"), hasMain ? 1 : 0);
    glUniform1f(U(decal_, "uFade"), std::clamp(d->fadeFactor, 0.0f, 1.0f));
    glUniformMatrix4fv(U(decal_, "uWorldToDecal"), 1, GL_FALSE, glm::value_ptr(worldToDecal));
    glUniform3fv(U(decal_, "uPivot"), 1, glm::value_ptr(d->pivot));
    glUniform3fv(U(decal_, "uSize"), 1, glm::value_ptr(size));
    const Vec3 dir = d->direction();
    glUniform3fv(U(decal_, "uDirection"), 1, glm::value_ptr(dir));
    glUniform1f(U(decal_, "uLift"), d->surfaceDistance);
    bool any = false;
    for (const Drawn& m : drawn) {
      if (!m.worldBounds.Intersects(box)) continue;
      SetObjectMatrices(decal_, m.model, viewProjection);
      glBindVertexArray(m.mesh->vao);
      glDrawElements(GL_TRIANGLES, m.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
      any = true;
      if (stats_) ++stats_->drawCalls;
    }
    // A decal counts once however many meshes it falls on, and not at all if it reaches none; the
    // draw calls are counted per mesh.
    if (any && stats_) ++stats_->decalsDrawn;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);

  // Sprites: flat pictures of the sub-scene, after the solid surfaces, farthest first.
  struct SpriteDraw {
    const SpriteRenderer* s;
    float distance;
  };
  // Depth writing stays off and blending on from the decal pass. Sprites are therefore still
  // hidden by nearer meshes but do not cut into each other, which makes their order matter.
  std::vector<SpriteDraw> sprites;
  for (SpriteRenderer* s : root.GetComponentsInChildren<SpriteRenderer>()) {
    if (!Visible(*s) || s->sprite.empty()) continue;
    sprites.push_back({s, glm::length(s->transform().position() - cameraPos)});
  }
  // The sorting order wins over distance: order 0 at distances 3 and 5 and order 1 at distance 9
  // are drawn as 5, 3, 9. Sprites equal in both keep the order in which they were found.
  std::stable_sort(sprites.begin(), sprites.end(), [](const SpriteDraw& a, const SpriteDraw& b) {
    if (a.s->sortingOrder != b.s->sortingOrder) return a.s->sortingOrder < b.s->sortingOrder;
    return a.distance > b.distance;
  });
  if (!sprites.empty()) {
    glUseProgram(sprite_);
    glBindVertexArray(quadVao_);
    glUniformMatrix4fv(U(sprite_, "uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    for (const SpriteDraw& sd : sprites) {
      const GpuTexture* t = textures_->Get(sd.s->sprite.path);
      // A sprite whose texture is not available is left out, unlike a mesh, which is drawn with
      // white.
      if (!t) continue;
      const Mat4 model = sd.s->transform().localToWorld();
      glUniformMatrix4fv(U(sprite_, "uModel"), 1, GL_FALSE, glm::value_ptr(model));
      glUniform2f(U(sprite_, "uSize"), sd.s->size.x, sd.s->size.y);
      const Color& c = sd.s->color;
      glUniform4f(U(sprite_, "uColour"), c.r, c.g, c.b, c.a);
      glBindTexture(GL_TEXTURE_2D, t->id);
      glDrawArrays(GL_TRIANGLES, 0, 6);
      if (stats_) ++stats_->drawCalls;
    }
  }

  // Unbound so that the filter and repeat settings of the 3D pass do not leak into textures drawn
  // later on these units.
  for (GLuint unit = 0; unit < 7; ++unit) glBindSampler(unit, 0);
  glBindVertexArray(0);
  // Turned back on because a later depth clear would have no effect with the mask off.
  glDepthMask(GL_TRUE);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_SCISSOR_TEST);
  glViewport(savedViewport[0], savedViewport[1], savedViewport[2], savedViewport[3]);
}

}  // namespace engine::sdl
