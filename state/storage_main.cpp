// StorageItemList: removal marks, the sweep, and finding an entry by its number; and the one-pass
// reader of the main document.
#include "state/storage_main.h"

#include <algorithm>
#include <limits>
#include <type_traits>
#include <utility>

#include "state/usual_json_reader.h"

namespace {

bool Rises(const std::vector<StorageItem>& items) {
  for (std::size_t i = 1; i < items.size(); ++i) {
    if (items[i].storageId <= items[i - 1].storageId) return false;
  }
  return true;
}

}  // namespace

StorageItemList::StorageItemList(std::initializer_list<StorageItem> items)
    : StorageItemList(std::vector<StorageItem>(items)) {}

StorageItemList::StorageItemList(std::vector<StorageItem> items)
    : items_(std::move(items)), idsRise_(Rises(items_)) {}

std::size_t StorageItemList::NextLive(std::size_t from) const {
  if (removedCount_ == 0) return std::min(from, items_.size());
  while (from < items_.size() && removed_[from]) ++from;
  return from;
}

const StorageItem& StorageItemList::operator[](std::size_t i) const {
  Compact();
  return items_[i];
}

std::vector<StorageItem> StorageItemList::ToVector() const {
  Compact();
  return items_;
}

bool StorageItemList::operator==(const StorageItemList& o) const {
  return size() == o.size() && std::equal(begin(), end(), o.begin());
}

int StorageItemList::NextFreeId() const {
  if (empty()) return 0;
  auto used = [this](int id) { return FindLive(id) != npos; };
  int candidate = 0;
  if (idsRise_) {
    candidate = back().storageId;
  } else {
    candidate = std::numeric_limits<int>::min();
    for (const StorageItem& item : *this) candidate = std::max(candidate, item.storageId);
  }
  // Past the largest number the count wraps, as 32-bit numbers do; then the first free one.
  for (std::size_t tries = 0; tries <= size(); ++tries) {
    candidate = static_cast<int>(static_cast<unsigned>(candidate) + 1u);
    if (!used(candidate)) return candidate;
  }
  return candidate;
}

void StorageItemList::push_back(StorageItem item) {
  if (!items_.empty() && item.storageId <= items_.back().storageId) idsRise_ = false;
  items_.push_back(std::move(item));
  if (!removed_.empty()) removed_.push_back(0);
}

std::size_t StorageItemList::FindLive(int storageId) const {
  auto live = [this](std::size_t i) { return removedCount_ == 0 || !removed_[i]; };
  if (idsRise_) {
    auto it = std::lower_bound(items_.begin(), items_.end(), storageId,
                               [](const StorageItem& item, int id) { return item.storageId < id; });
    if (it == items_.end() || it->storageId != storageId) return npos;
    const auto i = static_cast<std::size_t>(it - items_.begin());
    return live(i) ? i : npos;
  }
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].storageId == storageId && live(i)) return i;
  }
  return npos;
}

void StorageItemList::RemoveAt(std::size_t position) {
  if (position + 1 == items_.size()) {
    items_.pop_back();
    if (!removed_.empty()) removed_.pop_back();
    DropRemovedTail();
    return;
  }
  if (removed_.empty()) removed_.assign(items_.size(), 0);
  removed_[position] = 1;
  ++removedCount_;
}

void StorageItemList::DropRemovedTail() {
  while (removedCount_ > 0 && removed_.back()) {
    items_.pop_back();
    removed_.pop_back();
    --removedCount_;
  }
  if (removedCount_ == 0) removed_.clear();
}

void StorageItemList::clear() {
  items_.clear();
  removed_.clear();
  removedCount_ = 0;
  idsRise_ = true;
}

void StorageItemList::Compact() const {
  if (removedCount_ == 0) return;
  std::size_t out = 0;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (removed_[i]) continue;
    if (out != i) items_[out] = std::move(items_[i]);
    ++out;
  }
  items_.resize(out);
  removed_.clear();
  removedCount_ = 0;
}

// ---- Reading the usual shape in one pass
// ---------------------------------------------------------

namespace {

// The main document in the usual shape. An entry is first read as the game writes it; members
// are looked for in the order the game writes them, and one read already is not looked for again.
class UsualStorageReader {
 public:
  explicit UsualStorageReader(std::string_view text) : json_(text) {}

  bool Read(StorageMain& main, std::vector<StorageItem>& items) {
    SeenMembers seen;
    return json_.Object([&] {
      if (json_.Name(seen, 1, "\"gold\"")) return json_.Float(main.gold);
      if (json_.Name(seen, 2, "\"coins\"")) return json_.Float(main.coins);
      if (json_.Name(seen, 4, "\"storageItems\"")) return Entries(items);
      return false;
    }) && json_.AtEnd();
  }

 private:
  bool Entries(std::vector<StorageItem>& items) {
    return json_.Array([&] {
      StorageItem& entry = items.emplace_back();
      const char* start = json_.Position();
      if (WrittenEntry(entry)) return true;
      json_.Rewind(start);
      entry = StorageItem{};
      return AnyEntry(entry);
    });
  }

  // An entry byte for byte as the game writes it, {"itemType":0,"itemId":"30","storageId":4}:
  // nearly every one, read without looking for whitespace or for members in another order.
  bool WrittenEntry(StorageItem& entry) {
    std::underlying_type_t<ItemType> kind = 0;
    std::string_view id;
    if (!json_.Literal("{\"itemType\":") || !json_.Whole(kind) || !json_.Literal(",\"itemId\":") ||
        !json_.Text(id) || !json_.Literal(",\"storageId\":") || !json_.Whole(entry.storageId) ||
        !json_.Literal("}")) {
      return false;
    }
    entry.itemType = static_cast<ItemType>(kind);
    entry.itemId.assign(id);
    return true;
  }

  // Any other entry of the usual shape.
  bool AnyEntry(StorageItem& entry) {
    SeenMembers seen;
    return json_.Object([&] {
      if (json_.Name(seen, 1, "\"itemType\"")) {
        std::underlying_type_t<ItemType> kind = 0;
        if (!json_.Whole(kind)) return false;
        entry.itemType = static_cast<ItemType>(kind);
        return true;
      }
      if (json_.Name(seen, 2, "\"itemId\"")) {
        std::string_view id;
        if (!json_.Text(id)) return false;
        entry.itemId.assign(id);
        return true;
      }
      if (json_.Name(seen, 4, "\"storageId\"")) return json_.Whole(entry.storageId);
      return false;
    });
  }

  UsualJsonReader json_;
};

}  // namespace

std::optional<StorageMain> ReadUsualStorageMain(std::string_view text) {
  StorageMain main;
  std::vector<StorageItem> items;
  // An entry as the game writes it takes at least this many bytes, so a save's list is filled
  // without growing.
  constexpr std::size_t kShortestEntry =
      std::string_view(R"({"itemType":0,"itemId":"","storageId":0},)").size();
  items.reserve(text.size() / kShortestEntry + 1);
  if (!UsualStorageReader(text).Read(main, items)) return std::nullopt;
  main.storageItems = StorageItemList(std::move(items));
  return main;
}
