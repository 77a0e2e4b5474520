// Moving a whole save between devices: every stored value as one JSON file, and reading such a
// file back with the same checks a loaded save gets, so that nothing unreadable, forged past the
// bounds or inconsistent ever replaces a save.
//
// The file: {"game": "tarnhold-cases", "format": 1, "values": [{"key": K, "kind": 0|1|2,
// "value": integer|number|text}, ...], "logs": {NAME: [entry text, ...], ...}} with kind 0
// integer, 1 float, 2 text, and each append-only log (the drop history) in the order appended.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/prefs/memory_prefs_store.h"
#include "platform/prefs/prefs_store.h"

namespace engine {
struct LocalDateTime;
}

// The save's values as the export file's text. Fails (with the reason) when a stored value
// cannot be read, so an export never silently drops part of the progress.
bool ExportSaveText(const engine::PrefsStore& prefs, std::string* text, std::string* error);

// Reads an export file into `out` and checks it completely: the format, every value's kind and
// type, and the storage documents and counters as start-up checks them. False with the reason.
bool ReadSaveText(std::string_view text, engine::MemoryPrefsStore* out, std::string* error);

// Replaces everything in `prefs` by the values and logs of `from` (keys and logs absent from
// `from` are removed).
void ReplaceSave(engine::PrefsStore& prefs, const engine::MemoryPrefsStore& from);

// The file the settings panel exports to and imports from, in the data directory.
inline constexpr const char* kSaveTransferFileName = "save-transfer.json";

// Writes the export file: beside the target first and renamed over it, so a failed write leaves
// no half file. False with the reason.
bool WriteSaveFile(const engine::PrefsStore& prefs, const std::filesystem::path& file,
                   std::string* error);

// What an import did.
struct SaveImport {
  bool ok = false;
  bool changed = false;          // the save was replaced (false: nothing was touched)
  std::filesystem::path backup;  // the copy of the save it replaced
  std::string error;             // why not, when not ok
};

// Reads and checks the export file completely, keeps a backup of the current save (a store with a
// file only: one that cannot be backed up is not replaced), then replaces the save and commits.
// Whatever reads the preferences must read them again afterwards.
SaveImport ImportSaveFile(engine::PrefsStore& prefs, const std::filesystem::path& file,
                          const engine::LocalDateTime& now);
