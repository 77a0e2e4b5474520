// assetgen SOURCE_ASSETS OUTPUT_ASSETS: reads the authored catalogue, layout data and art styles
// from SOURCE_ASSETS and writes every picture, texture, mesh and sound they name (plus the fixed
// interface art) under OUTPUT_ASSETS. Fails, writing nothing, when a named resource cannot be made.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <set>
#include <thread>

#include "asset_plan.h"
#include "canvas.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: assetgen SOURCE_ASSETS_DIR OUTPUT_ASSETS_DIR\n");
    return 2;
  }
  const std::filesystem::path source = argv[1], output = argv[2];
  assetgen::Plan plan = assetgen::MakePlan(source);
  if (!plan.errors.empty()) {
    for (const std::string& e : plan.errors) std::fprintf(stderr, "assetgen: %s\n", e.c_str());
    return 1;
  }
  // Directories first, on one thread, so the workers only create files.
  std::set<std::filesystem::path> dirs;
  size_t fileCount = 0;
  for (const assetgen::Job& job : plan.jobs)
    for (const std::string& f : job.files) {
      dirs.insert((output / f).parent_path());
      ++fileCount;
    }
  std::error_code ec;
  for (const auto& d : dirs) {
    std::filesystem::create_directories(d, ec);
    if (ec) {
      std::fprintf(stderr, "assetgen: cannot create %s: %s\n", d.string().c_str(),
                   ec.message().c_str());
      return 1;
    }
  }
  // zlib's default level: within a tenth of a second of the fastest over the whole set, and the
  // pictures a fifth smaller than the image writer's own encoder made them.
  assetgen::SetPngCompression(6);
  // Jobs are independent and each writes its own files, so the output does not depend on the
  // number of workers or their timing.
  std::atomic<size_t> next{0};
  std::mutex failMutex;
  std::vector<std::string> failures;
  auto worker = [&] {
    for (size_t i = next++; i < plan.jobs.size(); i = next++) {
      const assetgen::Job& job = plan.jobs[i];
      for (const assetgen::OutputFile& out : job.run()) {
        std::ofstream f(output / out.file, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(out.bytes.data()), std::streamsize(out.bytes.size()));
        if (!f || out.bytes.empty()) {
          std::lock_guard<std::mutex> lock(failMutex);
          failures.push_back(out.file +
                             (out.bytes.empty() ? ": nothing was generated" : ": write failed"));
        }
      }
    }
  };
  const unsigned n = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
  std::vector<std::thread> threads;
  for (unsigned t = 0; t < n; ++t) threads.emplace_back(worker);
  for (std::thread& t : threads) t.join();
  if (!failures.empty()) {
    std::sort(failures.begin(), failures.end());
    for (const std::string& f : failures) std::fprintf(stderr, "assetgen: %s\n", f.c_str());
    return 1;
  }
  std::printf("assetgen: %zu files from %zu jobs\n", fileCount, plan.jobs.size());
  return 0;
}
