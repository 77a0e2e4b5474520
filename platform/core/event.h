// Events with subscribers: they know whether anyone listens, and subscribing or unsubscribing
// while the event is being raised is safe (a handler removed during a raise is not called after
// its removal; one added during a raise is called from the next raise on).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;
  using Id = std::uint64_t;

  // Subscribes a handler; `owner` (optional) lets one call remove every handler of that owner.
  Id Subscribe(Handler h, const void* owner = nullptr) {
    const Id id = ++nextId_;
    entries_->push_back(Entry{id, owner, std::make_shared<Handler>(std::move(h)), true});
    return id;
  }
  void Unsubscribe(Id id) {
    for (auto& e : *entries_) {
      if (e.id == id) e.live = false;
    }
    Compact();
  }
  void UnsubscribeOwner(const void* owner) {
    if (!owner) return;
    for (auto& e : *entries_) {
      if (e.owner == owner) e.live = false;
    }
    Compact();
  }
  void Clear() {
    for (auto& e : *entries_) e.live = false;
    Compact();
  }
  bool HasSubscribers() const {
    for (const auto& e : *entries_) {
      if (e.live) return true;
    }
    return false;
  }
  int SubscriberCount() const {
    int n = 0;
    for (const auto& e : *entries_) n += e.live ? 1 : 0;
    return n;
  }

  void Raise(Args... args) {
    // Iterate a snapshot of the list; liveness is re-checked on the shared list before each call.
    auto list = entries_;
    ++raising_;
    const std::size_t n = list->size();
    for (std::size_t i = 0; i < n && i < list->size(); ++i) {
      if (!(*list)[i].live) continue;
      std::shared_ptr<Handler> h = (*list)[i].handler;
      (*h)(args...);
    }
    --raising_;
    Compact();
  }

 private:
  struct Entry {
    Id id;
    const void* owner;
    std::shared_ptr<Handler> handler;
    bool live;
  };
  void Compact() {
    if (raising_ > 0) return;
    std::erase_if(*entries_, [](const Entry& e) { return !e.live; });
  }

  std::shared_ptr<std::vector<Entry>> entries_ = std::make_shared<std::vector<Entry>>();
  Id nextId_ = 0;
  int raising_ = 0;
};

}  // namespace engine
