// StorageMain and StorageItem: the main document of the player's storage, kept under "Storage" as
// record JSON — the two balances and the inventory, one StorageItem per entry in the order the
// entries were added — and StorageItemList, the inventory list, which makes removing entries one
// at a time from a large inventory cheap.
#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/item_type.h"
#include "platform/prefs/record_json.h"

struct StorageItem {
  ItemType itemType = ItemType::Weapon;  // stored as its integer
  std::string itemId;                    // catalogue identifier by kind; empty for gifts
  int storageId = 0;                     // the entry's number, unique among the current entries

  bool operator==(const StorageItem&) const = default;
};

RECORD_JSON(StorageItem, itemType, itemId, storageId)

// The inventory: a list of entries that reads like a vector (iteration in order, size, index,
// back) and always shows the current entries. Removing an entry only marks it; marked entries are
// skipped by iteration and swept out in one pass at the next indexed read or when the document is
// written — so selling a whole inventory entry by entry costs one pass, not one per entry.
class StorageItemList {
 public:
  using value_type = StorageItem;
  using size_type = std::size_t;
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = StorageItem;
    using difference_type = std::ptrdiff_t;
    using pointer = const StorageItem*;
    using reference = const StorageItem&;

    const_iterator() = default;
    reference operator*() const { return list_->items_[i_]; }
    pointer operator->() const { return &list_->items_[i_]; }
    const_iterator& operator++() {
      i_ = list_->NextLive(i_ + 1);
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator old = *this;
      ++*this;
      return old;
    }
    // Every position past the last entry is the end, so a walk that removes entries as it goes
    // (the last one included) still stops.
    bool operator==(const const_iterator& o) const {
      const std::size_t n = list_ ? list_->items_.size() : 0;
      return std::min(i_, n) == std::min(o.i_, n);
    }

   private:
    friend class StorageItemList;
    const_iterator(const StorageItemList* list, std::size_t i) : list_(list), i_(i) {}
    const StorageItemList* list_ = nullptr;
    std::size_t i_ = 0;
  };
  using iterator = const_iterator;

  StorageItemList() = default;
  StorageItemList(std::initializer_list<StorageItem> items);
  explicit StorageItemList(std::vector<StorageItem> items);

  const_iterator begin() const { return {this, NextLive(0)}; }
  const_iterator end() const { return {this, items_.size()}; }
  std::size_t size() const { return items_.size() - removedCount_; }
  bool empty() const { return size() == 0; }
  // The entry at a position among the current entries.
  const StorageItem& operator[](std::size_t i) const;
  const StorageItem& front() const { return *begin(); }
  // The last entry is never a removed one, so this costs nothing.
  const StorageItem& back() const { return items_.back(); }
  // A copy of the current entries (for callers that change the storage while walking them).
  std::vector<StorageItem> ToVector() const;

  bool operator==(const StorageItemList& o) const;

  // ---- changes (Storage's operations make them; readers only get a const list)
  void push_back(StorageItem item);
  // The position (in the list including removed entries) of the first current entry with this
  // number, or npos. A binary search while the numbers rise along the list, as they do in every
  // list the game writes; a scan from the start otherwise.
  std::size_t FindLive(int storageId) const;
  // Removes the entry at a position FindLive returned.
  void RemoveAt(std::size_t position);
  void clear();
  // Sweeps out the removed entries now.
  void Compact() const;
  // The number for a new entry: one past the last entry (0 for an empty list) while the numbers
  // rise along the list; otherwise one past the largest. Never a number a current entry has.
  int NextFreeId() const;
  // Whether the numbers rise strictly along the list (removed entries included).
  bool idsRise() const { return idsRise_; }

 private:
  std::size_t NextLive(std::size_t from) const;
  void DropRemovedTail();

  // The sweep changes no entry a reader can see, so it may happen inside const reads.
  mutable std::vector<StorageItem> items_;
  mutable std::vector<char> removed_;  // marks parallel to items_; empty when nothing is marked
  mutable std::size_t removedCount_ = 0;
  bool idsRise_ = true;
};

// Written as an array of the current entries.
template <typename BasicJsonType>
inline void to_json(BasicJsonType& j, const StorageItemList& list) {
  j = BasicJsonType::array();
  for (const StorageItem& item : list) j.push_back(BasicJsonType(item));
}

template <typename BasicJsonType>
inline void from_json(const BasicJsonType& j, StorageItemList& list) {
  list = StorageItemList(j.template get<std::vector<StorageItem>>());
}

struct StorageMain {
  float gold = 2000.0f;   // main currency
  float coins = 2000.0f;  // second currency
  StorageItemList storageItems;

  bool operator==(const StorageMain&) const = default;
};

RECORD_JSON(StorageMain, gold, coins, storageItems)

// Reads the text of the main document in one pass, straight into the records, when it has the
// shape every save of the game has: an object of "gold", "coins" and "storageItems" (in any order,
// each at most once), numbers where numbers belong, and entries of "itemType", "itemId" and
// "storageId" with whole numbers that fit and a text id. Anything else (another member, a member
// twice, another type, a fraction, text that is not JSON) answers nothing, and the caller reads it
// with FromRecordJson, which gives the same record or says what is wrong. A long inventory so
// loads without building the whole document in memory first.
std::optional<StorageMain> ReadUsualStorageMain(std::string_view text);
