// Storage costs on a large inventory, through the real prefs.sqlite:
// - one save of the document and the frame's commit that writes it (the unit the others are
//   measured in);
// - removing every entry one RemoveItem at a time, each saving, then the frame's commit — in the
//   order selling everything walks the list, and in a random order — for 1,000 and 10,000 entries
//   (the ratio of the two shows how the cost grows);
// - Storage::Init on a stored 10,000-entry document, against parsing the same text with the JSON
//   library alone.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/prefs/prefs_store.h"
#include "platform/prefs/record_json.h"
#include "state/pref_keys.h"
#include "state/storage.h"
#include "tests/common/temp_dir.h"

namespace {

namespace fs = std::filesystem;

using testing_support::TempDir;

std::unique_ptr<engine::Engine> MakeEngine(const fs::path& dir) {
  engine::EngineOptions o;
  o.dataDir = dir;
  o.now = engine::LocalDateTime{2026, 12, 23, 12, 0, 0, 0};
  o.seed = 1;
  return std::make_unique<engine::Engine>(o);
}

// A heavy player's inventory: mostly weapons, some cases, boxes and fragments, after the gift.
void Fill(int entries) {
  Storage::Init();
  for (int i = 1; i < entries; ++i) {
    switch (i % 10) {
      case 0:
        Storage::AddItem(ItemType::Case, "case_" + std::to_string(i % 37));
        break;
      case 5:
        Storage::AddItem(ItemType::Fragment, std::to_string(800 + i % 4));
        break;
      case 7:
        Storage::AddItem(ItemType::Box, "box_" + std::to_string(i % 11));
        break;
      default:
        Storage::AddItem(ItemType::Weapon, std::to_string(100 + i % 2900));
        break;
    }
  }
}

void BM_SaveAndCommit(benchmark::State& state) {
  TempDir dir;
  auto eng = MakeEngine(dir.path());
  Fill(static_cast<int>(state.range(0)));
  eng->prefs().Commit();
  for (auto _ : state) {
    Storage::Save();
    eng->prefs().Commit();
  }
  state.counters["bytes"] = static_cast<double>(eng->prefs().getString(PrefKeys::STORAGE).size());
}
BENCHMARK(BM_SaveAndCommit)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void RemoveEvery(benchmark::State& state, bool shuffled) {
  TempDir dir;
  auto eng = MakeEngine(dir.path());
  const int n = static_cast<int>(state.range(0));
  std::mt19937 rng(7);
  for (auto _ : state) {
    state.PauseTiming();
    Fill(n);
    eng->prefs().Commit();
    std::vector<int> ids;
    for (const StorageItem& item : Storage::GetStorage().storageItems)
      ids.push_back(item.storageId);
    if (shuffled) std::shuffle(ids.begin(), ids.end(), rng);
    state.ResumeTiming();

    for (int id : ids) Storage::RemoveItem(id);
    eng->prefs().Commit();
  }
  if (!Storage::GetStorage().storageItems.empty()) state.SkipWithError("entries left");
}

void BM_RemoveEveryEntryInListOrder(benchmark::State& state) {
  RemoveEvery(state, false);
}
void BM_RemoveEveryEntryInRandomOrder(benchmark::State& state) {
  RemoveEvery(state, true);
}
BENCHMARK(BM_RemoveEveryEntryInListOrder)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RemoveEveryEntryInRandomOrder)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The stored text of a 10,000-entry document.
std::string DocumentText(int entries) {
  auto eng = MakeEngine({});
  Fill(entries);
  return Storage::StorageText();
}

void BM_InitLoad(benchmark::State& state) {
  const std::string text = DocumentText(static_cast<int>(state.range(0)));
  auto eng = MakeEngine({});
  eng->prefs().setString(PrefKeys::STORAGE, text);
  eng->prefs().setString(PrefKeys::ADDITIONAL_STORAGE, R"({"CustomDataItem":[]})");
  for (auto _ : state) {
    if (Storage::Init() != Storage::InitResult::Loaded) state.SkipWithError("not loaded");
  }
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_InitLoad)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ParseOnly(benchmark::State& state) {
  const std::string text = DocumentText(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    engine::RecordJson j = engine::RecordJson::parse(text);
    benchmark::DoNotOptimize(j);
  }
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ParseOnly)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ParseOnlyPlainJson(benchmark::State& state) {
  const std::string text = DocumentText(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    nlohmann::json j = nlohmann::json::parse(text);
    benchmark::DoNotOptimize(j);
  }
}
BENCHMARK(BM_ParseOnlyPlainJson)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
