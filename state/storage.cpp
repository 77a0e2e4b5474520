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
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>

#include "platform/core/clock.h"
#include "platform/core/context.h"
#include "platform/core/log.h"
#include "platform/core/static_state.h"
#include "platform/prefs/new_file.h"
#include "platform/prefs/prefs_store.h"
#include "state/pref_keys.h"

StorageMain Storage::_storage;
CustomStorage Storage::_customStorage;
int Storage::_points = 0;
int Storage::_countOfOpenCases = 0;
std::vector<StorageRecoveryDocument> Storage::_recovery;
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

// The stored value of a key as text, whatever its kind, so that even a number stored where a
// document belongs is kept in the copy.
std::string StoredText(const engine::PrefsStore& prefs, std::string_view key) {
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
              StorageRecoveryDocument& doc) {
  const engine::Clock* clock = engine::Ctx().clock;
  const engine::LocalDateTime now = clock ? clock->Now() : engine::LocalDateTime{};
  const std::string stem = doc.key + (doc.unreadable ? "-unreadable-" : "-kept-") + Timestamp(now);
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

void Storage::ForgetDocuments() {
  // A store may still hold a producer of the last save; it must keep yielding that save.
  if (g_source.use_count() > 1) {
    g_source->storage = StorageText();
    g_source->custom = CustomStorageText();
    g_source->frozen = true;
  }
  g_source = std::make_shared<SaveSource>();

  _storage = StorageMain{};
  _customStorage = CustomStorage{};
  _points = 0;
  _countOfOpenCases = 0;
  _recovery.clear();
  g_mainAbsent = false;
}

Storage::InitResult Storage::Init() {
  ForgetDocuments();

  engine::PrefsStore* prefs = Prefs();
  if (!prefs) return InitResult::Loaded;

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
    if (auto doc = engine::FromRecordJson<StorageMain>(main->text, &main->error)) {
      _storage = std::move(*doc);
      main->ok = true;
    }
  }
  std::optional<Read> custom;
  if (prefs->has(PrefKeys::ADDITIONAL_STORAGE)) {
    custom.emplace();
    custom->key = PrefKeys::ADDITIONAL_STORAGE;
    custom->text = StoredText(*prefs, PrefKeys::ADDITIONAL_STORAGE);
    if (auto doc = engine::FromRecordJson<CustomStorage>(custom->text, &custom->error)) {
      _customStorage = std::move(*doc);
      custom->ok = true;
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
  if (mainBad) _storage = StorageMain{};
  _customStorage = CustomStorage{};
  return InitResult::NeedsRecoveryChoice;
}

void Storage::NewStorage() {
  _storage = StorageMain{};
  _customStorage = CustomStorage{};
  AddItem(ItemType::Gift, "");
}

bool Storage::RecoveryStartsNewGame() {
  return !_recovery.empty() &&
         (g_mainAbsent ||
          std::any_of(_recovery.begin(), _recovery.end(), [](const StorageRecoveryDocument& d) {
            return d.unreadable && d.key == PrefKeys::STORAGE;
          }));
}

void Storage::StartNewAfterUnreadable() {
  if (_recovery.empty()) return;
  const bool newGame = RecoveryStartsNewGame();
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
  const int storageId = items.empty() ? 0 : WrappingAdd(items.back().storageId, 1);
  items.push_back(StorageItem{itemType, std::string(id), storageId});
  Save();
}

void Storage::RemoveItem(int storageId) {
  StorageItemList& items = _storage.storageItems;
  const std::size_t found = items.FindLive(storageId);
  if (found == StorageItemList::npos) return;
  items.RemoveAt(found);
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
  _storage.gold += amount;
  Save();
}

void Storage::RemoveMoney(float amount) {
  _storage.gold -= amount;
  if (_storage.gold <= 0) _storage.gold = 0;
  Save();
}

void Storage::AddCoins(float amount) {
  _storage.coins += amount;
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
