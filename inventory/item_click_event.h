// ItemClickEvent: the event every shown inventory tile listens to, raised with the pressed tile's
// storage id. Tens of thousands of tiles subscribe when a list is shown and unsubscribe when it is
// hidden, so both take constant time (slots reused by generation). Like the engine's events it
// tolerates (un)subscription during a raise: removed handlers are skipped, added ones wait.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace Inventory {

class ItemClickEvent {
 public:
  using Handler = std::function<void(int)>;
  using Id = std::uint64_t;  // 0 is never a subscription

  Id Subscribe(Handler handler);
  void Unsubscribe(Id id);
  void Clear();
  bool HasSubscribers() const { return _live > 0; }
  int SubscriberCount() const { return _live; }
  void Raise(int storageId);

 private:
  struct Slot {
    Handler handler;
    std::uint32_t generation = 0;  // bumped when the slot is freed, so stale ids miss
    std::uint64_t serial = 0;      // when it was subscribed; later than a raise's start: skipped
    bool live = false;
  };
  void Free(std::uint32_t index);

  std::vector<Slot> _slots;
  std::vector<std::uint32_t> _free;
  std::vector<std::uint32_t> _freeAfterRaise;  // unsubscribed while a raise runs
  std::uint64_t _nextSerial = 1;
  int _live = 0;
  int _raising = 0;
};

}  // namespace Inventory
