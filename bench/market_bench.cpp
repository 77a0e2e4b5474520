// Marketplace costs over the build's catalogue: the first showing of the list, which makes one
// offer per catalogue weapon; a later showing, which reuses them; a showing after the filters
// changed, which re-lists them; and one press of each sort.
#include <benchmark/benchmark.h>

#include <memory>

#include "battlepass/battle_pass_core.h"
#include "bench/bench_engine.h"
#include "catalogue/data_base_handler.h"
#include "market/filter.h"
#include "market/filter_storage.h"
#include "market/market_layout.h"
#include "market/market_place_controller.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/engine.h"
#include "shell/language_contoller.h"
#include "shell/layout_kit.h"
#include "state/storage.h"

namespace {

using engine::Object;

struct Game {
  std::unique_ptr<engine::Engine> eng;
  Object* panel = nullptr;
  MarketPlaceController* market = nullptr;

  // An engine over the build's catalogue and the marketplace panel built hidden.
  Game() {
    eng = bench::MakeEngine();
    DataBaseHandler::Init();
    BattlePassCore::Init();
    LanguageContoller::Reset();
    FilterStorage::Reset();
    Storage::Init();
    engine::BuildScope scope(eng->scene());
    Object* canvas = Object::CreateUI("Canvas");
    canvas->rectTransform()->Stretch();
    panel = LayoutKit::ScreenPanel("MarketPanel", canvas, {"Market", "", ""}, false);
    MarketLayout::BuildMarketPanel(panel);
    market = panel->GetComponent<MarketPlaceController>();
    panel->SetActive(false);
  }
  ~Game() {
    eng->scene().Clear();
    FilterStorage::Reset();
  }

  // Shows the panel and runs the frame that lays it out.
  void Show() {
    panel->SetActive(true);
    eng->Frame(1.0f / 60.0f);
  }
  void Hide() {
    panel->SetActive(false);
    eng->Frame(1.0f / 60.0f);
  }
};

void BM_FirstMarketShowing(benchmark::State& state) {
  std::size_t offers = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto g = std::make_unique<Game>();
    state.ResumeTiming();
    g->Show();
    state.PauseTiming();
    offers = g->market->_scrolls.size();
    g.reset();
    state.ResumeTiming();
  }
  state.counters["offers"] = static_cast<double>(offers);
}
BENCHMARK(BM_FirstMarketShowing)->Unit(benchmark::kMillisecond);

void BM_MarketShowingAgain(benchmark::State& state) {
  Game g;
  g.Show();
  for (auto _ : state) {
    state.PauseTiming();
    g.Hide();
    state.ResumeTiming();
    g.Show();
  }
}
BENCHMARK(BM_MarketShowingAgain)->Unit(benchmark::kMillisecond);

// A category filter applied on the filter panel, then the marketplace shown: every offer is
// hidden and the wanted ones shown again in order.
void BM_MarketShowingWithNewFilters(benchmark::State& state) {
  Game g;
  g.Show();
  for (auto _ : state) {
    state.PauseTiming();
    g.Hide();
    FilterStorage::SetFilters({MakeFilter("Weapon", FilterType::Category)});
    state.ResumeTiming();
    g.Show();
  }
}
BENCHMARK(BM_MarketShowingWithNewFilters)->Unit(benchmark::kMillisecond);

void BM_MarketSortByPrice(benchmark::State& state) {
  Game g;
  g.Show();
  for (auto _ : state) {
    g.market->SortByPrice();
    g.eng->Frame(1.0f / 60.0f);
  }
}
BENCHMARK(BM_MarketSortByPrice)->Unit(benchmark::kMillisecond);

void BM_MarketSortByRarity(benchmark::State& state) {
  Game g;
  g.Show();
  for (auto _ : state) {
    g.market->SortByRarity();
    g.eng->Frame(1.0f / 60.0f);
  }
}
BENCHMARK(BM_MarketSortByRarity)->Unit(benchmark::kMillisecond);

}  // namespace
