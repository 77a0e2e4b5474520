// Moving a whole save between devices: every stored value as one JSON file, and reading such a
// file back with the same checks a loaded save gets, so that nothing unreadable, forged past the
// bounds or inconsistent ever replaces a save.
//
// The file: {"game": "tarnhold-cases", "format": 1, "values": [{"key": K, "kind": 0|1|2,
// "value": integer|number|text}, ...]} with kind 0 integer, 1 float, 2 text.
#pragma once

#include <string>
#include <string_view>

#include "platform/prefs/memory_prefs_store.h"
#include "platform/prefs/prefs_store.h"

// The save's values as the export file's text. Fails (with the reason) when a stored value
// cannot be read, so an export never silently drops part of the progress.
bool ExportSaveText(const engine::PrefsStore& prefs, std::string* text, std::string* error);

// Reads an export file into `out` and checks it completely: the format, every value's kind and
// type, and the storage documents and counters as start-up checks them. False with the reason.
bool ReadSaveText(std::string_view text, engine::MemoryPrefsStore* out, std::string* error);

// Replaces everything in `prefs` by the values of `from` (keys absent from `from` are removed).
void ReplaceSave(engine::PrefsStore& prefs, const engine::MemoryPrefsStore& from);
