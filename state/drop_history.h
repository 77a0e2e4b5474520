// DropHistory: the player's record of everything that came into the inventory by an opening, a
// craft, a fragment upgrade, a purchase or a reward — when, from where, what, of which grade, worth
// how much and at what cost. Each record is appended to the save's append-only log "history" (the
// table log_history of the save file), one JSON entry per record, so it becomes durable in the
// same frame commit as the storage document that holds the prize: a kill never keeps one without
// the other. Appending costs the same however long the history is.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/item_type.h"
#include "platform/prefs/prefs_store.h"

// Where a record's item came from. Stored as its text (SourceText).
enum class DropSource {
  Case,          // a case opened on the strip
  FragmentCase,  // a case whose contents are fragments
  Box,
  Gift,
  Fragments,  // a set of ten fragments opened
  Craft,      // crafting's result
  Upgrade,    // a fragment upgraded to the next one
  Market,     // bought on the market
  Promo,      // a promo code's reward
  Advert,     // an advert's reward (the shop's free case, the rewarded gift)
  Present,    // the present panel's reward
  Daily,      // the daily reward
};
inline constexpr int kDropSourceCount = 12;

// "case", "fragment_case", "box", "gift", "fragments", "craft", "upgrade", "market", "promo",
// "advert", "present", "daily".
const char* SourceText(DropSource source);
std::optional<DropSource> SourceFromText(std::string_view text);
// Whether the source is an opening on the strip (a draw with disclosed odds).
bool IsOpening(DropSource source);

// What a record's cost was paid in.
enum class DropCurrency {
  None,     // nothing: a reward
  Gold,     // gold
  Coins,    // coins (boxes)
  Entries,  // inventory entries (a craft's inputs, a fragment set): their catalogue value in gold
};
const char* CurrencyText(DropCurrency currency);  // "", "gold", "coins", "entries"

struct DropRecord {
  std::string time;  // local time, "YYYY-MM-DDThh:mm:ss"
  DropSource source = DropSource::Case;
  std::string from;  // the container's id (case, box, fragment record); empty for a gift or none
  ItemType itemType = ItemType::Weapon;
  std::string itemId;  // as in the inventory entry; empty for a gift
  std::string grade;   // Rarity.chanceId the item was drawn or is displayed under; may be empty
  float value = 0.0f;  // the item's catalogue price in gold (0 for what has none)
  float cost = 0.0f;
  DropCurrency currency = DropCurrency::None;

  bool operator==(const DropRecord&) const = default;
};

class DropHistory {
 public:
  DropHistory() = delete;

  // The name of the save's log.
  static constexpr std::string_view LOG = "history";

  // Reads the history from the current context's preferences (called by Storage::Init, so that
  // everything that reads the save again reads the history too). An entry that cannot be read
  // is left in the save and skipped here, with a warning.
  static void Init();
  // Forgets the records (not the save).
  static void Reset();

  // Appends a record (its time set from the clock when empty) to the save's log and to memory.
  static void Record(DropRecord record);
  // A record of an item of the catalogue: its value, and its grade when `grade` is empty (a
  // weapon's case grade), are looked up; the rest is given.
  static void RecordItem(DropSource source, std::string_view from, ItemType itemType,
                         std::string_view itemId, std::string_view grade = {}, float cost = 0.0f,
                         DropCurrency currency = DropCurrency::None);

  // What inventory entries are worth in gold (their catalogue prices), for a cost paid in entries;
  // numbers no entry has count nothing.
  static float ValueOfEntries(const std::vector<int>& storageIds);

  // Every record in the order appended (oldest first).
  static const std::vector<DropRecord>& Records() { return _records; }
  // How many entries of the save's log could not be read.
  static std::size_t Unreadable() { return _unreadable; }

  // An entry's text and back.
  static std::string ToText(const DropRecord& record);
  static std::optional<DropRecord> FromText(std::string_view text, std::string* why = nullptr);
  // Whether every entry of the store's history log reads as a record; the first fault when not.
  static bool CheckStored(const engine::PrefsStore& prefs, std::string* why);

  // Changes whenever the records are read again or forgotten (not when one is appended), so a
  // reader that keeps counts can tell whether to count from the start or only what is new.
  static unsigned Generation() { return _generation; }

 private:
  static std::vector<DropRecord> _records;
  static unsigned _generation;
  static std::size_t _unreadable;
};
