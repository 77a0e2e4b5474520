// Storage costs on a large inventory, through the real prefs.sqlite:
// - one save of the document and the frame's commit that writes it (the unit the others are
//   measured in);
// - removing every entry one RemoveItem at a time, each saving, then the frame's commit — in the
//   order selling everything walks the list, and in a random order — for 1,000 and 10,000 entries
//   (the ratio of the two shows how the cost grows);
// - Storage::Init on the stored documents of a 10,000-entry save, against a new player's save and
//   against parsing the same text with the JSON library alone;
// - each document's one-pass reader against the JSON library's parse of the same text.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_engine.h"
#include "platform/engine.h"
#include "platform/prefs/prefs_store.h"
#include "platform/prefs/record_json.h"
#include "state/custom_storage.h"
#include "state/pref_keys.h"
#include "state/storage.h"
#include "state/storage_main.h"
#include "tests/common/temp_dir.h"

namespace {

namespace fs = std::filesystem;

using testing_support::TempDir;

using bench::MakeEngine;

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

// The two stored documents of a heavy player: `entries` entries, and one weapon in forty carrying
// one or two stickers somewhere on its model (about 38 KB of customisations for 10,000 entries).
struct Documents {
  std::string main;
  std::string custom;
};

Documents DocumentTexts(int entries) {
  auto eng = MakeEngine({});
  Fill(entries);
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> along(-0.6f, 0.6f);
  std::vector<int> weapons;
  for (const StorageItem& item : Storage::GetStorage().storageItems) {
    if (item.itemType == ItemType::Weapon) weapons.push_back(item.storageId);
  }
  for (std::size_t i = 0; i < weapons.size(); i += 40) {
    CustomData& custom = Storage::AddCustom(weapons[i]);
    for (std::size_t k = 0; k <= i / 40 % 2; ++k) {
      custom.CustomElementData.emplace_back(2000 + static_cast<int>(i % 300),
                                            engine::Vec3{along(rng), along(rng), along(rng)});
    }
  }
  return {Storage::StorageText(), Storage::CustomStorageText()};
}

void BM_InitLoad(benchmark::State& state) {
  const Documents docs = DocumentTexts(static_cast<int>(state.range(0)));
  auto eng = MakeEngine({});
  eng->prefs().setString(PrefKeys::STORAGE, docs.main);
  eng->prefs().setString(PrefKeys::ADDITIONAL_STORAGE, docs.custom);
  for (auto _ : state) {
    if (Storage::Init() != Storage::InitResult::Loaded) state.SkipWithError("not loaded");
  }
  state.counters["bytes"] = static_cast<double>(docs.main.size() + docs.custom.size());
}
BENCHMARK(BM_InitLoad)->Arg(10000)->Unit(benchmark::kMillisecond);

// Start-up of a new player's save (the two documents of the starting gift), which BM_InitLoad's
// extra cost is measured from.
void BM_InitLoadEmpty(benchmark::State& state) {
  const Documents docs = DocumentTexts(1);
  auto eng = MakeEngine({});
  eng->prefs().setString(PrefKeys::STORAGE, docs.main);
  eng->prefs().setString(PrefKeys::ADDITIONAL_STORAGE, docs.custom);
  for (auto _ : state) {
    if (Storage::Init() != Storage::InitResult::Loaded) state.SkipWithError("not loaded");
  }
}
BENCHMARK(BM_InitLoadEmpty)->Unit(benchmark::kMillisecond);

void BM_ParseOnly(benchmark::State& state) {
  const Documents docs = DocumentTexts(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    engine::RecordJson j = engine::RecordJson::parse(docs.main);
    benchmark::DoNotOptimize(j);
  }
  state.counters["bytes"] = static_cast<double>(docs.main.size());
}
BENCHMARK(BM_ParseOnly)->Arg(10000)->Unit(benchmark::kMillisecond);

// The per-byte cost of each one-pass reader beside the JSON library's parse of the same text
// (the library's own document type): the pairs below run on the same 10,000-entry documents, and
// the bytes_per_second counters compare directly.
template <class Read>
void ReadEachTime(benchmark::State& state, const std::string& text, Read read) {
  for (auto _ : state) {
    auto doc = read(text);
    benchmark::DoNotOptimize(doc);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(text.size()));
  state.counters["bytes"] = static_cast<double>(text.size());
}

void BM_MainOnePassReader(benchmark::State& state) {
  const Documents docs = DocumentTexts(static_cast<int>(state.range(0)));
  ReadEachTime(state, docs.main, [&](const std::string& text) {
    std::optional<StorageMain> doc = ReadUsualStorageMain(text);
    if (!doc) state.SkipWithError("not the usual shape");
    return doc;
  });
}
BENCHMARK(BM_MainOnePassReader)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_MainParseOnlyPlainJson(benchmark::State& state) {
  const Documents docs = DocumentTexts(static_cast<int>(state.range(0)));
  ReadEachTime(state, docs.main,
               [](const std::string& text) { return nlohmann::json::parse(text); });
}
BENCHMARK(BM_MainParseOnlyPlainJson)->Arg(10000)->Unit(benchmark::kMillisecond);

// The library's parse without building a document: only the syntax check of every byte.
void BM_MainAcceptOnly(benchmark::State& state) {
  const Documents docs = DocumentTexts(static_cast<int>(state.range(0)));
  ReadEachTime(state, docs.main,
               [](const std::string& text) { return nlohmann::json::accept(text); });
}
BENCHMARK(BM_MainAcceptOnly)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_CustomOnePassReader(benchmark::State& state) {
  const Documents docs = DocumentTexts(static_cast<int>(state.range(0)));
  ReadEachTime(state, docs.custom, [&](const std::string& text) {
    std::optional<CustomStorage> doc = ReadUsualCustomStorage(text);
    if (!doc) state.SkipWithError("not the usual shape");
    return doc;
  });
}
BENCHMARK(BM_CustomOnePassReader)->Arg(10000)->Unit(benchmark::kMillisecond);

// What the customisation document cost before it had a one-pass reader.
void BM_CustomGeneralReader(benchmark::State& state) {
  const Documents docs = DocumentTexts(static_cast<int>(state.range(0)));
  ReadEachTime(state, docs.custom, [&](const std::string& text) {
    std::optional<CustomStorage> doc = engine::FromRecordJson<CustomStorage>(text);
    if (!doc) state.SkipWithError("not read");
    return doc;
  });
}
BENCHMARK(BM_CustomGeneralReader)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_CustomParseOnlyPlainJson(benchmark::State& state) {
  const Documents docs = DocumentTexts(static_cast<int>(state.range(0)));
  ReadEachTime(state, docs.custom,
               [](const std::string& text) { return nlohmann::json::parse(text); });
}
BENCHMARK(BM_CustomParseOnlyPlainJson)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_CustomAcceptOnly(benchmark::State& state) {
  const Documents docs = DocumentTexts(static_cast<int>(state.range(0)));
  ReadEachTime(state, docs.custom,
               [](const std::string& text) { return nlohmann::json::accept(text); });
}
BENCHMARK(BM_CustomAcceptOnly)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
