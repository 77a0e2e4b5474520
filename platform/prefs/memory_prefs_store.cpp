// MemoryPrefsStore: a sorted map of typed values; a read of a missing key or of another kind
// answers the caller's default.
#include "platform/prefs/memory_prefs_store.h"

#include <utility>

namespace engine {

const PrefsValue* MemoryPrefsStore::Find(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

void MemoryPrefsStore::Set(std::string_view key, PrefsValue value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), std::move(value));
  } else {
    it->second = std::move(value);
  }
}

bool MemoryPrefsStore::has(std::string_view key) const {
  return Find(key) != nullptr;
}

int MemoryPrefsStore::getInt(std::string_view key, int def) const {
  const PrefsValue* v = Find(key);
  const int* i = v ? std::get_if<int>(v) : nullptr;
  return i ? *i : def;
}

void MemoryPrefsStore::setInt(std::string_view key, int value) {
  Set(key, value);
}

float MemoryPrefsStore::getFloat(std::string_view key, float def) const {
  const PrefsValue* v = Find(key);
  const float* f = v ? std::get_if<float>(v) : nullptr;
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

void MemoryPrefsStore::remove(std::string_view key) {
  auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it);
}

std::vector<std::string> MemoryPrefsStore::keys() const {
  std::vector<std::string> out;
  out.reserve(values_.size());
  for (const auto& [k, v] : values_) out.push_back(k);
  return out;
}

}  // namespace engine
