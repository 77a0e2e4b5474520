// Storage: the documents in memory, their operations, start-up with the check for unreadable
// documents, and saving.
//
// Saving: each save hands the preferences store a producer instead of text; the store runs the
// last one when the frame commits, or at once when somebody reads the key. Every read of "Storage"
// therefore sees the current document, and a frame that saves a thousand times serialises once.
//
// Removal: the inventory list (StorageItemList) finds the entry by binary search and only marks
// it; the producer's text sweeps the marks out in one pass. Removing every entry of a large
// inventory one by one — selling all of it — therefore costs one serialisation and one pass.
#include "state/storage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <optional>
#include <unordered_set>

#include "platform/core/clock.h"
#include "platform/core/context.h"
#include "platform/core/log.h"
#include "platform/core/static_state.h"
#include "platform/prefs/new_file.h"
#include "platform/prefs/prefs_store.h"
#include "platform/prefs/save_backups.h"
#include "state/drop_history.h"
#include "state/pref_keys.h"

StorageMain Storage::_storage;
CustomStorage Storage::_customStorage;
int Storage::_points = 0;
int Storage::_countOfOpenCases = 0;
std::vector<StorageRecoveryDocument> Storage::_recovery;
Storage::InventoryChanges Storage::_changes;
engine::Event<> Storage::onUpdateStorage;

namespace {

// There was no main document beside an unreadable customisation document.
bool g_mainAbsent = false;

// What the producers handed to the preferences store serialise. When Init replaces the documents
// while a store still holds a producer that has not run, the documents of that save are written
// into it first, so the producer still yields what was saved.
struct SaveSource {
  bool frozen = false;
  std::string storage;
  std::string custom;
};
std::shared_ptr<SaveSource> g_source = std::make_shared<SaveSource>();

engine::PrefsStore* Prefs() {
  engine::PrefsStore* prefs = engine::Ctx().prefs;
  if (!prefs) engine::LogError("storage: no preferences store installed");
  return prefs;
}

// Numbers wrap as 32-bit integers do on the device instead of overflowing.
int WrappingAdd(int a, int b) {
  return static_cast<int>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

// A balance after adding `amount`. Amounts come from outside data too (remote promo codes, saved
// documents), so a negative or non-finite amount never takes a balance below zero or out of the
// numbers: a negative amount lowers it at most to 0, and a sum past the largest float stays there.
float Credited(float balance, float amount) {
  if (!std::isfinite(amount)) {
    engine::LogError("storage: a non-finite amount was not added to a balance");
    return balance;
  }
  float result = balance + amount;
  if (amount < 0 && result < 0) {
    engine::LogWarning("storage: a negative amount would take a balance below 0; it stops at 0");
    result = 0;
  }
  if (!std::isfinite(result)) result = std::numeric_limits<float>::max();
  return result;
}

// The stored value of a key as text, whatever its kind, so that even a number stored where a
// document belongs is kept in the copy.
std::string StoredText(const engine::PrefsStore& prefs, std::string_view key) {
  std::string raw;
  if (prefs.unreadableValue(key, &raw)) return raw;
  if (prefs.getInt(key, 0) == prefs.getInt(key, 1)) return std::to_string(prefs.getInt(key, 0));
  if (prefs.getFloat(key, 0.0f) == prefs.getFloat(key, 1.0f)) {
    return engine::RecordJson(prefs.getFloat(key, 0.0f)).dump();
  }
  return prefs.getString(key);
}

std::string Timestamp(const engine::LocalDateTime& t) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d-%02d%02d%02d", t.year, t.month, t.day, t.hour,
                t.minute, t.second);
  return buf;
}

// Copies a document's text to a new file beside the preferences; the result says where, or why not.
void KeepCopy(const engine::PrefsStore& prefs, const std::string& text,
              StorageRecoveryDocument& doc, const char* kind = nullptr) {
  const engine::Clock* clock = engine::Ctx().clock;
  const engine::LocalDateTime now = clock ? clock->Now() : engine::LocalDateTime{};
  const std::string stem = doc.key +
                           (kind             ? kind
                            : doc.unreadable ? "-unreadable-"
                                             : "-kept-") +
                           Timestamp(now);
  std::string error;
  if (auto path = engine::WriteNewFile(prefs.dataDirectory(), stem, ".json", text, &error)) {
    doc.copy = *path;
    engine::LogWarning("storage: the text of \"" + doc.key + "\" is kept in '" + path->string() +
                       "'");
  } else {
    doc.copyError = error;
    engine::LogError("storage: no copy of \"" + doc.key + "\" could be kept: " + error);
  }
}

// The invariants of a loaded save. What can be put right without losing an entry is repaired and
// described in `repairs`; what cannot is described in the result (empty when the save is usable).
std::string CheckAndRepair(StorageMain& storage, CustomStorage& custom, std::string* repairs) {
  auto note = [repairs](const std::string& what) {
    if (!repairs->empty()) *repairs += "; ";
    *repairs += what;
  };
  if (!std::isfinite(storage.gold) || !std::isfinite(storage.coins)) {
    return "a balance is not a number";
  }
  for (const StorageItem& item : storage.storageItems) {
    const int kind = static_cast<int>(item.itemType);
    if (kind < static_cast<int>(ItemType::Weapon) || kind > static_cast<int>(ItemType::Fragment)) {
      return "the entry " + std::to_string(item.storageId) + " is of an unknown kind " +
             std::to_string(kind);
    }
  }
  if (storage.gold < 0) {
    note("a negative gold balance was set to 0");
    storage.gold = 0;
  }
  if (storage.coins < 0) {
    note("a negative coin balance was set to 0");
    storage.coins = 0;
  }
  // Every number once: a later entry that repeats a number gets a new one (its stickers stay
  // with the first). Numbers that rise along the list, as the game writes them, are all distinct.
  std::vector<int> seen;
  if (!storage.storageItems.idsRise()) {
    seen.reserve(storage.storageItems.size());
    for (const StorageItem& item : storage.storageItems) seen.push_back(item.storageId);
    std::sort(seen.begin(), seen.end());
  }
  if (std::adjacent_find(seen.begin(), seen.end()) != seen.end()) {
    std::vector<StorageItem> items = storage.storageItems.ToVector();
    std::vector<int> used;
    int next = seen.back();
    int renumbered = 0;
    for (StorageItem& item : items) {
      if (std::binary_search(used.begin(), used.end(), item.storageId)) {
        do {
          next = WrappingAdd(next, 1);
        } while (std::binary_search(seen.begin(), seen.end(), next));
        item.storageId = next;
        ++renumbered;
      }
      used.insert(std::upper_bound(used.begin(), used.end(), item.storageId), item.storageId);
    }
    note(std::to_string(renumbered) + " entries that repeated a number were given new numbers");
    storage.storageItems = StorageItemList(std::move(items));
  }
  // Customisations belong to existing entries, one each.
  std::vector<CustomData>& customs = custom.CustomDataItem;
  std::vector<int> ids;
  ids.reserve(storage.storageItems.size());
  for (const StorageItem& item : storage.storageItems) ids.push_back(item.storageId);
  if (!storage.storageItems.idsRise()) std::sort(ids.begin(), ids.end());
  std::unordered_set<int> customised;
  const std::size_t before = customs.size();
  customs.erase(std::remove_if(customs.begin(), customs.end(),
                               [&](const CustomData& c) {
                                 return !std::binary_search(ids.begin(), ids.end(), c.StorageId) ||
                                        !customised.insert(c.StorageId).second;
                               }),
                customs.end());
  if (customs.size() != before) {
    note(std::to_string(before - customs.size()) +
         " customisations of entries that do not exist (or repeated) were dropped");
  }
  return {};
}

}  // namespace

// ---- Start-up -------------------------------------------------------------------------------

namespace {
void StorageLeftovers(std::vector<std::string>& out) {
  engine::StaticState::CountSubscribers(out, "Storage::onUpdateStorage", Storage::onUpdateStorage);
}
const bool kRegistered =
    engine::StaticState::Register("Storage", &Storage::Reset, &StorageLeftovers);
}  // namespace

void Storage::Reset() {
  ForgetDocuments();
  onUpdateStorage.Clear();
}

void Storage::ListReplaced() {
  // Counts on across resets, so a list that replaces another never looks like it.
  static std::uint64_t replacements = 0;
  _changes = InventoryChanges{++replacements, 0, 0};
}

void Storage::ForgetDocuments() {
  // A store may still hold a producer of the last save; it must keep yielding that save.
  if (g_source.use_count() > 1) {
    g_source->storage = StorageText();
    g_source->custom = CustomStorageText();
    g_source->frozen = true;
  }
  g_source = std::make_shared<SaveSource>();

  _storage = StorageMain{};
  ListReplaced();
  _customStorage = CustomStorage{};
  _points = 0;
  _countOfOpenCases = 0;
  _recovery.clear();
  g_mainAbsent = false;
}

Storage::InitResult Storage::Init() {
  ForgetDocuments();
  // The history is read with the documents, whoever reads the save again.
  DropHistory::Init();

  engine::PrefsStore* prefs = Prefs();
  if (!prefs) return InitResult::Loaded;

  if (prefs->saveHealth() == engine::SaveHealth::Unreadable) {
    // The whole file cannot be read (or is not this game's): it stays as it is, and the player
    // chooses, as for an unreadable document.
    StorageRecoveryDocument doc;
    doc.key = "prefs.sqlite";
    doc.wholeFile = true;
    doc.error = prefs->healthMessage();
    doc.copy = prefs->filePathForPlayer();
    engine::LogError("storage: the save file cannot be read: " + doc.error);
    _recovery.push_back(std::move(doc));
    return InitResult::NeedsRecoveryChoice;
  }

  _points = prefs->getInt(PrefKeys::POINTS, 0);
  _countOfOpenCases = prefs->getInt(PrefKeys::COUNT, 0);

  struct Read {
    std::string key;
    std::string text;
    std::string error;
    bool ok = false;
  };
  std::optional<Read> main;
  if (prefs->has(PrefKeys::STORAGE)) {
    main.emplace();
    main->key = PrefKeys::STORAGE;
    main->text = StoredText(*prefs, PrefKeys::STORAGE);
    if (prefs->unreadableValue(PrefKeys::STORAGE, nullptr)) {
      main->error = "it is stored as a value of a kind this build does not read";
    } else if (auto usual = ReadUsualStorageMain(main->text)) {
      _storage = std::move(*usual);
      ListReplaced();
      main->ok = true;
    } else if (auto doc = engine::FromRecordJson<StorageMain>(main->text, &main->error)) {
      _storage = std::move(*doc);
      ListReplaced();
      main->ok = true;
    }
  }
  std::optional<Read> custom;
  if (prefs->has(PrefKeys::ADDITIONAL_STORAGE)) {
    custom.emplace();
    custom->key = PrefKeys::ADDITIONAL_STORAGE;
    custom->text = StoredText(*prefs, PrefKeys::ADDITIONAL_STORAGE);
    if (prefs->unreadableValue(PrefKeys::ADDITIONAL_STORAGE, nullptr)) {
      custom->error = "it is stored as a value of a kind this build does not read";
    } else if (auto usual = ReadUsualCustomStorage(custom->text)) {
      _customStorage = std::move(*usual);
      custom->ok = true;
    } else if (auto doc = engine::FromRecordJson<CustomStorage>(custom->text, &custom->error)) {
      _customStorage = std::move(*doc);
      custom->ok = true;
    }
  }

  // A counter whose stored row is not a number cannot be read either.
  for (std::string_view counter : {PrefKeys::POINTS, PrefKeys::COUNT}) {
    std::string raw;
    if (!prefs->unreadableValue(counter, &raw)) continue;
    if (!main) {
      main.emplace();
      main->key = PrefKeys::STORAGE;
    }
    if (main->ok) main->text = StoredText(*prefs, PrefKeys::STORAGE);
    main->ok = false;
    main->error += std::string(main->error.empty() ? "" : "; ") + "\"" + std::string(counter) +
                   "\" holds a value that is not a number (" + raw + ")";
  }

  // The invariants: repaired where nothing is lost (a copy of the original is kept first),
  // refused like an unreadable document otherwise.
  if (main && main->ok && (!custom || custom->ok)) {
    std::string repairs;
    const std::string refused = CheckAndRepair(_storage, _customStorage, &repairs);
    ListReplaced();  // a repair may have renumbered entries
    if (!refused.empty()) {
      main->ok = false;
      main->error = refused;
    } else if (!repairs.empty()) {
      engine::LogWarning("storage: the save was repaired: " + repairs);
      for (const std::optional<Read>* r : {&main, &custom}) {
        if (!*r) continue;
        StorageRecoveryDocument doc;
        doc.key = (*r)->key;
        doc.unreadable = false;
        KeepCopy(*prefs, (*r)->text, doc, "-before-repair-");
      }
      Save();
    }
  }

  const bool mainBad = main && !main->ok;
  const bool customBad = custom && !custom->ok;
  if (!mainBad && !customBad) {
    if (main) return InitResult::Loaded;
    NewStorage();
    return InitResult::NewStorage;
  }

  // Something stored cannot be read. Keep its text, and when the main document is the broken one
  // also the customisations that belong with it, then wait for the player.
  for (const std::optional<Read>* r : {&main, &custom}) {
    if (!*r) continue;
    const bool bad = !(*r)->ok;
    if (!bad && !mainBad) continue;
    StorageRecoveryDocument doc;
    doc.key = (*r)->key;
    doc.unreadable = bad;
    doc.error = (*r)->error;
    if (bad) engine::LogError("storage: \"" + doc.key + "\" cannot be read: " + doc.error);
    KeepCopy(*prefs, (*r)->text, doc);
    _recovery.push_back(std::move(doc));
  }
  g_mainAbsent = !main;
  if (mainBad) {
    _storage = StorageMain{};
    ListReplaced();
  }
  _customStorage = CustomStorage{};
  return InitResult::NeedsRecoveryChoice;
}

bool Storage::CheckStored(const engine::PrefsStore& prefs, std::string* why) {
  auto fail = [why](std::string message) {
    if (why) *why = std::move(message);
    return false;
  };
  for (std::string_view key :
       {PrefKeys::STORAGE, PrefKeys::ADDITIONAL_STORAGE, PrefKeys::POINTS, PrefKeys::COUNT}) {
    std::string raw;
    if (prefs.unreadableValue(key, &raw))
      return fail("\"" + std::string(key) + "\" cannot be read");
  }
  StorageMain storage;
  CustomStorage custom;
  std::string error;
  if (prefs.has(PrefKeys::STORAGE)) {
    auto doc = engine::FromRecordJson<StorageMain>(StoredText(prefs, PrefKeys::STORAGE), &error);
    if (!doc) return fail("\"Storage\" cannot be read: " + error);
    storage = std::move(*doc);
  }
  if (prefs.has(PrefKeys::ADDITIONAL_STORAGE)) {
    auto doc = engine::FromRecordJson<CustomStorage>(
        StoredText(prefs, PrefKeys::ADDITIONAL_STORAGE), &error);
    if (!doc) return fail("\"AdditionalStorage\" cannot be read: " + error);
    custom = std::move(*doc);
  }
  for (std::string_view counter : {PrefKeys::POINTS, PrefKeys::COUNT}) {
    if (prefs.has(counter) && prefs.getInt(counter, 0) != prefs.getInt(counter, 1)) {
      return fail("\"" + std::string(counter) + "\" is not an integer");
    }
  }
  std::string repairs;
  const std::string refused = CheckAndRepair(storage, custom, &repairs);
  if (!refused.empty()) return fail("\"Storage\" is not consistent: " + refused);
  if (!repairs.empty()) return fail("\"Storage\" is not consistent: " + repairs);
  return true;
}

void Storage::NewStorage() {
  _storage = StorageMain{};
  ListReplaced();
  _customStorage = CustomStorage{};
  AddItem(ItemType::Gift, "");
}

bool Storage::LatestBackupAvailable() {
  const engine::PrefsStore* prefs = engine::Ctx().prefs;
  return prefs && !prefs->dataDirectory().empty() &&
         engine::LatestBackup(prefs->dataDirectory()).has_value();
}

bool Storage::RestoreLatestBackup(std::string* error) {
  engine::PrefsStore* prefs = Prefs();
  if (!prefs) return false;
  const auto latest = engine::LatestBackup(prefs->dataDirectory());
  if (!latest) {
    if (error) *error = "there is no backup";
    return false;
  }
  std::filesystem::path keptAs;
  if (!prefs->RestoreFrom(*latest, &keptAs, error)) {
    engine::LogError("storage: the backup '" + latest->string() +
                     "' cannot be restored: " + (error ? *error : std::string()));
    return false;
  }
  engine::LogWarning("storage: the save was restored from '" + latest->string() +
                     "'; the save it replaced is kept in '" + keptAs.string() + "'");
  _recovery.clear();
  g_mainAbsent = false;
  return true;
}

bool Storage::RecoveryStartsNewGame() {
  return !_recovery.empty() &&
         (g_mainAbsent || _recovery.front().wholeFile ||
          std::any_of(_recovery.begin(), _recovery.end(), [](const StorageRecoveryDocument& d) {
            return d.unreadable && d.key == PrefKeys::STORAGE;
          }));
}

void Storage::StartNewAfterUnreadable() {
  if (_recovery.empty()) return;
  const bool newGame = RecoveryStartsNewGame();
  const bool wholeFile = _recovery.front().wholeFile;
  if (wholeFile) {
    engine::PrefsStore* prefs = Prefs();
    std::filesystem::path keptAs;
    std::string error;
    if (!prefs || !prefs->StartAfresh(&keptAs, &error)) {
      engine::LogError("storage: no new save could be started: " + error);
      return;
    }
  }
  _recovery.clear();
  g_mainAbsent = false;
  if (newGame) {
    engine::LogWarning("storage: the player starts a new game in place of the unreadable save");
    NewStorage();
  } else {
    engine::LogWarning("storage: the player goes on without the unreadable customisations");
    _customStorage = CustomStorage{};
    Save();
  }
}

// ---- Operations -------------------------------------------------------------------------------

void Storage::AddItem(ItemType itemType, std::string_view id) {
  StorageItemList& items = _storage.storageItems;
  items.push_back(StorageItem{itemType, std::string(id), items.NextFreeId()});
  ++_changes.added;
  Save();
}

void Storage::RemoveItem(int storageId) {
  StorageItemList& items = _storage.storageItems;
  const std::size_t found = items.FindLive(storageId);
  if (found == StorageItemList::npos) return;
  items.RemoveAt(found);
  ++_changes.removed;
  std::vector<CustomData>& customs = _customStorage.CustomDataItem;
  auto custom = std::find_if(customs.begin(), customs.end(),
                             [storageId](const CustomData& c) { return c.StorageId == storageId; });
  if (custom != customs.end()) customs.erase(custom);
  Save();
}

CustomData& Storage::AddCustom(int storageId) {
  std::vector<CustomData>& customs = _customStorage.CustomDataItem;
  auto it = std::find_if(customs.begin(), customs.end(),
                         [storageId](const CustomData& c) { return c.StorageId == storageId; });
  if (it != customs.end()) return *it;
  customs.emplace_back(storageId);
  Save();
  return customs.back();
}

void Storage::AddMoney(float amount) {
  _storage.gold = Credited(_storage.gold, amount);
  Save();
}

void Storage::RemoveMoney(float amount) {
  _storage.gold -= amount;
  if (_storage.gold <= 0) _storage.gold = 0;
  Save();
}

void Storage::AddCoins(float amount) {
  _storage.coins = Credited(_storage.coins, amount);
  Save();
}

void Storage::RemoveCoins(float amount) {
  _storage.coins -= amount;
  if (_storage.coins <= 0) _storage.coins = 0;
  Save();
}

void Storage::AddPoints(int count) {
  _points = WrappingAdd(_points, count);
  if (engine::PrefsStore* prefs = Prefs()) prefs->setInt(PrefKeys::POINTS, _points);
}

void Storage::AddCountCases(int count) {
  _countOfOpenCases = WrappingAdd(_countOfOpenCases, count);
  if (engine::PrefsStore* prefs = Prefs()) prefs->setInt(PrefKeys::COUNT, _countOfOpenCases);
}

// ---- Saving -------------------------------------------------------------------------------------

std::string Storage::StorageText() {
  // The one pass that sweeps out the entries removed since the last save.
  _storage.storageItems.Compact();
  return engine::ToRecordJson(_storage);
}

std::string Storage::CustomStorageText() {
  return engine::ToRecordJson(_customStorage);
}

void Storage::Save() {
  if (!_recovery.empty()) {
    // The stored documents are unreadable and the player has not chosen yet: writing now would
    // replace them without the player's knowledge.
    engine::LogError(
        "storage: not saved while the player has not chosen what to do with the "
        "unreadable save");
    return;
  }
  if (engine::PrefsStore* prefs = Prefs()) {
    prefs->setStringDeferred(PrefKeys::STORAGE, [source = g_source] {
      return source->frozen ? source->storage : StorageText();
    });
    prefs->setStringDeferred(PrefKeys::ADDITIONAL_STORAGE, [source = g_source] {
      return source->frozen ? source->custom : CustomStorageText();
    });
  }
  if (onUpdateStorage.HasSubscribers()) onUpdateStorage.Raise();
}
