// PrefsStore costs: one frame that sets 10,000 integers and commits them in one transaction, and
// one frame that rewrites a 600 KB text value (the size a large storage document reaches),
// against writing the same bytes to a plain file with the matching durability: fwrite + fflush
// (reaches the operating system, as the store's default commit does) and write + fsync (reaches
// the disk, as a commit with syncEachCommit does).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/prefs/sqlite_prefs_store.h"
#include "tests/common/temp_dir.h"

namespace {

namespace fs = std::filesystem;

using testing_support::TempDir;

constexpr std::size_t kDocumentBytes = 600 * 1024;

// The document of a frame. An added inventory entry shifts everything after it, so every frame's
// text differs from the last one throughout, not in one byte (SQLite skips rewriting pages whose
// bytes did not change, which would flatter the store).
std::string Document(int frame) {
  std::string d = std::to_string(frame);
  d.reserve(kDocumentBytes);
  while (d.size() < kDocumentBytes) d += "{\"storageId\":" + std::to_string(d.size()) + "},";
  d.resize(kDocumentBytes);
  return d;
}

engine::SqlitePrefsStore::Options WithSync(bool sync) {
  engine::SqlitePrefsStore::Options o;
  o.syncEachCommit = sync;
  return o;
}

void BM_SetInt10kThenCommit(benchmark::State& state) {
  TempDir dir;
  engine::SqlitePrefsStore store(dir.path(), WithSync(state.range(0) != 0));
  std::vector<std::string> keys;
  for (int i = 0; i < 10'000; ++i) keys.push_back("VIZEREDEZ_/" + std::to_string(i) + "_cases");
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    for (const std::string& k : keys) store.setInt(k, frame);
    store.Commit();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(keys.size()));
}
BENCHMARK(BM_SetInt10kThenCommit)->ArgName("sync")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_Rewrite600KbTextInStore(benchmark::State& state) {
  TempDir dir;
  engine::SqlitePrefsStore store(dir.path(), WithSync(state.range(0) != 0));
  const std::vector<std::string> documents = {Document(1), Document(22)};
  store.setString("Storage", documents[0]);
  store.Commit();
  std::size_t frame = 0;
  for (auto _ : state) {
    store.setString("Storage", documents[++frame % 2]);
    store.Commit();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kDocumentBytes));
}
BENCHMARK(BM_Rewrite600KbTextInStore)
    ->ArgName("sync")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

void BM_Rewrite600KbPlainFileFwriteFflush(benchmark::State& state) {
  TempDir dir;
  const std::vector<std::string> documents = {Document(1), Document(22)};
  std::FILE* f = std::fopen((dir.path() / "storage.json").c_str(), "wb");
  std::size_t frame = 0;
  for (auto _ : state) {
    const std::string& document = documents[++frame % 2];
    std::fseek(f, 0, SEEK_SET);
    std::fwrite(document.data(), 1, document.size(), f);
    std::fflush(f);
  }
  std::fclose(f);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kDocumentBytes));
}
BENCHMARK(BM_Rewrite600KbPlainFileFwriteFflush)->Unit(benchmark::kMillisecond);

void BM_Rewrite600KbPlainFileWriteFsync(benchmark::State& state) {
  TempDir dir;
  const std::vector<std::string> documents = {Document(1), Document(22)};
  const int fd = open((dir.path() / "storage.json").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::size_t frame = 0;
  for (auto _ : state) {
    const std::string& document = documents[++frame % 2];
    if (pwrite(fd, document.data(), document.size(), 0) != static_cast<ssize_t>(document.size())) {
      state.SkipWithError("write failed");
      break;
    }
    fsync(fd);
  }
  close(fd);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kDocumentBytes));
}
BENCHMARK(BM_Rewrite600KbPlainFileWriteFsync)->Unit(benchmark::kMillisecond);

}  // namespace
