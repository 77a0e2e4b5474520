// Inventory costs over the real catalogue, each goal measured against its reference in the same
// run (the machine is shared: only ratios of figures taken side by side mean anything):
//   BM_ShowHideRatio        showing and hiding the list of 10,000 (and 50,000) entries against
//                           1,000: the list is shown through a pool of tiles and its rows are
//                           kept while the inventory is unchanged, so about 1; and, apart, a
//                           showing after an entry was added (the rows built anew)
//   BM_SellAll10000VersusTwentySaves
//                           selling 10,000 weapons against twenty saves of the 10,000-entry
//                           document, with the list hidden and with it shown
//   BM_FirstPressAfterScroll the frame of the first press after a scroll of the 10,000-entry list
//   BM_IdleFrameRatio       an idle frame with the list of 50,000 entries shown against 1,000
//   BM_MemoryPerEntry       heap bytes the shown list holds per entry, 10,000 entries
//   BM_StartupVersusParse   a start-up to the end of the first frame with a 10,000-entry save,
//                           beyond the same with an empty save, against the JSON library's parse
//                           of that save's text
// and a scrolling frame of the 10,000-entry list in the window backend offscreen.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/program.h"
#include "battlepass/battle_pass_core.h"
#include "bench/bench_engine.h"
#include "catalogue/data_base_handler.h"
#include "catalogue/lookups.h"
#include "inventory/inventory_handler.h"
#include "inventory/inventory_layout.h"
#include "inventory/sell_all_item_panel.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/engine.h"
#include "platform/prefs/prefs_store.h"
#include "platform/sdl/gl.h"
#include "platform/sdl/window_backend.h"
#include "platform/ui/input.h"
#include "platform/ui/pooled_list.h"
#include "platform/ui/ui_system.h"
#include "shell/language_contoller.h"
#include "shell/layout_kit.h"
#include "state/storage.h"

namespace {

using engine::Object;
using Clock = std::chrono::steady_clock;

struct Game {
  std::unique_ptr<engine::Engine> eng;
  Object* panel = nullptr;
  Inventory::InventoryHandler* handler = nullptr;

  // An engine over the build's catalogue, an empty inventory, the inventory panel built hidden.
  // `dataDir` keeps the preferences in SQLite there; empty keeps them in memory.
  explicit Game(const std::filesystem::path& dataDir = {}) {
    eng = bench::MakeEngine(dataDir);
    DataBaseHandler::Init();
    BattlePassCore::Init();
    LanguageContoller::Reset();
    Storage::Init();
    Storage::RemoveItem(0);
    engine::BuildScope scope(eng->scene());
    Object* canvas = Object::CreateUI("Canvas");
    canvas->rectTransform()->Stretch();
    panel = LayoutKit::ScreenPanel("InventoryPanel", canvas, {"Inventory", "", ""}, true);
    InventoryLayout::BuildInventoryPanel(panel);
    handler = panel->GetComponent<Inventory::InventoryHandler>();
    panel->SetActive(false);
  }
  ~Game() { eng->scene().Clear(); }

  // `n` entries of mixed kinds: of every 20, 14 weapons (every 50th weapon with two stickers), 2
  // cases, 1 box, 1 gift and 2 fragments.
  void Fill(int n) {
    const auto& weapons = DataBaseHandler::WeaponDatabase().weapons;
    std::vector<int> plain;
    std::vector<int> stickers;
    for (const Weapon& w : weapons) {
      if (w.isFragment) continue;
      (w.isSticker ? stickers : plain).push_back(w.id);
    }
    const auto& cases = DataBaseHandler::CaseDatabase().cases;
    const auto& boxes = DataBaseHandler::BoxDatabase().boxes;
    for (int i = 0; i < n; ++i) {
      const int k = i % 20;
      if (k < 14) {
        Storage::AddItem(ItemType::Weapon,
                         Catalogue::ItemIdText(plain[static_cast<std::size_t>(i) % plain.size()]));
        if (i % 50 == 0 && !stickers.empty()) {
          CustomData& c = Storage::AddCustom(Storage::GetStorage().storageItems.back().storageId);
          c.CustomElementData.emplace_back(stickers[0], engine::Vec3{0, 0, 0});
          c.CustomElementData.emplace_back(stickers.back(), engine::Vec3{0, 0, 0});
        }
      } else if (k < 16) {
        Storage::AddItem(ItemType::Case, cases[static_cast<std::size_t>(i) % cases.size()].caseId);
      } else if (k < 17) {
        Storage::AddItem(ItemType::Box, boxes[static_cast<std::size_t>(i) % boxes.size()].boxId);
      } else if (k < 18) {
        Storage::AddItem(ItemType::Gift, "");
      } else {
        Storage::AddItem(ItemType::Fragment, std::to_string(798 + i % 6));
      }
    }
    Storage::Save();
  }

  void Show() { panel->SetActive(true); }
  // Hides the panel and runs the frame that sweeps the destroyed tiles.
  void Hide() {
    panel->SetActive(false);
    eng->Frame(1.0f / 60.0f);
  }
};

double ShowSeconds(Game& g) {
  const auto start = Clock::now();
  g.Show();
  const std::chrono::duration<double> took = Clock::now() - start;
  return took.count();
}

void BM_ShowInventoryPanel(benchmark::State& state) {
  Game g;
  g.Fill(static_cast<int>(state.range(0)));
  g.Show();  // the first listing stores every seen mark; later ones only read them
  g.Hide();
  for (auto _ : state) {
    state.SetIterationTime(ShowSeconds(g));
    state.PauseTiming();
    g.Hide();
    state.ResumeTiming();
  }
  g.Show();
  state.counters["rows"] = static_cast<double>(g.handler->RowCount());
}
BENCHMARK(BM_ShowInventoryPanel)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_HideInventoryPanel(benchmark::State& state) {
  Game g;
  g.Fill(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    g.Show();
    state.ResumeTiming();
    g.Hide();
  }
}
BENCHMARK(BM_HideInventoryPanel)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The best of `runs` showings and hidings of the list of `n` entries, in seconds.
struct ShowHide {
  double show = 1e9;
  double hide = 1e9;
  double changed = 1e9;  // a showing after one entry was added while hidden (the rows built anew)
};
ShowHide BestShowHide(int n, int runs) {
  Game g;
  g.Fill(n);
  g.Show();  // the first listing stores every seen mark; later ones only read them
  g.Hide();
  ShowHide best;
  for (int i = 0; i < runs; ++i) {
    best.show = std::min(best.show, ShowSeconds(g));
    const auto start = Clock::now();
    g.Hide();
    best.hide = std::min(best.hide, std::chrono::duration<double>(Clock::now() - start).count());
  }
  for (int i = 0; i < runs; ++i) {
    Storage::AddItem(ItemType::Gift, "");
    best.changed = std::min(best.changed, ShowSeconds(g));
    g.Hide();
  }
  return best;
}

// Showing and hiding 10,000 and 50,000 entries against 1,000, measured in one run.
void BM_ShowHideRatio(benchmark::State& state) {
  ShowHide small;
  ShowHide large;
  ShowHide huge;
  for (auto _ : state) {
    small = BestShowHide(1000, 5);
    large = BestShowHide(10000, 5);
    huge = BestShowHide(50000, 3);
  }
  state.counters["show_1k_ms"] = small.show * 1000;
  state.counters["show_10k_ms"] = large.show * 1000;
  state.counters["show_50k_ms"] = huge.show * 1000;
  state.counters["hide_1k_ms"] = small.hide * 1000;
  state.counters["hide_10k_ms"] = large.hide * 1000;
  state.counters["hide_50k_ms"] = huge.hide * 1000;
  state.counters["changed_show_1k_ms"] = small.changed * 1000;
  state.counters["changed_show_10k_ms"] = large.changed * 1000;
  state.counters["changed_show_50k_ms"] = huge.changed * 1000;
  state.counters["show_10k_to_1k"] = large.show / small.show;
  state.counters["hide_10k_to_1k"] = large.hide / small.hide;
  state.counters["show_50k_to_1k"] = huge.show / small.show;
  state.counters["hide_50k_to_1k"] = huge.hide / small.hide;
}
BENCHMARK(BM_ShowHideRatio)->Iterations(1)->Unit(benchmark::kMillisecond);

// The frame of the first press after the list was scrolled: the press hit-tests the tree as the
// scroll left it. 10,000 entries shown; each round scrolls three rows further and presses a tile.
void BM_FirstPressAfterScroll(benchmark::State& state) {
  Game g;
  g.Fill(static_cast<int>(state.range(0)));
  g.Show();
  for (int i = 0; i < 3; ++i) g.eng->Frame(1.0f / 60.0f);
  engine::RectTransform& content = *g.handler->_content->rectTransform();
  const float rowPitch = InventoryLayout::TILE_HEIGHT + InventoryLayout::TILE_SPACING_Y;
  float y = 0;
  double worst = 0;
  for (auto _ : state) {
    state.PauseTiming();
    y += 3 * rowPitch;
    content.anchoredPosition.y = y;
    g.eng->Frame(1.0f / 60.0f);  // the scroll's frame
    const engine::Rect view = g.eng->ui().CanvasRect(*g.handler->_content->parent());
    const engine::Vec2 finger{view.x + 180.0f, view.y + view.height - 200.0f};
    state.ResumeTiming();
    const auto start = Clock::now();
    g.eng->input().PointerPress(finger);
    g.eng->Frame(1.0f / 60.0f);
    worst = std::max(worst, std::chrono::duration<double>(Clock::now() - start).count());
    state.PauseTiming();
    g.eng->input().PointerRelease(finger);
    g.eng->Frame(1.0f / 60.0f);
    state.ResumeTiming();
  }
  state.counters["worst_ms"] = worst * 1000;
}
BENCHMARK(BM_FirstPressAfterScroll)->Arg(10000)->Iterations(20)->Unit(benchmark::kMillisecond);

double IdleFrameSeconds(int n) {
  Game g;
  g.Fill(n);
  g.Show();
  for (int i = 0; i < 5; ++i) g.eng->Frame(1.0f / 60.0f);
  double best = 1e9;
  for (int round = 0; round < 5; ++round) {
    const auto start = Clock::now();
    for (int i = 0; i < 20; ++i) g.eng->Frame(1.0f / 60.0f);
    best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count() / 20);
  }
  return best;
}

// An idle frame with the list shown, 50,000 entries against 1,000, in one run.
void BM_IdleFrameRatio(benchmark::State& state) {
  double small = 0;
  double huge = 0;
  for (auto _ : state) {
    small = IdleFrameSeconds(1000);
    huge = IdleFrameSeconds(50000);
  }
  state.counters["idle_1k_ms"] = small * 1000;
  state.counters["idle_50k_ms"] = huge * 1000;
  state.counters["idle_50k_to_1k"] = huge / small;
}
BENCHMARK(BM_IdleFrameRatio)->Iterations(1)->Unit(benchmark::kMillisecond);

std::size_t HeapInUse() {
  return mallinfo2().uordblks;
}

// What showing the list adds to the heap, per entry: rows, tiles and everything they hold.
void BM_MemoryPerEntry(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  double perEntry = 0;
  for (auto _ : state) {
    Game g;
    g.Fill(n);
    g.eng->Frame(1.0f / 60.0f);
    // From a list never shown: the rows, the pool of tiles and the seen marks the listing stores.
    const std::size_t before = HeapInUse();
    g.Show();
    g.eng->Frame(1.0f / 60.0f);
    const std::size_t after = HeapInUse();
    perEntry = (static_cast<double>(after) - static_cast<double>(before)) / n;
  }
  state.counters["bytes_per_entry"] = perEntry;
}
BENCHMARK(BM_MemoryPerEntry)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);

// One frame of dragging through the list, drawn by the window backend offscreen; the 1,000-entry
// list shows how much of the frame grows with the list.
void BM_ScrollFrame(benchmark::State& state) {
  Game g;
  g.Fill(static_cast<int>(state.range(0)));
  engine::WindowOptions w;
  w.offscreen = true;
  engine::sdl::WindowBackend backend(w);
  std::string error;
  if (!backend.Start(*g.eng, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  g.Show();
  for (int i = 0; i < 3; ++i) {
    g.eng->Frame(1.0f / 60.0f);
    backend.Present(g.eng->scene());
  }
  engine::RectTransform& content = *g.handler->_content->rectTransform();
  const float rowPitch = InventoryLayout::TILE_HEIGHT + InventoryLayout::TILE_SPACING_Y;
  float y = 10 * rowPitch;  // some way down the list
  backend.renderer().ResetStats();
  std::size_t drawn = 0;
  for (auto _ : state) {
    y += 37.0f;  // a finger's drag per frame
    content.anchoredPosition.y = y;
    g.eng->Frame(1.0f / 60.0f);
    backend.RenderOnly(g.eng->scene());
    glFinish();
  }
  drawn = g.eng->ui().CollectDrawList().size();
  const auto& s = backend.renderer().stats();
  using C = benchmark::Counter;
  state.counters["graphics_drawn"] = static_cast<double>(drawn);
  state.counters["draw_calls"] = C(static_cast<double>(s.drawCalls), C::kAvgIterations);
  state.counters["objects"] = static_cast<double>(g.eng->scene().objectCount());
  backend.Stop();
}
BENCHMARK(BM_ScrollFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

std::filesystem::path TempDataDir(const char* what) {
  const auto dir = std::filesystem::temp_directory_path() /
                   ("tc-inventory-bench-" + std::to_string(::getpid()) + "-" + what);
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// One save of the 10,000-entry document, written to SQLite at the frame's end as every save is.
void BM_SaveStorage10000(benchmark::State& state) {
  const auto dir = TempDataDir("save");
  {
    Game g(dir);
    g.Fill(10000);
    g.eng->Frame(1.0f / 60.0f);
    for (auto _ : state) {
      Storage::Save();
      g.eng->Frame(1.0f / 60.0f);
    }
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveStorage10000)->Unit(benchmark::kMillisecond);

// Selling 10,000 weapons from the confirmation, up to the frame that writes the result, against
// twenty saves of the 10,000-entry document: the goal is at most a quarter. With range 1 the
// inventory panel is showing the list when the player confirms, and the sold rows leave it.
void BM_SellAll10000VersusTwentySaves(benchmark::State& state) {
  const bool shown = state.range(0) != 0;
  const auto dir = TempDataDir(shown ? "sell-shown" : "sell");
  double sell = 0;
  double saves = 0;
  {
    Game g(dir);
    SellAll::SellAllItemPanel* panel =
        g.panel->GetComponentInChildren<SellAll::SellAllItemPanel>(true);
    for (auto _ : state) {
      state.PauseTiming();
      Storage::AddMoney(-Storage::Gold());
      for (int i = 0; i < 10000; ++i) Storage::AddItem(ItemType::Weapon, "1");
      g.eng->Frame(1.0f / 60.0f);
      auto start = Clock::now();
      for (int i = 0; i < 20; ++i) {
        Storage::Save();
        g.eng->Frame(1.0f / 60.0f);
      }
      saves = std::chrono::duration<double>(Clock::now() - start).count();
      if (shown) g.Show();
      panel->gameObject().SetActive(true);
      state.ResumeTiming();
      start = Clock::now();
      // With the list shown the sold rows leave it in place.
      panel->Sell();
      g.eng->Frame(1.0f / 60.0f);
      sell = std::chrono::duration<double>(Clock::now() - start).count();
      state.PauseTiming();
      if (shown) g.Hide();
      state.ResumeTiming();
    }
    state.counters["entries_left"] = static_cast<double>(Storage::GetStorage().storageItems.size());
  }
  state.counters["sell_ms"] = sell * 1000;
  state.counters["twenty_saves_ms"] = saves * 1000;
  state.counters["sell_to_twenty_saves"] = sell / saves;
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SellAll10000VersusTwentySaves)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// The calling thread's CPU time in seconds: on a shared machine it leaves out the time the thread
// waited for a core, which wall time does not.
double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The CPU time of every thread of the process, in seconds: work a run hands to other threads
// counts here too.
double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The best wall, main-thread CPU and process CPU time of some runs, in seconds.
struct Took {
  double wall = 1e9;
  double cpu = 1e9;
  double processCpu = 1e9;
  std::vector<double> walls;  // every run's, in order
  template <class F>
  void Run(F&& f) {
    const double cpuStart = ThreadCpuSeconds();
    const double processStart = ProcessCpuSeconds();
    const auto start = Clock::now();
    f();
    walls.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    wall = std::min(wall, walls.back());
    cpu = std::min(cpu, ThreadCpuSeconds() - cpuStart);
    processCpu = std::min(processCpu, ProcessCpuSeconds() - processStart);
  }
};

// A data directory holding a save of `n` entries whose seen marks are stored, and the options
// of a start-and-quit run of the program on it (headless, to the end of its first frame).
struct StartupCase {
  std::filesystem::path dir;
  app::Options options;
  std::string saveText;

  explicit StartupCase(int n) : dir(TempDataDir(("startup-" + std::to_string(n)).c_str())) {
    {
      Game g(dir);
      g.Fill(n);
      g.eng->prefs().setInt("Agreement", 1);
      g.eng->Frame(1.0f / 60.0f);
      saveText = Storage::StorageText();
    }
    const auto script = dir / "quit.txt";
    std::ofstream(script) << "quit\n";
    options.backend = app::BackendChoice::Headless;
    options.dataDir = dir;
    options.seed = 1;
    options.now = engine::LocalDateTime{2026, 12, 23, 12, 0, 0, 0};
    options.script = script;
    Run();  // the first run stores the seen marks and makes the day's backup
  }
  ~StartupCase() { std::filesystem::remove_all(dir); }
  void Run() const {
    std::ostringstream out;
    std::ostringstream err;
    app::RunProgram(options, {}, out, err);
  }
};

// What a save of n entries adds to a start-and-quit run, against the JSON library's parse of the
// save's text; in wall time and, less disturbed by other work on the machine, in the main
// thread's CPU time and in the whole process's (the save's integrity is checked on a thread of
// its own while it loads). The runs with the empty save and with the full one alternate, so both
// meet the same machine; each figure is the best of its 31 runs, which on a loaded machine
// comes closer to what the work itself costs than a few runs do.
void BM_StartupVersusParse(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Took empty;
  Took full;
  Took parse;
  for (auto _ : state) {
    const StartupCase none(0);
    const StartupCase save(n);
    for (int i = 0; i < 31; ++i) {
      empty.Run([&] { none.Run(); });
      full.Run([&] { save.Run(); });
      parse.Run([&] {
        const nlohmann::json doc = nlohmann::json::parse(save.saveText);
        benchmark::DoNotOptimize(doc.size());
      });
    }
  }
  state.counters["startup_empty_ms"] = empty.wall * 1000;
  state.counters["startup_save_ms"] = full.wall * 1000;
  state.counters["parse_ms"] = parse.wall * 1000;
  state.counters["added_to_parse"] = (full.wall - empty.wall) / parse.wall;
  state.counters["cpu_startup_empty_ms"] = empty.cpu * 1000;
  state.counters["cpu_startup_save_ms"] = full.cpu * 1000;
  state.counters["cpu_parse_ms"] = parse.cpu * 1000;
  state.counters["cpu_added_to_parse"] = (full.cpu - empty.cpu) / parse.cpu;
  state.counters["process_cpu_added_to_parse"] =
      (full.processCpu - empty.processCpu) / parse.processCpu;
  // The same ratio from the runs taken in pairs: the median of what each full run took beyond
  // the empty run just before it, against the median parse. A burst of other work on the machine
  // spoils a pair or two, not the median.
  std::vector<double> added;
  for (std::size_t i = 0; i < full.walls.size() && i < empty.walls.size(); ++i) {
    added.push_back(full.walls[i] - empty.walls[i]);
  }
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
  };
  state.counters["paired_added_to_parse"] = median(added) / median(parse.walls);
}
BENCHMARK(BM_StartupVersusParse)
    ->Arg(10000)
    ->Arg(50000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
