// Pictures decoded off the main thread: a few worker threads read a PNG file, decode it and make
// its mip chain, so the frame that shows a picture (or a frame before it) only has to send the
// pixels to the GPU. Jobs are keyed by asset path and each path is decoded once; the asset store
// asks for a path ahead of time (Start) and takes the result when it needs it (Take, which waits
// for a job still running). The CPU the workers spend is counted, so the frame log can show it
// beside the main thread's.
//
// A build without threads (the web build) makes no workers: the jobs queue up and are decoded on
// the caller's thread, a few each frame by DecodeQueued, or at once by Take when a picture is due.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace engine {

class Texture;

class DecodeWorker {
 public:
  // What a job gives: the texture, or nothing and the message saying why.
  struct Result {
    std::shared_ptr<const Texture> texture;
    std::string error;
  };
  // Reads and decodes one picture (called on a worker thread).
  using Decode = std::function<Result(const std::string& path)>;

  // `threads` 0 picks from the machine (at most 4, leaving a core to the main thread); a negative
  // count, or a build without threads, makes no workers (see DecodeQueued).
  explicit DecodeWorker(Decode decode, int threads = 0);
  ~DecodeWorker();
  DecodeWorker(const DecodeWorker&) = delete;
  DecodeWorker& operator=(const DecodeWorker&) = delete;

  // Queues `path` unless it is queued, running or done and not yet taken.
  void Start(std::string_view path);
  // True when `path` was started and not yet taken.
  bool Has(std::string_view path);
  // True when `path` is done (Take will not wait).
  bool Ready(std::string_view path);
  // The result of `path`, waiting for it when still queued or running; nothing when it was never
  // started. A taken path is forgotten here.
  std::optional<Result> Take(std::string_view path);
  // Paths done and not yet taken, in the order they were started.
  std::vector<std::string> Done();
  // Without workers: decodes queued jobs on this thread, in the order they were started, until
  // `budgetSeconds` have passed (at least one job when any is queued). Returns the jobs decoded;
  // 0 at once when there are workers.
  int DecodeQueued(double budgetSeconds);
  bool hasWorkers() const { return !threads_.empty(); }

  // Whether this build can start threads at all.
  static constexpr bool kThreadsAvailable =
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
      false;
#else
      true;
#endif

  // CPU seconds all workers have spent decoding so far.
  double cpuSeconds() const {
    return static_cast<double>(cpuNanos_.load()) * 1e-9;
  }

 private:
  struct Job {
    std::string path;
    bool done = false;
    Result result;
  };
  void Run();

  Decode decode_;
  std::mutex mutex_;
  std::condition_variable wake_;  // work queued, or stopping
  std::condition_variable done_;  // a job finished
  std::deque<std::shared_ptr<Job>> queue_;
  std::map<std::string, std::shared_ptr<Job>, std::less<>> jobs_;  // started, not taken
  std::vector<std::string> order_;                                 // start order of jobs_
  std::vector<std::thread> threads_;
  std::atomic<long long> cpuNanos_{0};
  bool stopping_ = false;
};

}  // namespace engine
