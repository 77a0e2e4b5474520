// MemoryPrefsStore: a hash map of typed values, and beside it the producers of the deferred text
// values not produced yet; a read of a missing key or of another kind answers the caller's default.
#include "platform/prefs/memory_prefs_store.h"

#include <algorithm>
#include <utility>

namespace engine {

void MemoryPrefsStore::Produce(Values::iterator value) const {
  auto d = deferred_.find(value->first);
  if (d == deferred_.end()) return;
  // Taken out before it runs, so the key is an ordinary text value whatever the producer does.
  TextProducer producer = std::move(d->second);
  deferred_.erase(d);
  value->second = producer();
}

void MemoryPrefsStore::ProduceDeferred() const {
  while (!deferred_.empty()) {
    auto it = values_.find(deferred_.begin()->first);
    if (it == values_.end()) {
      deferred_.erase(deferred_.begin());
      continue;
    }
    Produce(it);
  }
}

const PrefsValue* MemoryPrefsStore::Find(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return nullptr;
  if (!deferred_.empty()) Produce(it);
  return &it->second;
}

void MemoryPrefsStore::Set(std::string_view key, PrefsValue value) {
  if (!deferred_.empty()) {
    auto d = deferred_.find(key);
    if (d != deferred_.end()) deferred_.erase(d);
  }
  // One look-up whether the key is new (as every key is while a save loads) or not.
  values_.try_emplace(std::string(key)).first->second = std::move(value);
}

void MemoryPrefsStore::Clear() {
  values_.clear();
  deferred_.clear();
  logs_.clear();
}

bool MemoryPrefsStore::has(std::string_view key) const {
  return values_.find(key) != values_.end();
}

int MemoryPrefsStore::getInt(std::string_view key, int def) const {
  // A deferred value is text: no need to produce it to know it is not an integer.
  auto it = values_.find(key);
  const int* i = it == values_.end() ? nullptr : std::get_if<int>(&it->second);
  return i ? *i : def;
}

void MemoryPrefsStore::setInt(std::string_view key, int value) {
  Set(key, value);
}

float MemoryPrefsStore::getFloat(std::string_view key, float def) const {
  auto it = values_.find(key);
  const float* f = it == values_.end() ? nullptr : std::get_if<float>(&it->second);
  return f ? *f : def;
}

void MemoryPrefsStore::setFloat(std::string_view key, float value) {
  Set(key, value);
}

std::string MemoryPrefsStore::getString(std::string_view key, std::string_view def) const {
  const PrefsValue* v = Find(key);
  const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
  return s ? *s : std::string(def);
}

void MemoryPrefsStore::setString(std::string_view key, std::string_view value) {
  Set(key, std::string(value));
}

void MemoryPrefsStore::setStringDeferred(std::string_view key, TextProducer producer) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), std::string());
  } else {
    // Whatever the key held is replaced now; only the producer knows the new text.
    it->second = std::string();
  }
  auto d = deferred_.find(key);
  if (d == deferred_.end()) {
    deferred_.emplace(std::string(key), std::move(producer));
  } else {
    d->second = std::move(producer);
  }
}

void MemoryPrefsStore::Commit() {
  ProduceDeferred();
  ++commitCount_;
}

void MemoryPrefsStore::remove(std::string_view key) {
  auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it);
  auto d = deferred_.find(key);
  if (d != deferred_.end()) deferred_.erase(d);
}

std::vector<std::string> MemoryPrefsStore::keys() const {
  std::vector<std::string> out;
  out.reserve(values_.size());
  for (const auto& [k, v] : values_) out.push_back(k);
  std::sort(out.begin(), out.end());
  return out;
}

bool MemoryPrefsStore::AppendLog(std::string_view log, std::string entry) {
  if (!ValidLogName(log)) return false;
  auto it = logs_.find(log);
  if (it == logs_.end()) it = logs_.emplace(std::string(log), std::vector<std::string>()).first;
  it->second.push_back(std::move(entry));
  return true;
}

const std::vector<std::string>& MemoryPrefsStore::Log(std::string_view log) const {
  static const std::vector<std::string> kNone;
  auto it = logs_.find(log);
  return it == logs_.end() ? kNone : it->second;
}

bool MemoryPrefsStore::ReplaceLog(std::string_view log, std::vector<std::string> entries) {
  if (!ValidLogName(log)) return false;
  if (entries.empty()) {
    if (auto it = logs_.find(log); it != logs_.end()) logs_.erase(it);
    return true;
  }
  logs_[std::string(log)] = std::move(entries);
  return true;
}

std::vector<std::string> MemoryPrefsStore::logNames() const {
  std::vector<std::string> out;
  for (const auto& [name, entries] : logs_) {
    if (!entries.empty()) out.push_back(name);
  }
  return out;
}

}  // namespace engine
