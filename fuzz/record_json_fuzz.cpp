// Record JSON as a save holds it: the storage documents read as start-up reads them, the checks a
// load applies, and a whole export file read as --import-save reads it. Whatever reads must write
// back to text that reads the same, and the one-pass reader of each storage document must agree
// with the general reader on whatever it takes, to the bits of every float; so must a drop-history
// entry and the history an export file carries read back alike.
#include <optional>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/prefs/memory_prefs_store.h"
#include "platform/prefs/record_json.h"
#include "state/custom_storage.h"
#include "state/drop_history.h"
#include "state/pref_keys.h"
#include "state/save_transfer.h"
#include "state/storage.h"
#include "state/storage_main.h"

namespace {

template <class T>
void ReadsBackAlike(std::string_view text) {
  const std::optional<T> read = engine::FromRecordJson<T>(text);
  if (!read) return;
  const std::string written = engine::ToRecordJson(*read);
  const std::optional<T> again = engine::FromRecordJson<T>(written);
  TC_FUZZ_CHECK(again.has_value());
  TC_FUZZ_CHECK(engine::ToRecordJson(*again) == written);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::QuietLog quiet;
  const std::string_view text = fuzz::Text(data, size);
  ReadsBackAlike<StorageMain>(text);
  ReadsBackAlike<CustomStorage>(text);
  // The one-pass readers read only what the general reader reads alike; the written texts
  // compare the floats' bits (-0.0 is not 0.0 there).
  if (const std::optional<StorageMain> usual = ReadUsualStorageMain(text)) {
    const std::optional<StorageMain> general = engine::FromRecordJson<StorageMain>(text);
    TC_FUZZ_CHECK(general.has_value() && *general == *usual);
    TC_FUZZ_CHECK(engine::ToRecordJson(*general) == engine::ToRecordJson(*usual));
  }
  if (const std::optional<CustomStorage> usual = ReadUsualCustomStorage(text)) {
    const std::optional<CustomStorage> general = engine::FromRecordJson<CustomStorage>(text);
    TC_FUZZ_CHECK(general.has_value() && *general == *usual);
    TC_FUZZ_CHECK(engine::ToRecordJson(*general) == engine::ToRecordJson(*usual));
  }
  // A drop-history entry that reads writes back to text that reads as the same record.
  if (const std::optional<DropRecord> record = DropHistory::FromText(text)) {
    TC_FUZZ_CHECK(DropHistory::FromText(DropHistory::ToText(*record)) == record);
  }

  for (std::string_view key : {PrefKeys::STORAGE, PrefKeys::ADDITIONAL_STORAGE}) {
    engine::MemoryPrefsStore prefs;
    prefs.setString(key, text);
    std::string why;
    if (!Storage::CheckStored(prefs, &why)) TC_FUZZ_CHECK(!why.empty());
  }

  engine::MemoryPrefsStore imported;
  std::string error;
  if (ReadSaveText(text, &imported, &error)) {
    // An accepted import passes the load checks and exports to a file that imports alike.
    TC_FUZZ_CHECK(Storage::CheckStored(imported, nullptr));
    std::string exported;
    TC_FUZZ_CHECK(ExportSaveText(imported, &exported, &error));
    engine::MemoryPrefsStore again;
    TC_FUZZ_CHECK(ReadSaveText(exported, &again, &error));
    TC_FUZZ_CHECK(again.keys() == imported.keys());
    TC_FUZZ_CHECK(again.logNames() == imported.logNames());
    for (const std::string& log : imported.logNames()) {
      TC_FUZZ_CHECK(again.Log(log) == imported.Log(log));
    }
    TC_FUZZ_CHECK(DropHistory::CheckStored(imported, nullptr));
  } else {
    TC_FUZZ_CHECK(!error.empty());
  }
  return 0;
}
