// Window renderer costs, offscreen over Mesa's software GL: an idle frame of a typical screen (a
// background, cards with pictures, 60 labels, a model viewport) and a frame with 2,000 visible
// labels, drawn once per iteration and finished (glFinish), so the time includes the software
// rasteriser's work. The counters show what an iteration rasterised and uploaded: zero for an
// idle frame. A third case changes every label's text each frame, the cost of relayout. Each runs
// twice: CPU time of the main thread (ours plus the driver's submission), then of the whole
// process (".../process_time", adding the software rasteriser's threads).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/engine.h"
#include "platform/scene3d/camera.h"
#include "platform/scene3d/material.h"
#include "platform/scene3d/mesh.h"
#include "platform/scene3d/mesh_filter.h"
#include "platform/scene3d/mesh_renderer.h"
#include "platform/scene3d/model_viewport.h"
#include "platform/sdl/gl.h"
#include "platform/sdl/window_backend.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace {

using namespace engine;

// With both anchors and the pivot at the same corner, x and y are the offset of that corner from
// the parent's matching corner, and w and h are the full size rather than an addition to the
// parent's.
Object* Place(Object* o, float x, float y, float w, float h) {
  auto* r = o->rectTransform();
  r->anchorMin = r->anchorMax = r->pivot = {0, 0};
  r->anchoredPosition = {x, y};
  r->sizeDelta = {w, h};
  return o;
}

std::shared_ptr<Mesh> Box() {
  auto m = std::make_shared<Mesh>();
  for (int i = 0; i < 8; ++i) {
    // The three low bits of i pick the sign of x, y and z: i = 5 (binary 101) gives (1, -1, 1).
    // The triangle indices below depend on this numbering.
    m->vertices.push_back({(i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f});
  }
  m->triangles = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                  2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
  // Both derive from the vertices and triangles, so they come after those are filled in.
  m->RecalculateNormals();
  m->RecalculateBounds();
  return m;
}

// Start must succeed before anything else is used, since both pointers are null until then. The
// backend is declared after the engine it is started on, so it is destroyed first. The labels are
// borrowed pointers to components in the scene.
struct Bench {
  std::unique_ptr<Engine> eng;
  std::unique_ptr<sdl::WindowBackend> backend;
  std::vector<Text*> labels;

  // On failure the benchmark is already marked as skipped, and the caller has to return without
  // building a scene or calling Run.
  bool Start(benchmark::State& state) {
    eng = std::make_unique<Engine>();
    WindowOptions w;
    w.offscreen = true;
    backend = std::make_unique<sdl::WindowBackend>(w);
    std::string error;
    if (!backend->Start(*eng, &error)) {
      state.SkipWithError(error.c_str());
      return false;
    }
    return true;
  }
  // Needs a BuildScope opened by the caller. The background is created first, so everything added
  // to the canvas later follows it in sibling order.
  Object* Canvas() {
    Object* canvas = Object::CreateUI("Canvas");
    canvas->rectTransform()->Stretch();
    Object* bg = Object::CreateUI("Background", canvas);
    bg->rectTransform()->Stretch();
    bg->AddComponent<Image>()->color = Color::Hex(0x1F2430);
    return canvas;
  }
  void Frame() {
    eng->Frame(1.0f / 60.0f);
    backend->Present(eng->scene());
  }
  // Call once, after the scene is built, because it stops the backend at the end. perFrame gets
  // the iteration number from 0 and runs inside the timed loop, so its own work is part of the
  // result.
  void Run(benchmark::State& state, const std::function<void(int)>& perFrame = nullptr) {
    for (int i = 0; i < 3; ++i) Frame();  // caches warm, layout settled
    auto& r = backend->renderer();
    // Drops what the warm-up frames rasterised and uploaded, leaving only the measured iterations
    // in the counters.
    r.ResetStats();
    int n = 0;
    for (auto _ : state) {
      if (perFrame) perFrame(n);
      // Only drawing is timed: the engine's own Frame is not run here, unlike in the warm-up.
      backend->RenderOnly(eng->scene());
      glFinish();
      ++n;
    }
    const auto& s = r.stats();
    using C = benchmark::Counter;
    // kAvgIterations divides the total by the iteration count: 6,000 over 3 iterations is reported
    // as 2,000.
    state.counters["glyphs_rasterised"] =
        C(static_cast<double>(s.glyphsRasterised), C::kAvgIterations);
    state.counters["texture_uploads"] = C(static_cast<double>(s.textureUploads), C::kAvgIterations);
    state.counters["mesh_uploads"] = C(static_cast<double>(s.meshUploads), C::kAvgIterations);
    state.counters["text_layouts"] = C(static_cast<double>(s.textLayouts), C::kAvgIterations);
    state.counters["draw_calls"] = C(static_cast<double>(s.drawCalls), C::kAvgIterations);
    backend->Stop();
  }
};

void BM_IdleFrameTypicalScreen(benchmark::State& state) {
  Bench b;
  if (!b.Start(state)) return;
  {
    BuildScope scope(b.eng->scene());
    Object* canvas = b.Canvas();
    for (int i = 0; i < 12; ++i) {
      // Three columns by four rows: card 7 is in column 1, row 2, at x = 380, y = 960. The last
      // row ends at 1340 + 360 = 1700, short of the viewport at 1720.
      const float x = 40.0f + static_cast<float>(i % 3) * 340.0f;
      const float y = 200.0f + static_cast<float>(i / 3) * 380.0f;
      Object* card = Place(Object::CreateUI("Card", canvas), x, y, 320, 360);
      card->AddComponent<Image>()->color = Color::Hex(0x2C3446);
      for (int k = 0; k < 5; ++k) {
        // Five labels step from y = 300 to y = 60 inside the 360-high card.
        Object* l = Place(Object::CreateUI("Label", card), 10,
                          300.0f - static_cast<float>(k) * 60.0f, 300, 50);
        auto* t = l->AddComponent<Text>();
        t->fontSize = 34;
        t->text = k == 0 ? "<color=#FFAD41>STATTRACK* </color>Клинок" : "Цена 1 250 gold";
      }
    }
    // The model and its camera live under their own root, outside the canvas, and the viewport is
    // pointed at both.
    Object* world = Object::Create("ModelScene");
    Object* cam = Object::Create("Camera", world);
    cam->transform().SetLocalPosition({0, 0, -5});
    Object* model = Object::Create("Model", world);
    model->AddComponent<MeshFilter>()->mesh = Box();
    model->AddComponent<MeshRenderer>()->SetSharedMaterial(std::make_shared<Material>());
    auto* vp = Place(Object::CreateUI("Viewport", canvas), 40, 1720, 1000, 180)
                   ->AddComponent<ModelViewport>();
    vp->camera = cam->AddComponent<Camera>();
    vp->root = world;
  }
  b.Run(state);
}
BENCHMARK(BM_IdleFrameTypicalScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdleFrameTypicalScreen)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void Build2000Labels(Bench& b) {
  BuildScope scope(b.eng->scene());
  Object* canvas = b.Canvas();
  // 20 columns x 100 rows, every label inside the canvas and drawn.
  for (int i = 0; i < 2000; ++i) {
    const float x = static_cast<float>(i % 20) * 54.0f;
    // The last label, 1999, starts at (1026, 1900.8) and ends at (1080, 1919.8).
    const float y = static_cast<float>(i / 20) * 19.2f;
    Object* l = Place(Object::CreateUI("Label", canvas), x, y, 54, 19);
    auto* t = l->AddComponent<Text>();
    t->fontSize = 14;
    t->text = "№" + std::to_string(i);
    // Stored in creation order, so labels[i] is the one first given number i.
    b.labels.push_back(t);
  }
}

void BM_Frame2000VisibleLabels(benchmark::State& state) {
  Bench b;
  if (!b.Start(state)) return;
  Build2000Labels(b);
  b.Run(state);
}
BENCHMARK(BM_Frame2000VisibleLabels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame2000VisibleLabels)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_Frame2000LabelsAllChanging(benchmark::State& state) {
  Bench b;
  if (!b.Start(state)) return;
  Build2000Labels(b);
  b.Run(state, [&](int frame) {
    for (std::size_t i = 0; i < b.labels.size(); ++i) {
      // Numbers rotate through the labels: at frame 5 label 1998 shows 3. The set of texts stays 0
      // to 1999, so no new characters appear.
      b.labels[i]->text = "№" + std::to_string((static_cast<int>(i) + frame) % 2000);
    }
  });
}
BENCHMARK(BM_Frame2000LabelsAllChanging)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame2000LabelsAllChanging)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
