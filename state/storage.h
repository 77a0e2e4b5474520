// Storage: the single owner of the player's holdings — gold and coins, the inventory entries, the
// stickers and charms applied to them — and of the rank points and the count of opened
// containers. Every change is saved at once (the documents "Storage" and "AdditionalStorage", the
// integers "Points" and "Count") and announced by onUpdateStorage. A stored document that cannot
// be read is never overwritten behind the player's back: Init keeps a copy and waits for the
// player's choice (see state/storage_recovery_prompt.h).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/item_type.h"
#include "platform/core/event.h"
#include "platform/prefs/prefs_store.h"
#include "state/custom_storage.h"
#include "state/storage_main.h"

// A stored document that Init could not read, or one kept beside it because the two belong
// together, and where its text was copied.
struct StorageRecoveryDocument {
  std::string key;             // "Storage" or "AdditionalStorage"
  bool unreadable = true;      // false: readable, copied only to keep the pair together
  std::string error;           // why it could not be read
  std::filesystem::path copy;  // the file that holds its text; empty when none could be made
  std::string copyError;       // why no copy could be made
  bool wholeFile = false;      // the whole save file cannot be read; `copy` is the file itself
};

class Storage {
 public:
  Storage() = delete;

  enum class InitResult {
    Loaded,               // the stored documents were read
    NewStorage,           // there was no "Storage": a new player starts with the starting gift
    NeedsRecoveryChoice,  // a stored document is unreadable; nothing is written until the choice
  };

  // Start-up: reads the counters and the documents through the current context's preferences.
  static InitResult Init();
  // Empties the documents and counters, forgets a pending recovery choice and drops every
  // subscriber, as before Init. A save still waiting in a preferences store keeps its text.
  static void Reset();

  // ---- Accessors
  static float Gold() { return _storage.gold; }
  static float Coins() { return _storage.coins; }
  static int Points() { return _points; }
  static int CountOfOpenCases() { return _countOfOpenCases; }
  // The main document; callers read storageItems and never change it.
  static const StorageMain& GetStorage() { return _storage; }
  static const CustomStorage& GetCustomStorage() { return _customStorage; }

  // What the inventory list has been through, for a reader that keeps its own copy of the list
  // between looks (the inventory panel keeps its rows while hidden): `replaced` changes whenever
  // the whole list is replaced (start-up, a new game, a repair, a reset), and `added` and
  // `removed` count AddItem and RemoveItem since then. Equal changes mean an unchanged list.
  struct InventoryChanges {
    std::uint64_t replaced = 0;
    std::uint64_t added = 0;
    std::uint64_t removed = 0;
    bool operator==(const InventoryChanges&) const = default;
  };
  static InventoryChanges Changes() { return _changes; }

  // ---- Operations (main thread)
  // Appends an entry numbered one past the last entry (0 for an empty inventory) and saves.
  static void AddItem(ItemType itemType, std::string_view id);
  // Removes the first entry with this number and its customisation, and saves; does nothing for a
  // number no entry has.
  static void RemoveItem(int storageId);
  // The customisation of an entry, created (and saved) when it has none. Append elements to it,
  // then call Save. The reference is valid until the next operation of Storage.
  static CustomData& AddCustom(int storageId);
  static void AddMoney(float amount);
  static void RemoveMoney(float amount);  // floors gold at 0
  static void AddCoins(float amount);
  static void RemoveCoins(float amount);  // floors coins at 0
  static void AddPoints(int count);       // stores "Points"; no document save
  static void AddCountCases(int count);   // stores "Count"; no document save
  // Stores both documents, then raises onUpdateStorage. The text is made when the frame commits
  // or when somebody reads the key, so many saves within one frame cost one serialisation.
  static void Save();

  // ---- An unreadable stored document
  static bool NeedsRecoveryChoice() { return !_recovery.empty(); }
  // What Init found unreadable (and kept), while the choice is pending.
  static const std::vector<StorageRecoveryDocument>& RecoveryDocuments() { return _recovery; }
  // True when going on starts a new game (the main document is unreadable, or absent beside an
  // unreadable customisation document); false when only the customisations are replaced and the
  // inventory stays.
  static bool RecoveryStartsNewGame();
  // The player chose to go on: a new storage (see RecoveryStartsNewGame), or the loaded inventory
  // with an empty customisation document; either way both documents are saved.
  static void StartNewAfterUnreadable();
  // Whether the data directory holds a backup of the save to go back to.
  static bool LatestBackupAvailable();
  // The player chose the latest backup: the whole save file is replaced by it (the current file is
  // moved aside). Everything read from the preferences must then be read again (the start-up
  // initialisers, Init included); false with the reason when the backup cannot be used.
  static bool RestoreLatestBackup(std::string* error);

  // Whether a store's documents and counters pass the checks Init applies, without changing
  // anything (an import is checked this way before it replaces a save); the reason when not.
  static bool CheckStored(const engine::PrefsStore& prefs, std::string* why);

  // The documents' text as a save writes it (for tools, tests and benchmarks).
  static std::string StorageText();
  static std::string CustomStorageText();

  static engine::Event<> onUpdateStorage;

 private:
  static void NewStorage();
  static void ForgetDocuments();  // the documents and counters; subscribers stay
  static void ListReplaced();     // a new value of `_changes.replaced`, never one used before

  static StorageMain _storage;
  static CustomStorage _customStorage;
  static int _points;
  static int _countOfOpenCases;
  static std::vector<StorageRecoveryDocument> _recovery;
  static InventoryChanges _changes;
};
