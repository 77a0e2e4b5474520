// StorageItemList: removal marks, the sweep, and finding an entry by its number.
#include "state/storage_main.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <utility>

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

// Events of the library's parser, taken as they come. Returning false stops the parse: the text
// is then not of the usual shape, and the general reader takes over.
class UsualStorageReader {
 public:
  using number_integer_t = engine::RecordJson::number_integer_t;
  using number_unsigned_t = engine::RecordJson::number_unsigned_t;
  using number_float_t = engine::RecordJson::number_float_t;
  using string_t = engine::RecordJson::string_t;
  using binary_t = engine::RecordJson::binary_t;

  StorageMain main;
  std::vector<StorageItem> items;
  bool done = false;

  bool null() { return false; }
  bool boolean(bool /*value*/) { return false; }
  bool binary(binary_t& /*value*/) { return false; }
  bool number_integer(number_integer_t value) { return Number(value); }
  bool number_unsigned(number_unsigned_t value) { return Number(value); }
  bool number_float(number_float_t value, const string_t& /*text*/) {
    // Only the balances take a fraction as it is; a whole-number member's fraction is the
    // general reader's to cut off.
    if (where_ != Where::RootValue || (member_ != kGold && member_ != kCoins)) return false;
    (member_ == kGold ? main.gold : main.coins) = value;
    return Next(Where::Root);
  }
  bool string(string_t& value) {
    if (where_ != Where::EntryValue || member_ != kItemId) return false;
    entry_.itemId = std::move(value);
    return Next(Where::Entry);
  }
  bool start_object(std::size_t /*size*/) {
    if (where_ == Where::Start) return Next(Where::Root);
    if (where_ != Where::List) return false;
    entry_ = StorageItem{};
    entrySeen_ = 0;
    return Next(Where::Entry);
  }
  bool key(string_t& name) {
    if (where_ == Where::Root) {
      return Member(name == "gold"           ? kGold
                    : name == "coins"        ? kCoins
                    : name == "storageItems" ? kItems
                                             : 0,
                    rootSeen_, Where::RootValue);
    }
    if (where_ == Where::Entry) {
      return Member(name == "itemType"    ? kItemType
                    : name == "itemId"    ? kItemId
                    : name == "storageId" ? kStorageId
                                          : 0,
                    entrySeen_, Where::EntryValue);
    }
    return false;
  }
  bool end_object() {
    if (where_ == Where::Entry) {
      items.push_back(std::move(entry_));
      return Next(Where::List);
    }
    if (where_ != Where::Root) return false;
    done = true;
    return Next(Where::End);
  }
  bool start_array(std::size_t /*size*/) {
    if (where_ != Where::RootValue || member_ != kItems) return false;
    return Next(Where::List);
  }
  bool end_array() { return where_ == Where::List && Next(Where::Root); }
  bool parse_error(std::size_t /*position*/, const std::string& /*token*/,
                   const nlohmann::detail::exception& /*error*/) {
    return false;
  }

 private:
  enum class Where { Start, Root, RootValue, List, Entry, EntryValue, End };
  static constexpr unsigned kGold = 1, kCoins = 2, kItems = 4;
  static constexpr unsigned kItemType = 1, kItemId = 2, kStorageId = 4;

  bool Next(Where where) {
    where_ = where;
    return true;
  }
  bool Member(unsigned member, unsigned& seen, Where value) {
    if (member == 0 || (seen & member) != 0) return false;
    seen |= member;
    member_ = member;
    return Next(value);
  }
  template <class N>
  bool Number(N value) {
    if (where_ == Where::RootValue && (member_ == kGold || member_ == kCoins)) {
      // As the general reader converts a whole number to a balance.
      (member_ == kGold ? main.gold : main.coins) = static_cast<float>(value);
      return Next(Where::Root);
    }
    if (where_ != Where::EntryValue || member_ == kItemId) return false;
    using Kind = std::underlying_type_t<ItemType>;
    if (member_ == kItemType) {
      if (!std::in_range<Kind>(value)) return false;
      entry_.itemType = static_cast<ItemType>(static_cast<Kind>(value));
    } else {
      if (!std::in_range<int>(value)) return false;
      entry_.storageId = static_cast<int>(value);
    }
    return Next(Where::Entry);
  }

  Where where_ = Where::Start;
  unsigned member_ = 0;
  unsigned rootSeen_ = 0;
  unsigned entrySeen_ = 0;
  StorageItem entry_;
};

}  // namespace

std::optional<StorageMain> ReadUsualStorageMain(std::string_view text) {
  UsualStorageReader reader;
  bool read = false;
  try {
    read = engine::RecordJson::sax_parse(text.begin(), text.end(), &reader);
  } catch (const nlohmann::json::exception&) {
    read = false;
  }
  if (!read || !reader.done) return std::nullopt;
  reader.main.storageItems = StorageItemList(std::move(reader.items));
  return std::move(reader.main);
}
