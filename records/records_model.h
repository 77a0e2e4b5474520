// What the records panel shows, worked out from the drop history: the luck statistics, the
// history filtered by source and grade, and the collection book. The model counts the history
// once and then only what was appended since (CatchUp), so showing the panel again after a few
// openings costs a few records, not the whole history.
#pragma once

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "catalogue/collection.h"
#include "catalogue/weapon.h"
#include "records/luck_statistics.h"
#include "state/drop_history.h"

namespace Records {

// A choice of the history's filters; nothing set shows every record.
struct HistoryFilter {
  std::optional<DropSource> source;
  std::optional<std::string> grade;  // Rarity.chanceId
  bool operator==(const HistoryFilter&) const = default;
  bool Matches(const DropRecord& r) const {
    return (!source || r.source == *source) && (!grade || r.grade == *grade);
  }
};

// One skin of the book: the catalogue's weapons of one name in one collection (a StatTrack copy
// and the plain skin are one skin).
struct BookSkin {
  const Weapon* weapon = nullptr;  // the plain copy when there is one
  std::vector<int> weaponIds;      // every copy
  bool everOwned = false;          // in the history, or in the inventory now
  int storageId = -1;              // an inventory entry of it now; -1 when none
};
struct BookPage {
  const Collection* collection = nullptr;
  std::vector<BookSkin> skins;
  int everOwned = 0;
  int ownedNow = 0;
};

class Model {
 public:
  // Counts what the history gained since the last call (everything after it was read again).
  void CatchUp();

  const Luck::LuckStatistics& luck() const { return _luck; }
  // Weapon ids the history holds (weapons and fragments).
  const std::set<int>& everOwned() const { return _everOwned; }
  // Every grade and source that occurs in the history, for the filters (catalogue order for
  // the grades, source order for the sources).
  std::vector<std::string> Grades() const;
  std::vector<DropSource> Sources() const;

  // The records the filter lets through, newest first: Shown(i) is the record index at row i.
  void SetFilter(const HistoryFilter& filter);
  const HistoryFilter& filter() const { return _filter; }
  std::size_t ShownCount() const { return _shown.size(); }
  int Shown(std::size_t row) const { return _shown[_shown.size() - 1 - row]; }

  // The book: every collection of the catalogue that holds skins, in catalogue order.
  std::vector<BookPage> Book() const;

 private:
  void Count(const DropRecord& r, int index);

  unsigned _generation = ~0u;
  std::size_t _counted = 0;
  Luck::LuckStatistics _luck;
  std::set<int> _everOwned;
  std::set<std::string> _grades;
  std::set<DropSource> _sources;
  HistoryFilter _filter;
  std::vector<int> _shown;  // record indices, oldest first
};

}  // namespace Records
