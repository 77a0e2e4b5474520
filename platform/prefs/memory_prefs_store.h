// MemoryPrefsStore: the in-memory PrefsStore. Tests use it as the store itself; the SQLite store
// keeps its working copy in one, so both have the same semantics by construction.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/prefs/prefs_store.h"

namespace engine {

class MemoryPrefsStore final : public PrefsStore {
 public:
  bool has(std::string_view key) const override;
  int getInt(std::string_view key, int def = 0) const override;
  void setInt(std::string_view key, int value) override;
  float getFloat(std::string_view key, float def = 0) const override;
  void setFloat(std::string_view key, float value) override;
  std::string getString(std::string_view key, std::string_view def = "") const override;
  void setString(std::string_view key, std::string_view value) override;
  void remove(std::string_view key) override;

  // Nothing to make durable; only counts the calls, so tests can see that a frame committed.
  void Commit() override { ++commitCount_; }

  std::vector<std::string> keys() const override;

  // The stored value of a key, or null when the key is missing.
  const PrefsValue* Find(std::string_view key) const;
  void Set(std::string_view key, PrefsValue value);
  void Clear() { values_.clear(); }
  std::size_t size() const { return values_.size(); }
  int commitCount() const { return commitCount_; }

 private:
  std::map<std::string, PrefsValue, std::less<>> values_;
  int commitCount_ = 0;
};

}  // namespace engine
