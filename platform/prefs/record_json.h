// Record JSON: the text form of persisted and authored records. Members keep declaration order,
// numbers are 32-bit floats (0.1f is written "0.1"), readers accept any JSON number, keep defaults
// for missing members and turn wrong types into an error message instead of a crash.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

template <class T, class SFINAE = void>
struct RecordSerializer;

using RecordJson =
    nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t,
                         std::uint64_t, float, std::allocator, RecordSerializer>;

namespace record_json_detail {

// Hides every from_json of the enclosing namespaces, so that only one declared beside a type
// (found by argument-dependent lookup) counts as that type's own reader.
void from_json() = delete;
template <class J, class T>
concept HasOwnFromJson = requires(const J& j, T& v) {
  from_json(j, v);
};

template <class T>
constexpr bool kIsWholeNumber = std::is_integral_v<T> && !std::is_same_v<T, bool>;

// Reads a whole number of type T from any JSON number. A fraction is cut off (3.7 reads as 3);
// a value that does not fit T, infinity or not-a-number is an error, never a wrapped number.
template <class T, class J>
T ReadWholeNumber(const J& j) {
  using Limits = std::numeric_limits<T>;
  if (const auto* u = j.template get_ptr<const typename J::number_unsigned_t*>()) {
    if (std::in_range<T>(*u)) return static_cast<T>(*u);
  } else if (const auto* i = j.template get_ptr<const typename J::number_integer_t*>()) {
    if (std::in_range<T>(*i)) return static_cast<T>(*i);
  } else if (const auto* f = j.template get_ptr<const typename J::number_float_t*>()) {
    const double d = std::trunc(static_cast<double>(*f));
    // Limits::max() + 1 is a power of two, so it is exact as a double even for 64-bit types.
    if (std::isfinite(d) && d >= static_cast<double>(Limits::min()) &&
        d < static_cast<double>(Limits::max()) + 1.0) {
      return static_cast<T>(d);
    }
  } else {
    throw nlohmann::detail::type_error::create(
        302, std::string("type must be number, but is ") + j.type_name(), &j);
  }
  throw nlohmann::detail::out_of_range::create(
      406,
      "number does not fit a whole-number member of " + std::to_string(sizeof(T) * 8) + " bits",
      &j);
}

}  // namespace record_json_detail

// The serializer of RecordJson: the library's own, except that whole numbers (and enumerations
// without a reader of their own, which are written as integers) are range-checked when read; the
// library would convert an out-of-range number with undefined behaviour.
template <class T, class SFINAE>
struct RecordSerializer : nlohmann::adl_serializer<T, SFINAE> {};

template <class T>
struct RecordSerializer<T, std::enable_if_t<record_json_detail::kIsWholeNumber<T>>> {
  template <class J>
  static void from_json(const J& j, T& value) {
    value = record_json_detail::ReadWholeNumber<T>(j);
  }
  template <class J>
  static void to_json(J& j, T value) {
    nlohmann::adl_serializer<T>::to_json(j, value);
  }
};

template <class T>
struct RecordSerializer<
    T, std::enable_if_t<std::is_enum_v<T> && !record_json_detail::HasOwnFromJson<RecordJson, T>>> {
  template <class J>
  static void from_json(const J& j, T& value) {
    value = static_cast<T>(record_json_detail::ReadWholeNumber<std::underlying_type_t<T>>(j));
  }
  template <class J>
  static void to_json(J& j, T value) {
    nlohmann::adl_serializer<T>::to_json(j, value);
  }
};

// Reads a record from an already parsed document (for example one member of a larger file).
// On any type error returns nothing and, when `error` is given, stores a message naming it.
// (The document type is deduced, not converted to, so that text never reaches this overload.)
template <class T, class J, std::enable_if_t<std::is_same_v<J, RecordJson>, int> = 0>
std::optional<T> FromRecordJson(const J& j, std::string* error = nullptr) {
  try {
    if (!j.is_object()) {
      if (error) *error = "record JSON: expected an object, found " + std::string(j.type_name());
      return std::nullopt;
    }
    T value{};
    from_json(j, value);
    return value;
  } catch (const nlohmann::json::exception& e) {
    if (error) *error = std::string("record JSON: ") + e.what();
    return std::nullopt;
  }
}

// Reads a record from text. On any parse or type error returns nothing and, when `error` is
// given, stores a message that names what was wrong.
template <class T>
std::optional<T> FromRecordJson(std::string_view text, std::string* error = nullptr) {
  RecordJson j;
  try {
    j = RecordJson::parse(text.begin(), text.end());
  } catch (const nlohmann::json::exception& e) {
    if (error) *error = std::string("record JSON: ") + e.what();
    return std::nullopt;
  }
  return FromRecordJson<T>(j, error);
}

// Writes a record on one line. Text that is not valid UTF-8 is written with replacement
// characters rather than failing the whole document.
template <class T>
std::string ToRecordJson(const T& value) {
  RecordJson j;
  to_json(j, value);
  return j.dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace);
}

}  // namespace engine

// Declares to_json / from_json for a plain record, member by member in declaration order, on any
// nlohmann JSON type (the library's own macros are tied to its sorted-key default type).
#define RECORD_JSON(Type, ...)                                                              \
  template <typename BasicJsonType>                                                         \
  inline void to_json(BasicJsonType& nlohmann_json_j, const Type& nlohmann_json_t) {        \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_TO, __VA_ARGS__))                \
  }                                                                                         \
  template <typename BasicJsonType>                                                         \
  inline void from_json(const BasicJsonType& nlohmann_json_j, Type& nlohmann_json_t) {      \
    const Type nlohmann_json_default_obj{};                                                 \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_FROM_WITH_DEFAULT, __VA_ARGS__)) \
  }
