// The drop history's costs, through the real prefs.sqlite and the build's catalogue:
// - recording one opening and the frame's commit that writes it, with 100 and with 100,000
//   records in the history (the ratio of the two is the cost's growth);
// - the records panel shown with 100,000 records after one more opening (only that one counted),
//   with the frame that lays it out, headless and drawn by the window backend offscreen, and the
//   count of the whole history the screen's building does at start-up;
// - the luck statistics of 100,000 records: counted from scratch, and summed up from the counts
//   kept (what showing the statistics costs);
// - reading 100,000 records at start-up.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_engine.h"
#include "catalogue/data_base_handler.h"
#include "opening/strip_odds.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/engine.h"
#include "platform/prefs/prefs_store.h"
#include "platform/sdl/gl.h"
#include "platform/sdl/window_backend.h"
#include "records/luck_statistics.h"
#include "records/records_layout.h"
#include "records/records_model.h"
#include "shell/language_contoller.h"
#include "shell/layout_kit.h"
#include "state/drop_history.h"
#include "state/storage.h"
#include "tests/common/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

std::unique_ptr<engine::Engine> MakeEngine(const fs::path& dir) {
  auto eng = bench::MakeEngine(dir);
  DataBaseHandler::Init();
  LanguageContoller::Reset();
  Storage::Init();
  return eng;
}

// `n` openings drawn by the strip's own code from the catalogue's cases in turn.
std::vector<DropRecord> Openings(int n) {
  engine::SeededRandom random(7);
  const auto& cases = DataBaseHandler::CaseDatabase().cases;
  std::vector<StripOdds::ContainerOdds> odds;
  for (const Case& c : cases) {
    odds.push_back(StripOdds::ComputeOdds(
        StripOdds::StripRule::Case, c.caseId, DataBaseHandler::WeaponDatabase(),
        DataBaseHandler::RarityDatabase(), DataBaseHandler::GiftDatabase()));
  }
  std::vector<DropRecord> out;
  out.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    const std::size_t k = static_cast<std::size_t>(i) % cases.size();
    const StripOdds::StripDraw d = StripOdds::Draw(
        StripOdds::StripRule::Case, cases[k].caseId, DataBaseHandler::WeaponDatabase(),
        DataBaseHandler::RarityDatabase(), DataBaseHandler::GiftDatabase(), random);
    DropRecord r;
    r.time = "2026-12-23T12:00:00";
    r.source = DropSource::Case;
    r.from = cases[k].caseId;
    if (d.weapon) {
      r.itemId = std::to_string(d.weapon->id);
      const StripOdds::ItemOdds* item = odds[k].Find(d.weapon);
      r.grade = item && item->grade ? item->grade->chanceId : "";
      r.value = d.weapon->price;
    }
    r.cost = cases[k].price;
    r.currency = DropCurrency::Gold;
    out.push_back(std::move(r));
  }
  return out;
}

// A save whose history holds `n` openings, committed.
void FillHistory(engine::Engine& eng, int n) {
  for (DropRecord& r : Openings(n)) DropHistory::Record(std::move(r));
  eng.Frame(1.0f / 60.0f);
}

void BM_RecordAndCommit(benchmark::State& state) {
  TempDir dir;
  auto eng = MakeEngine(dir.path());
  FillHistory(*eng, static_cast<int>(state.range(0)));
  const std::vector<DropRecord> more = Openings(64);
  std::size_t i = 0;
  for (auto _ : state) {
    DropHistory::Record(more[i++ % more.size()]);
    engine::Ctx().prefs->Commit();
  }
}
BENCHMARK(BM_RecordAndCommit)->Arg(100)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The records panel on a canvas, hidden, over a history of `n` openings.
struct PanelScene {
  TempDir dir;
  std::unique_ptr<engine::Engine> eng;
  engine::Object* panel = nullptr;
  explicit PanelScene(int n) {
    eng = MakeEngine(dir.path());
    FillHistory(*eng, n);
    engine::BuildScope scope(eng->scene());
    engine::Object* canvas = engine::Object::CreateUI("Canvas");
    canvas->rectTransform()->Stretch();
    panel = LayoutKit::ScreenPanel("RecordsPanel", canvas, {"Records", "", ""}, false);
    RecordsLayout::BuildRecordsPanel(panel);
    panel->SetActive(false);
  }
};

// What building the screen adds at start-up: counting the whole history once.
void BM_CountAtBuild(benchmark::State& state) {
  TempDir dir;
  auto eng = MakeEngine(dir.path());
  FillHistory(*eng, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    Records::Model model;
    model.CatchUp();
    benchmark::DoNotOptimize(model.ShownCount());
  }
}
BENCHMARK(BM_CountAtBuild)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ShowHistoryAgain(benchmark::State& state) {
  PanelScene scene(static_cast<int>(state.range(0)));
  scene.panel->SetActive(true);
  scene.eng->Frame(1.0f / 60.0f);
  const std::vector<DropRecord> more = Openings(16);
  std::size_t i = 0;
  for (auto _ : state) {
    scene.panel->SetActive(false);
    DropHistory::Record(more[i++ % more.size()]);
    scene.panel->SetActive(true);
    scene.eng->Frame(1.0f / 60.0f);
  }
}
BENCHMARK(BM_ShowHistoryAgain)->Arg(100)->Arg(100000)->Unit(benchmark::kMillisecond);

// The showing drawn by the window backend offscreen: the frame that shows the panel, laid out
// and drawn, after one more opening (mode 0), against a frame drawn with the panel already shown
// (mode 2, the reference: what any frame of this screen costs to draw). The history read at
// start-up is counted when the screen is built (BM_CountAtBuild).
void BM_ShowHistoryWindowed(benchmark::State& state) {
  const int mode = static_cast<int>(state.range(1));
  PanelScene scene(static_cast<int>(state.range(0)));
  engine::WindowOptions w;
  w.offscreen = true;
  engine::sdl::WindowBackend backend(w);
  std::string error;
  if (!backend.Start(*scene.eng, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  auto draw = [&] {
    scene.eng->Frame(1.0f / 60.0f);
    backend.RenderOnly(scene.eng->scene());
    glFinish();
  };
  // Everything the panel draws is uploaded once before the measured frames.
  scene.panel->SetActive(true);
  draw();
  draw();
  const std::vector<DropRecord> more = Openings(16);
  std::size_t i = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (mode != 2) {
      scene.panel->SetActive(false);
      DropHistory::Record(more[i++ % more.size()]);
      draw();
    }
    state.ResumeTiming();
    scene.panel->SetActive(true);
    draw();
  }
  backend.Stop();
}
BENCHMARK(BM_ShowHistoryWindowed)
    ->Args({100000, 2})
    ->Args({100000, 0})
    ->Args({100, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

void BM_StatisticsFromScratch(benchmark::State& state) {
  TempDir dir;
  auto eng = MakeEngine(dir.path());
  const std::vector<DropRecord> records = Openings(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    Luck::LuckStatistics luck;
    luck.Rebuild(records);
    benchmark::DoNotOptimize(luck.Overall());
  }
}
BENCHMARK(BM_StatisticsFromScratch)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_StatisticsShown(benchmark::State& state) {
  TempDir dir;
  auto eng = MakeEngine(dir.path());
  Luck::LuckStatistics luck;
  luck.Rebuild(Openings(static_cast<int>(state.range(0))));
  const std::vector<Luck::ContainerKey> keys = luck.Containers();
  for (auto _ : state) {
    benchmark::DoNotOptimize(luck.Overall());
    benchmark::DoNotOptimize(luck.For(keys.front()));
  }
}
BENCHMARK(BM_StatisticsShown)->Arg(100)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ReadAtStart(benchmark::State& state) {
  TempDir dir;
  {
    auto eng = MakeEngine(dir.path());
    FillHistory(*eng, static_cast<int>(state.range(0)));
  }
  for (auto _ : state) {
    auto eng = MakeEngine(dir.path());
    benchmark::DoNotOptimize(DropHistory::Records().size());
  }
}
BENCHMARK(BM_ReadAtStart)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

// Of that: the history's own part, reading the records from the entries the store loaded.
void BM_ReadRecordsOnly(benchmark::State& state) {
  TempDir dir;
  auto eng = MakeEngine(dir.path());
  FillHistory(*eng, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    DropHistory::Init();
    benchmark::DoNotOptimize(DropHistory::Records().size());
  }
}
BENCHMARK(BM_ReadRecordsOnly)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
