// The worker threads and the job table.
#include "platform/assets/decode_worker.h"

#include <time.h>

#include <algorithm>
#include <chrono>

namespace engine {

namespace {

// CPU time of the calling thread, not wall time, so a thread blocked on a read or a lock adds
// nothing. Only the difference of two readings taken on the same thread means anything.
long long ThreadCpuNanos() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

}  // namespace

DecodeWorker::DecodeWorker(Decode decode, int threads) : decode_(std::move(decode)) {
  if (!kThreadsAvailable || threads < 0) return;
  if (threads == 0) {
    // hardware_concurrency may return 0 when the count is unknown; the clamp then still gives one
    // worker. 3 cores give 2 workers, 8 give 4.
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    threads = std::clamp(cores - 1, 1, 4);
  }
  // Started in the body, when the members Run uses are already initialised, even those declared
  // after `threads_`.
  for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { Run(); });
}

DecodeWorker::~DecodeWorker() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Set under the mutex, so a worker that has just tested its wait condition cannot miss the
    // wake-up. Queued jobs are dropped, but a decode already running is finished before join
    // returns.
    stopping_ = true;
    queue_.clear();
  }
  wake_.notify_all();
  for (std::thread& t : threads_) t.join();
}

void DecodeWorker::Start(std::string_view path) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (jobs_.find(path) != jobs_.end()) return;
    auto job = std::make_shared<Job>();
    job->path = std::string(path);
    jobs_.emplace(job->path, job);
    order_.push_back(job->path);
    // Pushed last because the move empties `job`. The queue and `jobs_` now share the same Job.
    queue_.push_back(std::move(job));
  }
  wake_.notify_one();
}

bool DecodeWorker::Has(std::string_view path) {
  std::lock_guard<std::mutex> lock(mutex_);
  return jobs_.find(path) != jobs_.end();
}

bool DecodeWorker::Ready(std::string_view path) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = jobs_.find(path);
  return it != jobs_.end() && it->second->done;
}

std::optional<DecodeWorker::Result> DecodeWorker::Take(std::string_view path) {
  std::shared_ptr<Job> job;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    auto it = jobs_.find(path);
    if (it == jobs_.end()) return std::nullopt;
    job = it->second;
    // Still queued: decode it here rather than wait behind other jobs.
    auto queued = std::find(queue_.begin(), queue_.end(), job);
    if (queued != queue_.end()) {
      // Once it is off the queue no worker can pick the job up, so it can be decoded with the
      // mutex released.
      queue_.erase(queued);
      lock.unlock();
      job->result = decode_(job->path);
      lock.lock();
      job->done = true;
    }
    // Passes at once when the job was decoded above or earlier; otherwise a worker has it, and Run
    // signals when it is done.
    done_.wait(lock, [&] { return job->done; });
    jobs_.erase(job->path);
    std::erase(order_, job->path);
  }
  return std::move(job->result);
}

std::vector<std::string> DecodeWorker::Done() {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<std::string> out;
  // Walks `order_` because `jobs_` is sorted by path, not by start.
  for (const std::string& p : order_) {
    auto it = jobs_.find(p);
    if (it != jobs_.end() && it->second->done) out.push_back(p);
  }
  return out;
}

int DecodeWorker::DecodeQueued(double budgetSeconds) {
  if (!threads_.empty()) return 0;
  const auto start = std::chrono::steady_clock::now();
  int decoded = 0;
  for (;;) {
    std::shared_ptr<Job> job;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (queue_.empty()) break;
      // The clock is tested only between jobs, and not before the first: a budget of 0 still
      // decodes one, and a slow picture can overrun the budget.
      if (decoded > 0) {
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
        if (spent.count() >= budgetSeconds) break;
      }
      job = std::move(queue_.front());
      queue_.pop_front();
    }
    const long long before = ThreadCpuNanos();
    Result r = decode_(job->path);
    cpuNanos_ += ThreadCpuNanos() - before;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      job->result = std::move(r);
      job->done = true;
    }
    ++decoded;
  }
  return decoded;
}

void DecodeWorker::Run() {
  for (;;) {
    std::shared_ptr<Job> job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
      // Tested before the queue is touched, since on stopping the queue may be empty.
      if (stopping_) return;
      job = std::move(queue_.front());
      queue_.pop_front();
    }
    const long long before = ThreadCpuNanos();
    Result r = decode_(job->path);
    cpuNanos_ += ThreadCpuNanos() - before;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // The result goes in before `done`, under one lock, so whoever sees `done` finds the result
      // complete.
      job->result = std::move(r);
      job->done = true;
    }
    // Wakes all waiters, as each waits for its own job and a single wake-up could reach the wrong
    // one.
    done_.notify_all();
  }
}

}  // namespace engine
