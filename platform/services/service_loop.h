// ServiceLoop: how the outside services reach the main thread. Their callbacks never run inside
// the call that asked for them; they are queued here and run from the frame loop (an input-phase
// hook of the scene), on the next frame or once some real seconds have passed. Services that keep
// watching something (a countdown, a file, a schedule) register a ticker that runs every frame.
#pragma once

#include <functional>
#include <vector>

namespace engine {

class Scene;

class ServiceLoop {
 public:
  explicit ServiceLoop(Scene& scene);
  ~ServiceLoop();
  ServiceLoop(const ServiceLoop&) = delete;
  ServiceLoop& operator=(const ServiceLoop&) = delete;

  // Real seconds since the scene started (its unscaled time): the time base of every delay.
  double now() const;

  // Runs `fn` from the frame loop on the next frame (never during the current call). `owner`
  // (optional) lets CancelOwner drop every callback of a service that goes away.
  int Post(std::function<void()> fn, const void* owner = nullptr) {
    return PostAfter(0.0, std::move(fn), owner);
  }
  // Runs `fn` from the first frame, after this one, at which `seconds` of real time have passed.
  // Callbacks that come due on the same frame run in the order of their due time, then of posting.
  int PostAfter(double seconds, std::function<void()> fn, const void* owner = nullptr);
  // Drops a queued callback that has not run yet.
  void Cancel(int id);
  void CancelOwner(const void* owner);
  bool IsQueued(int id) const;

  // Runs `fn` on every frame before the due callbacks, until removed.
  int AddTicker(std::function<void()> fn);
  void RemoveTicker(int id);

  // One frame's work: the tickers, then the callbacks that are due. Installed as the hook.
  void RunFrame();

 private:
  struct Entry {
    int id = 0;
    double due = 0;
    long long postedFrame = 0;
    const void* owner = nullptr;
    std::function<void()> fn;
  };
  struct Ticker {
    int id = 0;
    std::function<void()> fn;
  };

  Scene& scene_;
  int hook_ = 0;
  int nextId_ = 0;
  std::vector<Entry> queue_;
  std::vector<Entry> running_;  // the batch being run by RunFrame
  std::vector<Ticker> tickers_;
};

}  // namespace engine
