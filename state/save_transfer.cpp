// Export and import of a whole save: writing the values, reading them back with every check.
#include "state/save_transfer.h"

#include <fstream>
#include <limits>
#include <sstream>
#include <system_error>

#include "platform/core/clock.h"
#include "platform/prefs/record_json.h"
#include "platform/prefs/save_backups.h"
#include "platform/prefs/sqlite_prefs_store.h"
#include "state/drop_history.h"
#include "state/storage.h"

namespace {

// Turns a whole preferences store into JSON text and back, and swaps an imported save in for the
// current one. Export renders the store to text, which is then put on disk; reading goes the other
// way into a separate in-memory store, so the current save stays untouched while a file is
// checked. An import runs in a fixed order: read and check, commit, back up, replace, commit
// again. A failure before the replacement leaves the current values in place and gives the reason
// as text.
constexpr const char* kGame = "tarnhold-cases";
constexpr int kFormat = 1;
// A save holds a few thousand keys; a file with far more is not one of ours.
constexpr std::size_t kMaxValues = 1000000;
// A history of ten million records would take decades of play.
constexpr std::size_t kMaxLogEntries = 10000000;

}  // namespace

bool ExportSaveText(const engine::PrefsStore& prefs, std::string* text, std::string* error) {
  nlohmann::ordered_json values = nlohmann::ordered_json::array();
  for (const std::string& key : prefs.keys()) {
    std::string raw;
    // Checked before the kind is probed, because the probes below would otherwise pass an
    // unreadable row off as a text.
    if (prefs.unreadableValue(key, &raw)) {
      if (error) *error = "the stored value of \"" + key + "\" cannot be read";
      return false;
    }
    nlohmann::ordered_json v;
    v["key"] = key;
    // Kinds are told apart by reading with two defaults: only a stored value answers both alike.
    if (prefs.getInt(key, 0) == prefs.getInt(key, 1)) {
      v["kind"] = 0;
      v["value"] = prefs.getInt(key, 0);
    } else if (prefs.getFloat(key, 0.0f) == prefs.getFloat(key, 1.0f)) {
      v["kind"] = 1;
      // Every float fits a double exactly, so the cast back in ReadSaveText yields the same float.
      v["value"] = static_cast<double>(prefs.getFloat(key, 0.0f));
    } else {
      v["kind"] = 2;
      v["value"] = prefs.getString(key);
    }
    values.push_back(std::move(v));
  }
  nlohmann::ordered_json doc;
  doc["game"] = kGame;
  doc["format"] = kFormat;
  doc["values"] = std::move(values);
  nlohmann::ordered_json logs = nlohmann::ordered_json::object();
  for (const std::string& name : prefs.logNames()) logs[name] = prefs.Log(name);
  doc["logs"] = std::move(logs);
  *text = doc.dump(1);
  return true;
}

bool ReadSaveText(std::string_view text, engine::MemoryPrefsStore* out, std::string* error) {
  auto fail = [error](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  // With exceptions turned off, malformed text comes back as a discarded value, which the next
  // line turns into an ordinary failure.
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return fail("it is not a JSON object");
  // The contains test has to come first: on a const document, operator[] with a missing key is
  // undefined behaviour.
  if (!doc.contains("game") || doc["game"] != kGame) return fail("it is not a save of this game");
  if (!doc.contains("format") || doc["format"] != kFormat) {
    return fail("it is in a format this build does not read");
  }
  if (!doc.contains("values") || !doc["values"].is_array()) return fail("it has no values");
  if (doc["values"].size() > kMaxValues) return fail("it holds too many values");
  engine::MemoryPrefsStore read;
  for (const nlohmann::json& v : doc["values"]) {
    if (!v.is_object() || !v.contains("key") || !v["key"].is_string() || !v.contains("kind") ||
        !v["kind"].is_number_integer() || !v.contains("value")) {
      return fail("a value is not of the form {key, kind, value}");
    }
    const std::string key = v["key"].get<std::string>();
    // Without this, a later entry would silently overwrite an earlier one with the same key.
    if (read.has(key)) return fail("the key \"" + key + "\" appears twice");
    const nlohmann::json& value = v["value"];
    switch (v["kind"].get<int>()) {
      case 0: {
        if (!value.is_number_integer()) return fail("\"" + key + "\" is not an integer");
        const auto n = value.get<long long>();
        // Compared in the wider type before narrowing: 2147483648 is refused here instead of
        // turning into a negative int.
        if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) {
          return fail("\"" + key + "\" is out of range");
        }
        read.setInt(key, static_cast<int>(n));
        break;
      }
      case 1: {
        if (!value.is_number()) return fail("\"" + key + "\" is not a number");
        const double d = value.get<double>();
        // 1e39 is a valid double but lies beyond the largest float, about 3.4e38, and casting it
        // would be undefined. Written as a negation, the test would refuse a NaN as well.
        if (!(d >= -std::numeric_limits<float>::max() && d <= std::numeric_limits<float>::max())) {
          return fail("\"" + key + "\" is out of range");
        }
        read.setFloat(key, static_cast<float>(d));
        break;
      }
      case 2:
        if (!value.is_string()) return fail("\"" + key + "\" is not a text");
        read.setString(key, value.get<std::string>());
        break;
      default:
        return fail("\"" + key + "\" is of an unknown kind");
    }
  }
  // The append-only logs (the drop history): {name: [entry text, ...]}; a file of an earlier
  // build has none.
  if (doc.contains("logs")) {
    const nlohmann::json& logs = doc["logs"];
    if (!logs.is_object()) return fail("its logs are not of the form {name: [entries]}");
    for (const auto& [name, entries] : logs.items()) {
      // Names come from the file, so they are checked before any of them reaches ReplaceLog.
      if (!engine::PrefsStore::ValidLogName(name)) return fail("a log has an invalid name");
      if (!entries.is_array()) return fail("the log \"" + name + "\" is not a list");
      if (entries.size() > kMaxLogEntries) return fail("the log \"" + name + "\" is too long");
      std::vector<std::string> list;
      list.reserve(entries.size());
      for (const nlohmann::json& e : entries) {
        if (!e.is_string()) return fail("an entry of the log \"" + name + "\" is not a text");
        list.push_back(e.get<std::string>());
      }
      read.ReplaceLog(name, std::move(list));
    }
  }
  std::string why;
  // Stricter than start-up: Storage::Init repairs a negative balance or a repeated entry number,
  // while CheckStored refuses a save that needs any such repair.
  if (!Storage::CheckStored(read, &why)) return fail(why);
  if (!DropHistory::CheckStored(read, &why)) return fail(why);
  *out = std::move(read);
  return true;
}

// Changes the store in place and leaves committing to the caller.
void ReplaceSave(engine::PrefsStore& prefs, const engine::MemoryPrefsStore& from) {
  for (const std::string& name : prefs.logNames()) {
    // An empty result covers both a log missing from the new save and one present without entries;
    // either way the old entries go.
    if (from.Log(name).empty()) prefs.ReplaceLog(name, {});
  }
  for (const std::string& name : from.logNames()) prefs.ReplaceLog(name, from.Log(name));
  for (const std::string& key : prefs.keys()) {
    if (!from.has(key)) prefs.remove(key);
  }
  for (const std::string& key : from.keys()) {
    const engine::PrefsValue* v = from.Find(key);
    if (!v) continue;
    // Setting by the type actually held keeps each key's kind, so a float such as 2.0 does not
    // become an integer.
    if (const int* i = std::get_if<int>(v)) {
      prefs.setInt(key, *i);
    } else if (const float* f = std::get_if<float>(v)) {
      prefs.setFloat(key, *f);
    } else {
      prefs.setString(key, std::get<std::string>(*v));
    }
  }
}

bool WriteSaveFile(const engine::PrefsStore& prefs, const std::filesystem::path& file,
                   std::string* error) {
  std::string text;
  // Rendered before any file is opened, so an unreadable value leaves an earlier export alone.
  if (!ExportSaveText(prefs, &text, error)) return false;
  // Placed in the target's own directory, so the rename stays within one file system.
  const std::filesystem::path part = file.string() + ".part";
  {
    std::ofstream f(part, std::ios::binary | std::ios::trunc);
    f << text;
    // Pushes buffered text out now, so that a full disk shows in the stream state tested next. The
    // enclosing block then closes the file before it is renamed.
    f.flush();
    if (!f) {
      std::error_code ec;
      std::filesystem::remove(part, ec);
      if (error) *error = "cannot write " + file.string();
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(part, file, ec);
  if (ec) {
    std::filesystem::remove(part, ec);
    if (error) *error = "cannot write " + file.string() + ": " + ec.message();
    return false;
  }
  return true;
}

SaveImport ImportSaveFile(engine::PrefsStore& prefs, const std::filesystem::path& file,
                          const engine::LocalDateTime& now) {
  SaveImport r;
  std::ifstream f(file, std::ios::binary);
  std::stringstream text;
  text << f.rdbuf();
  if (!f) {
    r.error = "cannot read " + file.string();
    return r;
  }
  engine::MemoryPrefsStore imported;
  // An empty file gets past the stream test above and is refused here, since empty text is not a
  // JSON object.
  if (!ReadSaveText(text.str(), &imported, &r.error)) return r;
  auto* sqlite = dynamic_cast<engine::SqlitePrefsStore*>(&prefs);
  // MakeBackupNow takes the SQLite store, so another kind of store is turned away before anything
  // changes. The null test must stand first, as the cast yields null for such a store.
  if (!sqlite || !sqlite->persistent() || prefs.saveHealth() != engine::SaveHealth::Saving) {
    r.error = "the current save cannot be written";
    return r;
  }
  // The backup must hold the current progress, the last frame's changes included.
  prefs.Commit();
  const auto backup = engine::MakeBackupNow(*sqlite, now, "before-import", &r.error);
  if (!backup) {
    r.error = "no backup of the current save could be made: " + r.error;
    return r;
  }
  r.backup = *backup;
  ReplaceSave(prefs, imported);
  // Set before the commit: even if writing fails, the values in the store are already the imported
  // ones, and the caller has to read them again.
  r.changed = true;
  prefs.Commit();
  // Changes still pending after a commit mean it did not go through. The result then has ok false
  // but changed true, with backup naming the copy of the former save.
  if (sqlite->hasPending()) {
    r.error = "the imported save could not be written: " + sqlite->lastError();
    return r;
  }
  r.ok = true;
  return r;
}
