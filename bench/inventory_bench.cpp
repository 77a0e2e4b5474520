// Inventory costs over the real catalogue: showing and hiding the panel with 1,000 and 10,000
// mixed entries (and the ratio of the two, about 10 when linear), a scrolling frame of the
// 10,000-entry list in the window backend offscreen with the graphics it draws (the visible tiles
// only), and selling 10,000 weapons against twenty saves of the 10,000-entry document.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "battlepass/battle_pass_core.h"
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
    engine::EngineOptions o;
    o.dataDir = dataDir;
    o.now = engine::LocalDateTime{2026, 12, 23, 12, 0, 0, 0};
    o.seed = 1;
    eng = std::make_unique<engine::Engine>(o);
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
  state.counters["tiles"] = static_cast<double>(g.handler->_items.size());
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

// Showing 10,000 entries against 1,000: about 10 when the cost grows linearly.
void BM_ShowRatio10000To1000(benchmark::State& state) {
  double ratio = 0;
  for (auto _ : state) {
    double seconds[2] = {0, 0};
    const int sizes[2] = {1000, 10000};
    for (int s = 0; s < 2; ++s) {
      Game g;
      g.Fill(sizes[s]);
      g.Show();
      g.Hide();
      double best = 1e9;
      for (int i = 0; i < 3; ++i) {
        best = std::min(best, ShowSeconds(g));
        g.Hide();
      }
      seconds[s] = best;
    }
    ratio = seconds[1] / seconds[0];
  }
  state.counters["ratio_10000_to_1000"] = ratio;
}
BENCHMARK(BM_ShowRatio10000To1000)->Iterations(1)->Unit(benchmark::kMillisecond);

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
// twenty saves of the 10,000-entry document: the ratio must stay at or below 1. With range 1 the
// inventory panel is showing the 10,000 tiles when the player confirms, and the sale ends as the
// panel controller ends it, hiding the list and showing it again (rebuilt, now without weapons).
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
      panel->Sell();
      if (shown) {
        // What the panel controller's OpenInventoryPanel does after the sale.
        g.panel->SetActive(false);
        g.panel->SetActive(true);
      }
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

}  // namespace
