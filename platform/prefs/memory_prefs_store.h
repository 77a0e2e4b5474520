// MemoryPrefsStore: the in-memory PrefsStore. Tests use it as the store itself; the SQLite store
// keeps its working copy in one, so both have the same semantics by construction (deferred text
// values included).
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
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
  void setStringDeferred(std::string_view key, TextProducer producer) override;

  // Nothing to make durable: produces the deferred values, as a durable store does when it
  // writes them, and counts the calls, so tests can see that a frame committed.
  void Commit() override;

  // Sorted here: the values are kept by hash, since the game asks for single keys far more often
  // (one seen mark per inventory entry) than for the list.
  std::vector<std::string> keys() const override;

  bool AppendLog(std::string_view log, std::string entry) override;
  const std::vector<std::string>& Log(std::string_view log) const override;
  bool ReplaceLog(std::string_view log, std::vector<std::string> entries) override;
  std::vector<std::string> logNames() const override;

  // The stored value of a key (produced first if it was deferred), or null when it is missing.
  const PrefsValue* Find(std::string_view key) const;
  void Set(std::string_view key, PrefsValue value);
  // Forgets every value and every log.
  void Clear();
  // Runs the producer of every deferred value.
  void ProduceDeferred() const;
  std::size_t size() const { return values_.size(); }
  std::size_t deferredCount() const { return deferred_.size(); }
  int commitCount() const { return commitCount_; }

 private:
  // Looked up by string_view without making a string. Not noexcept on purpose: the library then
  // keeps each key's hash in its node, so a look-up walking a bucket compares hashes instead of
  // hashing every key it passes.
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const {
      return std::hash<std::string_view>{}(key);
    }
  };
  template <class V>
  using Map = std::unordered_map<std::string, V, KeyHash, std::equal_to<>>;
  using Values = Map<PrefsValue>;
  void Produce(Values::iterator value) const;

  // Producing a deferred value is a read in the caller's eyes, hence mutable. A deferred key is in
  // values_ with an empty text until it is produced.
  mutable Values values_;
  mutable Map<TextProducer> deferred_;
  std::map<std::string, std::vector<std::string>, std::less<>> logs_;
  int commitCount_ = 0;
};

}  // namespace engine
