// PrefsStore: the persistent key-value store the game keeps its progress in. Integer, float and
// text values by text key; reads and writes act on memory at once, and Commit() (called by the
// engine at the end of every frame and at exit) makes the frame's changes durable.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// The kind of a stored value, as it is numbered in the file.
enum class PrefsKind { Int = 0, Float = 1, Text = 2 };

// One stored value; the alternative's index is its PrefsKind.
using PrefsValue = std::variant<int, float, std::string>;

inline PrefsKind KindOf(const PrefsValue& v) {
  return static_cast<PrefsKind>(v.index());
}

// Whether the player's progress reaches the disk.
enum class SaveHealth {
  Saving,      // changes are written (or the store lives in memory by design)
  ReadOnly,    // the save was loaded but cannot be written (a read-only file or directory)
  NotSaving,   // writes fail (a full disk, an I/O error) or there is nowhere to write
  Unreadable,  // there is a file, but it is not a readable save of this game; it is left as it is
};

// Semantics shared by every implementation:
// - A key holds one value of one kind. A set of any kind replaces whatever the key held before,
//   whatever its kind.
// - A missing key reads as the caller's default. A key of another kind also reads as the default
//   (getInt on a float key returns def, getString on an integer key returns def): values are never
//   converted between kinds, so a reader never sees a number it did not store. has() is true for a
//   key of any kind.
// - remove() of a missing key does nothing.
// - A deferred text value (setStringDeferred) is a text value whose bytes are produced only when
//   somebody needs them: at the first getString of the key, or at the next Commit(), whichever
//   comes first. Once produced the text is stored as if setString had written it. A set of any
//   kind, another setStringDeferred or a remove of the key before that drops the producer without
//   calling it. Until then the key holds a text value: has() is true, getInt/getFloat answer the
//   default, keys() lists it; none of these produce it.
class PrefsStore {
 public:
  // Produces a deferred text value. It must not use the store it was given to.
  using TextProducer = std::function<std::string()>;

  virtual ~PrefsStore() = default;

  virtual bool has(std::string_view key) const = 0;
  virtual int getInt(std::string_view key, int def = 0) const = 0;
  virtual void setInt(std::string_view key, int value) = 0;
  virtual float getFloat(std::string_view key, float def = 0) const = 0;
  virtual void setFloat(std::string_view key, float value) = 0;
  virtual std::string getString(std::string_view key, std::string_view def = "") const = 0;
  virtual void setString(std::string_view key, std::string_view value) = 0;
  virtual void remove(std::string_view key) = 0;

  // A document that is rewritten after every change (the player's storage) is saved this way, so
  // that many saves within one frame cost one serialisation: each save replaces the producer, and
  // the frame's commit (or the first read) runs the last one. The base produces at once.
  virtual void setStringDeferred(std::string_view key, TextProducer producer) {
    setString(key, producer());
  }

  // ---- Append-only logs: named lists of text entries kept beside the values, for a record that
  // only grows (the player's drop history). An appended entry becomes durable with the frame's
  // commit, in the same transaction as the values, and appending costs the same however long the
  // log already is. A log name is 1 to 32 of a-z, 0-9 and '_'; a call with any other is refused.
  static bool ValidLogName(std::string_view name) {
    if (name.empty() || name.size() > 32) return false;
    for (char c : name) {
      if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
    }
    return true;
  }
  // Appends an entry at the end of the log (created by its first entry); false when refused.
  virtual bool AppendLog(std::string_view log, std::string entry) = 0;
  // The log's entries in the order they were appended (empty for a log that has none). The
  // reference is valid until the next change of that log.
  virtual const std::vector<std::string>& Log(std::string_view log) const = 0;
  // Replaces a whole log (an imported save); an empty list empties it. False when refused.
  virtual bool ReplaceLog(std::string_view log, std::vector<std::string> entries) = 0;
  // The names of the logs that hold entries, in byte order.
  virtual std::vector<std::string> logNames() const = 0;

  // Makes every change since the previous commit durable, all together or not at all.
  virtual void Commit() = 0;

  // Every stored key, in byte order (for tests, dumps and tools).
  virtual std::vector<std::string> keys() const = 0;

  // The directory the store keeps its file in (where other files of the player's data belong);
  // empty for a store that lives in memory only.
  virtual std::filesystem::path dataDirectory() const { return {}; }

  // ---- When the save is not as it should be
  virtual SaveHealth saveHealth() const { return SaveHealth::Saving; }
  // Why the save is not Saving (the latest failure); empty otherwise.
  virtual std::string healthMessage() const { return {}; }
  // A stored row this store could not read as a value (an unknown kind, text in an integer row):
  // has() is true for its key, the getters answer their default, and this gives the stored bytes
  // as text, so a copy can be kept. Setting or removing the key replaces the row.
  virtual bool unreadableValue(std::string_view /*key*/, std::string* /*text*/) const {
    return false;
  }
  // The file when Unreadable (left untouched), or the store's file.
  virtual std::filesystem::path filePathForPlayer() const { return {}; }
  // Unreadable: moves the file aside under a new name (its bytes untouched) and starts an empty
  // save in its place. `keptAs` says where the old file went. False when that is not possible.
  virtual bool StartAfresh(std::filesystem::path* /*keptAs*/, std::string* error) {
    if (error) *error = "this store has no file";
    return false;
  }
  // Replaces the whole save with a copy of the save file at `source` (a backup), after checking
  // that it reads as a save of this game; the current file is moved aside (into `keptAs`).
  virtual bool RestoreFrom(const std::filesystem::path& /*source*/,
                           std::filesystem::path* /*keptAs*/, std::string* error) {
    if (error) *error = "this store has no file";
    return false;
  }
};

}  // namespace engine
