// Digesting the draw list and the 3D sub-scenes of model viewports.
#include "platform/sdl/frame_signature.h"

#include <cstring>
#include <string>
#include <string_view>

#include "platform/core/object.h"
#include "platform/scene3d/camera.h"
#include "platform/scene3d/decal_projector.h"
#include "platform/scene3d/light.h"
#include "platform/scene3d/material.h"
#include "platform/scene3d/mesh_filter.h"
#include "platform/scene3d/mesh_renderer.h"
#include "platform/scene3d/model_viewport.h"
#include "platform/scene3d/sprite_renderer.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace engine::sdl {

namespace {

// FNV-1a over the bytes of each value, 64 bits.
class Digest {
 public:
  // FNV-1a folds each byte in with the xor before the multiply. The hash runs on from h_, so the
  // result depends on every earlier byte and on the order of the calls. With n at 0 nothing is
  // read and the digest stays as it was.
  void Bytes(const void* data, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) {
      h_ ^= p[i];
      h_ *= 1099511628211ull;
    }
  }
  template <class T>
  void Value(const T& v) {
    // The raw bytes of v are hashed, so a type that owns memory, such as a string, must not come
    // through here. The check lets padding bytes through, so a struct that has them should be
    // digested member by member.
    static_assert(std::is_trivially_copyable_v<T>);
    Bytes(&v, sizeof v);
  }
  void Str(std::string_view s) {
    // The length goes first so that neighbouring strings cannot run together: "ab" then "c" would
    // otherwise feed the same bytes as "a" then "bc".
    Value(s.size());
    Bytes(s.data(), s.size());
  }
  void Col(const Color& c) {
    Value(c.r);
    Value(c.g);
    Value(c.b);
    Value(c.a);
  }
  void Mat(const Mat4& m) {
    for (int i = 0; i < 4; ++i) {
      for (int j = 0; j < 4; ++j) Value(m[i][j]);
    }
  }
  void R(const Rect& r) {
    Value(r.x);
    Value(r.y);
    Value(r.width);
    Value(r.height);
  }
  std::uint64_t value() const { return h_; }

 private:
  std::uint64_t h_ = 14695981039346656037ull;
};

void MaterialDigest(Digest& d, const Material* m) {
  // The address tells one material from another, and the contents below catch a property changed
  // in place on the same material. A null material still leaves its null address in the digest, so
  // gaining or losing one shows.
  d.Value(m);
  if (!m) return;
  d.Str(m->shader);
  for (const auto& [name, ref] : m->textures()) {
    d.Str(name);
    d.Str(ref.path);
  }
  for (const auto& [name, c] : m->colors()) {
    d.Str(name);
    d.Col(c);
  }
  for (const auto& [name, v] : m->numbers()) {
    d.Str(name);
    d.Value(v);
  }
  for (const std::string& k : m->shaderKeywords()) d.Str(k);
}

// Every object below `o` that is shown, with what the 3D pass draws of it.
void SubSceneDigest(Digest& d, const Object& o) {
  d.Value(&o);
  d.Value(o.activeInHierarchy());
  // A hidden object adds only its address and its inactive flag. Changes to its components or
  // anywhere below it leave the signature alone until it is shown.
  if (!o.activeInHierarchy()) return;
  // This is the world matrix, so moving a parent also changes what each shown descendant adds.
  d.Mat(o.transform().localToWorld());
  for (const auto& c : o.components()) {
    // Both flags are taken for every component, including kinds that none of the branches below
    // handle.
    d.Value(c->enabled());
    d.Value(c->destroying());
    if (const auto* r = dynamic_cast<const MeshRenderer*>(c.get())) {
      const MeshFilter* f = o.GetComponent<MeshFilter>();
      // The mesh counts by address, not by its vertices. An object without a filter digests the
      // same as one whose filter holds no mesh.
      d.Value(f ? f->mesh.get() : nullptr);
      MaterialDigest(d, r->sharedMaterial().get());
    } else if (const auto* p = dynamic_cast<const DecalProjector*>(c.get())) {
      d.Value(p->pivot);
      d.Value(p->size);
      d.Value(p->fadeFactor);
      d.Value(p->surfaceDistance);
      MaterialDigest(d, p->material.get());
    } else if (const auto* s = dynamic_cast<const SpriteRenderer*>(c.get())) {
      d.Str(s->sprite.path);
      d.Value(s->size);
      d.Value(s->sortingOrder);
      d.Col(s->color);
    } else if (const auto* l = dynamic_cast<const Light*>(c.get())) {
      d.Value(l->type);
      d.Value(l->intensity);
      d.Col(l->color);
    }
  }
  // Children are visited depth first in list order, so reordering siblings changes the signature
  // too.
  for (const Object* child : o.children()) SubSceneDigest(d, *child);
}

// Digests a viewport's clear colour, its camera and then the objects under its root. The two
// addresses go in before the null test, so attaching or removing either one is seen even though
// nothing further is read.
void ViewportDigest(Digest& d, const ModelViewport& v) {
  d.Col(v.clearColor);
  const Camera* camera = v.camera.get();
  const Object* root = v.root.get();
  d.Value(camera);
  d.Value(root);
  if (!camera || !root) return;
  d.Value(camera->targetViewport.get());
  d.Value(camera->isActiveAndEnabled());
  d.Mat(camera->projectionMatrix());
  d.Mat(camera->worldToCameraMatrix());
  d.R(camera->pixelRect());
  // A solid-colour camera paints its background: a drifting backdrop colour is a change.
  d.Value(camera->clearFlags);
  d.Col(camera->backgroundColor);
  SubSceneDigest(d, *root);
}

}  // namespace

std::uint64_t FrameSignature(const std::vector<UIDrawItem>& items, int width, int height) {
  Digest d;
  d.Value(width);
  d.Value(height);
  d.Value(items.size());
  for (const UIDrawItem& item : items) {
    const Graphic* g = item.graphic;
    // The address and the placement are digested before the null test, so an item without a
    // graphic still counts with its matrix and rectangles.
    d.Value(g);
    d.Mat(item.world);
    d.R(item.local);
    d.R(item.bounds);
    d.R(item.clip);
    d.Value(item.clipped);
    if (!g) continue;
    d.Col(g->drawColor());
    // The first matching branch wins. A graphic of none of these kinds adds only its placement and
    // draw colour, so a new kind with properties of its own needs a branch here.
    if (const auto* v = dynamic_cast<const ModelViewport*>(g)) {
      ViewportDigest(d, *v);
    } else if (const auto* image = dynamic_cast<const Image*>(g)) {
      // Only the path goes in. Pixels replaced under an unchanged path do not alter this value;
      // CanvasRenderer::textureVersion() reports those.
      d.Str(image->activeSprite().path);
      d.Value(image->type);
      d.Value(image->fillAmount);
      d.Value(image->fillMethod);
      d.Value(image->fillOrigin);
      d.Value(image->fillClockwise);
      d.Value(image->preserveAspect);
      d.Value(image->sliceBorder);
      d.Value(image->sliceScale);
    } else if (const auto* text = dynamic_cast<const Text*>(g)) {
      d.Str(text->text);
      d.Value(text->fontSize);
      d.Value(text->fontStyle);
      d.Value(text->alignment);
      d.Value(text->richText);
      d.Value(text->horizontalOverflow);
      d.Value(text->verticalOverflow);
      d.Value(text->lineSpacing);
      d.Value(text->bestFit);
      d.Value(text->minFontSize);
      d.Col(text->color);
      d.Col(text->stateTint);
    }
  }
  return d.value();
}

}  // namespace engine::sdl
