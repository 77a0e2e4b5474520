// The records model: catching up with the history, the filter and the book.
#include "records/records_model.h"

#include <charconv>
#include <map>

#include "catalogue/data_base_handler.h"
#include "catalogue/lookups.h"
#include "state/storage.h"

namespace Records {

namespace {

// The whole string must be a decimal number that fits an int: "12" gives 12, while "12a", an empty
// id or an overflowing one gives nullopt, as does any other item type.
std::optional<int> WeaponIdOf(ItemType type, const std::string& itemId) {
  if (type != ItemType::Weapon && type != ItemType::Fragment) return std::nullopt;
  int id = 0;
  const char* end = itemId.data() + itemId.size();
  auto [p, ec] = std::from_chars(itemId.data(), end, id);
  if (ec != std::errc() || p != end) return std::nullopt;
  return id;
}

}  // namespace

void Model::CatchUp() {
  const std::vector<DropRecord>& records = DropHistory::Records();
  // A changed generation or a list shorter than the count means the tallies describe records that
  // are gone, so everything derived is dropped and recounted from index 0. The filter is kept.
  if (_generation != DropHistory::Generation() || _counted > records.size()) {
    _generation = DropHistory::Generation();
    _counted = 0;
    _luck.Clear();
    _everOwned.clear();
    _grades.clear();
    _sources.clear();
    _shown.clear();
  }
  // Counts just the new tail: with 5 counted and 8 records, indices 5 to 7 are added.
  for (; _counted < records.size(); ++_counted) {
    Count(records[_counted], static_cast<int>(_counted));
  }
}

void Model::Count(const DropRecord& r, int index) {
  _luck.Add(r, index);
  if (const std::optional<int> id = WeaponIdOf(r.itemType, r.itemId)) _everOwned.insert(*id);
  if (!r.grade.empty()) _grades.insert(r.grade);
  _sources.insert(r.source);
  // Stores an index into the history, not a copy; counting in order keeps the list ascending.
  if (_filter.Matches(r)) _shown.push_back(index);
}

void Model::SetFilter(const HistoryFilter& filter) {
  if (filter == _filter) return;
  _filter = filter;
  _shown.clear();
  const std::vector<DropRecord>& records = DropHistory::Records();
  // Stops at the counted records, since CatchUp tests the later ones itself; going further would
  // list them twice.
  for (std::size_t i = 0; i < _counted && i < records.size(); ++i) {
    if (_filter.Matches(records[i])) _shown.push_back(static_cast<int>(i));
  }
}

std::vector<std::string> Model::Grades() const {
  std::vector<std::string> out;
  for (const Rarity& r : DataBaseHandler::RarityDatabase().rarities) {
    if (_grades.count(r.chanceId)) out.push_back(r.chanceId);
  }
  // Grades absent from the rarity table follow the ones it orders, so they can still be chosen.
  for (const std::string& g : _grades) {
    if (!Catalogue::FindRarityById(DataBaseHandler::RarityDatabase().rarities, g)) out.push_back(g);
  }
  return out;
}

std::vector<DropSource> Model::Sources() const {
  return {_sources.begin(), _sources.end()};
}

std::vector<BookPage> Model::Book() const {
  // What the inventory holds now: a weapon id and one entry of it.
  std::map<int, int> owned;
  for (const StorageItem& entry : Storage::GetStorage().storageItems) {
    if (const std::optional<int> id = WeaponIdOf(entry.itemType, entry.itemId)) {
      // emplace keeps the first entry found for an id; later duplicates are ignored.
      owned.emplace(*id, entry.storageId);
    }
  }
  std::vector<BookPage> pages;
  const auto& weapons = DataBaseHandler::WeaponDatabase().weapons;
  for (const Collection& c : DataBaseHandler::CollectionDatabase().collections) {
    BookPage page;
    page.collection = &c;
    std::map<std::string, std::size_t> byName;
    for (const Weapon& w : weapons) {
      if (w.collectionId != c.collectionId || w.isFragment) continue;
      // Weapons of one name share a skin. The map holds its index in page.skins, which stays valid
      // when the vector grows.
      auto [it, fresh] = byName.emplace(w.weaponName, page.skins.size());
      if (fresh) page.skins.push_back(BookSkin{});
      BookSkin& skin = page.skins[it->second];
      // The first variant represents the skin, but a plain one replaces a StatTrak one.
      if (!skin.weapon || (skin.weapon->isStatTrack && !w.isStatTrack)) skin.weapon = &w;
      skin.weaponIds.push_back(w.id);
      if (auto o = owned.find(w.id); o != owned.end() && skin.storageId < 0) {
        skin.storageId = o->second;
      }
      // The inventory counts too, so an owned skin without a drop record is still marked.
      if (_everOwned.count(w.id) || owned.count(w.id)) skin.everOwned = true;
    }
    if (page.skins.empty()) continue;
    for (const BookSkin& s : page.skins) {
      if (s.everOwned) ++page.everOwned;
      if (s.storageId >= 0) ++page.ownedNow;
    }
    pages.push_back(std::move(page));
  }
  return pages;
}

}  // namespace Records
