// ServiceLoop: the queue of service callbacks and the per-frame tickers.
#include "platform/services/service_loop.h"

#include <algorithm>
#include <utility>

#include "platform/core/scene.h"

namespace engine {

ServiceLoop::ServiceLoop(Scene& scene) : scene_(scene) {
  hook_ = scene_.AddHook(FramePhase::Input, [this] { RunFrame(); });
}

ServiceLoop::~ServiceLoop() {
  scene_.RemoveHook(hook_);
}

double ServiceLoop::now() const {
  return scene_.time.unscaledTime;
}

int ServiceLoop::PostAfter(double seconds, std::function<void()> fn, const void* owner) {
  const int id = ++nextId_;
  queue_.push_back(
      Entry{id, now() + std::max(0.0, seconds), scene_.time.frameCount, owner, std::move(fn)});
  return id;
}

void ServiceLoop::CancelOwner(const void* owner) {
  if (!owner) return;
  std::erase_if(queue_, [owner](const Entry& e) { return e.owner == owner; });
  for (Entry& e : running_) {
    if (e.owner == owner) e.fn = nullptr;
  }
}

void ServiceLoop::Cancel(int id) {
  std::erase_if(queue_, [id](const Entry& e) { return e.id == id; });
  // A callback of the batch now running may cancel a later one of the same batch.
  for (Entry& e : running_) {
    if (e.id == id) e.fn = nullptr;
  }
}

bool ServiceLoop::IsQueued(int id) const {
  auto match = [id](const Entry& e) { return e.id == id && e.fn; };
  return std::any_of(queue_.begin(), queue_.end(), match) ||
         std::any_of(running_.begin(), running_.end(), match);
}

int ServiceLoop::AddTicker(std::function<void()> fn) {
  const int id = ++nextId_;
  tickers_.push_back(Ticker{id, std::move(fn)});
  return id;
}

void ServiceLoop::RemoveTicker(int id) {
  std::erase_if(tickers_, [id](const Ticker& t) { return t.id == id; });
}

void ServiceLoop::RunFrame() {
  // Tickers may add or remove tickers; run the ones present at the start that are still there.
  std::vector<int> ids;
  ids.reserve(tickers_.size());
  for (const Ticker& t : tickers_) ids.push_back(t.id);
  for (int id : ids) {
    auto it = std::find_if(tickers_.begin(), tickers_.end(),
                           [id](const Ticker& t) { return t.id == id; });
    if (it == tickers_.end()) continue;
    std::function<void()> fn = it->fn;  // the ticker may remove itself while it runs
    fn();
  }

  // Take what is due now; callbacks posted while these run wait for a later frame.
  const double t = now();
  const long long frame = scene_.time.frameCount;
  running_.clear();
  for (auto it = queue_.begin(); it != queue_.end();) {
    if (it->due <= t && it->postedFrame < frame) {
      running_.push_back(std::move(*it));
      it = queue_.erase(it);
    } else {
      ++it;
    }
  }
  std::stable_sort(running_.begin(), running_.end(),
                   [](const Entry& a, const Entry& b) { return a.due < b.due; });
  for (std::size_t i = 0; i < running_.size(); ++i) {
    std::function<void()> fn = std::move(running_[i].fn);
    running_[i].fn = nullptr;
    if (fn) fn();
  }
  running_.clear();
}

}  // namespace engine
