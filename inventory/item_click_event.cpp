// The tile click event's slots.
#include "inventory/item_click_event.h"

#include <utility>

namespace Inventory {

namespace {

constexpr ItemClickEvent::Id MakeId(std::uint32_t index, std::uint32_t generation) {
  return (static_cast<ItemClickEvent::Id>(generation) << 32) |
         (static_cast<ItemClickEvent::Id>(index) + 1);
}

}  // namespace

ItemClickEvent::Id ItemClickEvent::Subscribe(Handler handler) {
  std::uint32_t index = 0;
  if (!_free.empty()) {
    index = _free.back();
    _free.pop_back();
  } else {
    index = static_cast<std::uint32_t>(_slots.size());
    _slots.emplace_back();
  }
  Slot& slot = _slots[index];
  slot.handler = std::move(handler);
  slot.serial = _nextSerial++;
  slot.live = true;
  ++_live;
  return MakeId(index, slot.generation);
}

void ItemClickEvent::Unsubscribe(Id id) {
  const std::uint64_t low = id & 0xFFFFFFFFu;
  if (low == 0 || low > _slots.size()) return;
  const auto index = static_cast<std::uint32_t>(low - 1);
  Slot& slot = _slots[index];
  if (!slot.live || slot.generation != static_cast<std::uint32_t>(id >> 32)) return;
  slot.live = false;
  --_live;
  // The handler may be the one running now; it is released once the raise is over.
  if (_raising > 0) {
    _freeAfterRaise.push_back(index);
  } else {
    Free(index);
  }
}

void ItemClickEvent::Clear() {
  for (std::uint32_t i = 0; i < _slots.size(); ++i) {
    if (!_slots[i].live) continue;
    Unsubscribe(MakeId(i, _slots[i].generation));
  }
}

void ItemClickEvent::Free(std::uint32_t index) {
  Slot& slot = _slots[index];
  slot.handler = nullptr;
  ++slot.generation;
  _free.push_back(index);
}

void ItemClickEvent::Raise(int storageId) {
  const std::uint64_t startSerial = _nextSerial;
  ++_raising;
  // Slots added during the raise lie past `count` or carry a later serial.
  const std::size_t count = _slots.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (!_slots[i].live || _slots[i].serial >= startSerial) continue;
    // A copy: a handler that subscribes may grow the slot list while it runs.
    const Handler handler = _slots[i].handler;
    handler(storageId);
  }
  if (--_raising == 0) {
    for (std::uint32_t index : _freeAfterRaise) Free(index);
    _freeAfterRaise.clear();
  }
}

}  // namespace Inventory
