// UI layer costs: the layout pass over a scroll list of grids (2,000 and 20,000 objects), with
// the tree's shape unchanged and just changed, a raycast over it, and an idle frame of the engine
// holding it. The per-object time of the layout pass must not grow with the tree:
// BM_LayoutPerObjectRatio reports time per object at 20,000 divided by time per object at 2,000
// (about 1 when linear).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "bench/bench_engine.h"
#include "platform/core/object.h"
#include "platform/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_mask_2d.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace {

using namespace engine;

using bench::MakeEngine;

// A scroll view whose content is a column of grids; each grid holds 9 cells of a picture, a
// label and a button. About `objects` objects in all.
void BuildList(int objects) {
  BuildScope scope;
  Object* canvas = Object::CreateUI("Canvas");
  canvas->rectTransform()->Stretch();
  Object* view = Object::CreateUI("View", canvas);
  view->rectTransform()->Stretch();
  view->AddComponent<Image>();
  view->AddComponent<RectMask2D>();
  auto* scroll = view->AddComponent<ScrollRect>();
  Object* content = Object::CreateUI("Content", view);
  auto& rt = *content->rectTransform();
  rt.anchorMin = {0, 1};
  rt.anchorMax = {1, 1};
  rt.pivot = {0.5f, 1};
  rt.sizeDelta = {0, 0};
  scroll->content = content;
  auto* column = content->AddComponent<VerticalLayoutGroup>();
  column->childControlWidth = true;
  column->childForceExpandWidth = true;
  column->spacing = 24;
  content->AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
  constexpr int kPerGrid = 1 + 9 * 3;
  const int grids = std::max(1, (objects - 4) / kPerGrid);
  for (int g = 0; g < grids; ++g) {
    Object* grid = Object::CreateUI("Grid" + std::to_string(g), content);
    auto* layout = grid->AddComponent<GridLayoutGroup>();
    layout->cellSize = {320, 400};
    layout->spacing = {20, 20};
    layout->childAlignment = TextAnchor::UpperCenter;
    grid->AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
    for (int c = 0; c < 9; ++c) {
      Object* cell = Object::CreateUI("Cell", grid);
      cell->AddComponent<Image>();
      cell->AddComponent<Button>();
      Object* picture = Object::CreateUI("Picture", cell);
      picture->rectTransform()->Stretch();
      picture->AddComponent<Image>()->preserveAspect = true;
      Object* label = Object::CreateUI("Name", cell);
      label->rectTransform()->anchorMin = {0, 0};
      label->rectTransform()->anchorMax = {1, 0};
      label->rectTransform()->sizeDelta = {0, 60};
      label->AddComponent<Text>()->text = "<color=#FFAD41>Item</color> " + std::to_string(c);
    }
  }
}

void BM_LayoutPass(benchmark::State& state) {
  auto eng = MakeEngine();
  BuildList(static_cast<int>(state.range(0)));
  eng->Frame(1.0f / 60);
  const auto objects = static_cast<double>(eng->scene().objectCount());
  for (auto _ : state) eng->ui().UpdateLayout();
  state.counters["objects"] = objects;
  state.counters["per_object"] = benchmark::Counter(
      objects, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LayoutPass)->Arg(2000)->Arg(20000)->Arg(200000)->Unit(benchmark::kMicrosecond);

// The same pass when the tree's shape changed since the last one (an object shown, hidden, made
// or destroyed): the layout walks the whole tree again to find its nodes.
void BM_LayoutPassAfterShapeChange(benchmark::State& state) {
  auto eng = MakeEngine();
  BuildList(static_cast<int>(state.range(0)));
  eng->Frame(1.0f / 60);
  const auto objects = static_cast<double>(eng->scene().objectCount());
  for (auto _ : state) {
    eng->scene().NoteStructureChanged();
    eng->ui().UpdateLayout();
  }
  state.counters["per_object"] = benchmark::Counter(
      objects, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LayoutPassAfterShapeChange)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);

void BM_IdleFrame(benchmark::State& state) {
  auto eng = MakeEngine();
  BuildList(static_cast<int>(state.range(0)));
  eng->Frame(1.0f / 60);
  const auto objects = static_cast<double>(eng->scene().objectCount());
  for (auto _ : state) eng->Frame(1.0f / 60);
  state.counters["objects"] = objects;
  state.counters["per_object"] = benchmark::Counter(
      objects, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_IdleFrame)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);

void BM_RaycastAll(benchmark::State& state) {
  auto eng = MakeEngine();
  BuildList(static_cast<int>(state.range(0)));
  eng->Frame(1.0f / 60);
  for (auto _ : state) benchmark::DoNotOptimize(eng->ui().RaycastAll({540, 960}));
}
BENCHMARK(BM_RaycastAll)->Arg(20000)->Unit(benchmark::kMicrosecond);

// Seconds per object of one layout pass over a list of about `objects` objects.
double LayoutSecondsPerObject(int objects, int passes) {
  auto eng = MakeEngine();
  BuildList(objects);
  eng->Frame(1.0f / 60);
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < passes; ++i) eng->ui().UpdateLayout();
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  return took.count() / passes / static_cast<double>(eng->scene().objectCount());
}

void BM_LayoutPerObjectRatio(benchmark::State& state) {
  double ratio = 0;
  for (auto _ : state) {
    const double small = LayoutSecondsPerObject(2000, 200);
    const double large = LayoutSecondsPerObject(20000, 20);
    ratio = large / small;
  }
  state.counters["ratio_20k_to_2k"] = ratio;
}
BENCHMARK(BM_LayoutPerObjectRatio)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
