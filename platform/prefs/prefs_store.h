// PrefsStore: the persistent key-value store the game keeps its progress in. Integer, float and
// text values by text key; reads and writes act on memory at once, and Commit() (called by the
// engine at the end of every frame and at exit) makes the frame's changes durable.
#pragma once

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

// Semantics shared by every implementation:
// - A key holds one value of one kind. A set of any kind replaces whatever the key held before,
//   whatever its kind.
// - A missing key reads as the caller's default. A key of another kind also reads as the default
//   (getInt on a float key returns def, getString on an integer key returns def): values are never
//   converted between kinds, so a reader never sees a number it did not store. has() is true for a
//   key of any kind.
// - remove() of a missing key does nothing.
class PrefsStore {
 public:
  virtual ~PrefsStore() = default;

  virtual bool has(std::string_view key) const = 0;
  virtual int getInt(std::string_view key, int def = 0) const = 0;
  virtual void setInt(std::string_view key, int value) = 0;
  virtual float getFloat(std::string_view key, float def = 0) const = 0;
  virtual void setFloat(std::string_view key, float value) = 0;
  virtual std::string getString(std::string_view key, std::string_view def = "") const = 0;
  virtual void setString(std::string_view key, std::string_view value) = 0;
  virtual void remove(std::string_view key) = 0;

  // Makes every change since the previous commit durable, all together or not at all.
  virtual void Commit() = 0;

  // Every stored key, in byte order (for tests, dumps and tools).
  virtual std::vector<std::string> keys() const = 0;
};

}  // namespace engine
