// StorageItemList: removal marks, the sweep, and finding an entry by its number.
#include "state/storage_main.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <utility>

#include "platform/core/number_text.h"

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

// A reader of exactly the JSON the usual shape takes, byte by byte. Every method answers false
// for anything outside that shape (the general reader then reads the text), never a different
// record: numbers are converted as the general reader converts them (whole numbers exactly, a
// balance with a fraction or exponent rounded to the nearest float), and texts are taken only
// when they hold no escape and no byte outside printable ASCII, so they are what they say.
class UsualStorageReader {
 public:
  explicit UsualStorageReader(std::string_view text) : p_(text.data()), end_(p_ + text.size()) {}

  bool Read(StorageMain& main, std::vector<StorageItem>& items) {
    unsigned seen = 0;
    const bool read = Object([&](std::string_view name) {
      if (name == "gold") return Once(seen, 1) && Balance(main.gold);
      if (name == "coins") return Once(seen, 2) && Balance(main.coins);
      if (name == "storageItems") return Once(seen, 4) && Entries(items);
      return false;
    });
    Space();
    return read && p_ == end_;
  }

 private:
  static bool Once(unsigned& seen, unsigned member) {
    if ((seen & member) != 0) return false;
    seen |= member;
    return true;
  }

  void Space() {
    while (p_ != end_ && (*p_ == ' ' || *p_ == '\t' || *p_ == '\n' || *p_ == '\r')) ++p_;
  }
  bool Take(char c) {
    Space();
    if (p_ == end_ || *p_ != c) return false;
    ++p_;
    return true;
  }

  // An object whose every member `member` reads (given the member's name, at its value).
  template <class Member>
  bool Object(Member member) {
    if (!Take('{')) return false;
    if (Take('}')) return true;
    do {
      std::string_view name;
      if (!Text(name) || !Take(':') || !member(name)) return false;
    } while (Take(','));
    return Take('}');
  }

  bool Text(std::string_view& out) {
    if (!Take('"')) return false;
    const char* from = p_;
    while (p_ != end_ && *p_ != '"') {
      const auto byte = static_cast<unsigned char>(*p_);
      if (byte < 0x20 || byte >= 0x80 || byte == '\\') return false;
      ++p_;
    }
    if (p_ == end_) return false;
    out = std::string_view(from, static_cast<std::size_t>(p_ - from));
    ++p_;
    return true;
  }

  // A JSON number's text; `whole` when it has neither fraction nor exponent.
  bool Number(std::string_view& out, bool& whole) {
    Space();
    const char* from = p_;
    auto digits = [this] {
      const char* start = p_;
      while (p_ != end_ && *p_ >= '0' && *p_ <= '9') ++p_;
      return p_ != start;
    };
    if (p_ != end_ && *p_ == '-') ++p_;
    if (p_ != end_ && *p_ == '0') {
      ++p_;
    } else if (p_ == end_ || *p_ < '1' || *p_ > '9' || !digits()) {
      return false;
    }
    whole = true;
    if (p_ != end_ && *p_ == '.') {
      ++p_;
      if (!digits()) return false;
      whole = false;
    }
    if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
      ++p_;
      if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
      if (!digits()) return false;
      whole = false;
    }
    out = std::string_view(from, static_cast<std::size_t>(p_ - from));
    return true;
  }

  bool Balance(float& value) {
    std::string_view text;
    bool whole = false;
    if (!Number(text, whole)) return false;
    if (whole) {
      // The general reader keeps a whole number as a 64-bit integer, then converts it.
      std::int64_t n = 0;
      const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
      if (ec != std::errc() || end != text.data() + text.size()) return false;
      value = static_cast<float>(n);
      return true;
    }
    // Correctly rounded to float, as from_chars does (which the web build's library lacks).
    float f = 0.0f;
    if (!engine::ParseDecimal(text, &f)) return false;
    value = f;
    return true;
  }

  template <class Int>
  bool Whole(Int& value) {
    std::string_view text;
    bool whole = false;
    if (!Number(text, whole) || !whole) return false;
    std::int64_t n = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc() || end != text.data() + text.size() || !std::in_range<Int>(n)) {
      return false;
    }
    value = static_cast<Int>(n);
    return true;
  }

  bool Entries(std::vector<StorageItem>& items) {
    if (!Take('[')) return false;
    if (Take(']')) return true;
    do {
      StorageItem& entry = items.emplace_back();
      unsigned seen = 0;
      const bool read = Object([&](std::string_view name) {
        if (name == "itemType") {
          std::underlying_type_t<ItemType> kind = 0;
          if (!Once(seen, 1) || !Whole(kind)) return false;
          entry.itemType = static_cast<ItemType>(kind);
          return true;
        }
        if (name == "itemId") {
          std::string_view id;
          if (!Once(seen, 2) || !Text(id)) return false;
          entry.itemId.assign(id);
          return true;
        }
        if (name == "storageId") return Once(seen, 4) && Whole(entry.storageId);
        return false;
      });
      if (!read) return false;
    } while (Take(','));
    return Take(']');
  }

  const char* p_;
  const char* end_;
};

}  // namespace

std::optional<StorageMain> ReadUsualStorageMain(std::string_view text) {
  StorageMain main;
  std::vector<StorageItem> items;
  if (!UsualStorageReader(text).Read(main, items)) return std::nullopt;
  main.storageItems = StorageItemList(std::move(items));
  return main;
}
