// UsualJsonReader: the steps under the one-pass readers of the storage documents
// (ReadUsualStorageMain, ReadUsualCustomStorage), which read the JSON those documents hold in
// place, straight into the records. Each step answers false for anything outside the shape the
// game writes, never a value other than the general reader (FromRecordJson) would give; the
// callers then leave the text to the general reader.
#pragma once

#include <array>
#include <cfloat>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

#include "platform/core/number_text.h"

// The float fast path below relies on double arithmetic being done in double precision.
static_assert(FLT_EVAL_METHOD == 0, "double operations must round to double");

// Which members of an object have been read, one bit each.
class SeenMembers {
 public:
  bool Has(unsigned member) const { return (seen_ & member) != 0; }
  void Add(unsigned member) { seen_ |= member; }

 private:
  unsigned seen_ = 0;
};

// Reads one object document. Both documents are objects, so the text must end in '}' (whitespace
// after it aside); any other text is refused at once. That last '}' then bounds every scan: the
// loops over digits, whitespace and the bytes of a text all stop at it at the latest, and so check
// no bound per byte. Every value follows a ':', '[' or ',' that was taken, so it starts before
// that '}'; only a '}' or ']' that was taken can leave the position at the end, and the steps that
// look at the next byte there (Take, and Sequence after an item) check for the end first.
class UsualJsonReader {
 public:
  explicit UsualJsonReader(std::string_view text) : p_(text.data()), end_(p_ + text.size()) {
    while (end_ != p_ && IsSpace(end_[-1])) --end_;
    if (end_ == p_ || end_[-1] != '}') p_ = end_;  // nothing to read: every step fails
  }

  // Whether the whole text has been read.
  bool AtEnd() const { return p_ == end_; }

  // Takes `c`, after any whitespace. The game writes none, so `c` is looked for first.
  bool Take(char c) {
    if (p_ != end_ && *p_ == c) {
      ++p_;
      return true;
    }
    if (p_ == end_) return false;
    Space();
    if (*p_ != c) return false;
    ++p_;
    return true;
  }

  // Takes exactly these bytes, or nothing.
  template <std::size_t N>
  bool Literal(const char (&bytes)[N]) {
    constexpr std::size_t length = N - 1;
    if (static_cast<std::size_t>(end_ - p_) < length || std::memcmp(p_, bytes, length) != 0) {
      return false;
    }
    p_ += length;
    return true;
  }

  // Where the reader is, to come back to with Rewind.
  const char* Position() const { return p_; }
  void Rewind(const char* position) { p_ = position; }

  // Takes the name of the object's member `member` (one bit of `seen`), given with its quotes as
  // in "\"gold\"", and the colon after it, unless that member has been read already or the next
  // name is another. Only Object's `member` calls it, at a name. A member given twice is so never
  // taken (the general reader would keep the last), and neither is a name spelt with escapes.
  template <std::size_t N>
  bool Name(SeenMembers& seen, unsigned member, const char (&quoted)[N]) {
    constexpr std::size_t length = N - 1;
    if (seen.Has(member) || static_cast<std::size_t>(end_ - p_) < length ||
        std::memcmp(p_, quoted, length) != 0) {
      return false;
    }
    const char* name = p_;
    p_ += length;
    if (!Take(':')) {
      // Left where it was, so that no other name is looked for after this one.
      p_ = name;
      return false;
    }
    seen.Add(member);
    return true;
  }

  // An object: `member` is called at each member's name and answers whether it took the member,
  // name and value (through Name and the value's step); a member it does not take ends the read.
  template <class Member>
  bool Object(Member member) {
    return Sequence('{', '}', member);
  }

  // An array: `element` reads each element.
  template <class Element>
  bool Array(Element element) {
    return Sequence('[', ']', element);
  }

  // A text without escapes and with only printable ASCII, so that its bytes are what it says.
  bool Text(std::string_view& out) {
    if (!Take('"')) return false;
    // The loops work on a local copy of the position, which the bytes read cannot alias.
    const char* p = p_;
    for (;;) {
      while (kPlainTextByte[static_cast<unsigned char>(*p)]) ++p;
      // '}' stops the loop too, for the text's last byte; inside the text it is a plain byte.
      if (*p != '}' || p + 1 == end_) break;
      ++p;
    }
    if (*p != '"') return false;
    out = std::string_view(p_, static_cast<std::size_t>(p - p_));
    p_ = p + 1;
    return true;
  }

  // A whole number (no fraction, no exponent) that fits Int, up to 32 bits. The general reader
  // cuts a fraction off; such a number is left to it.
  template <class Int>
  bool Whole(Int& value) {
    static_assert(sizeof(Int) <= 4, "ten digits hold every 32-bit value, and not more");
    Space();
    const char* p = p_;
    const bool negative = *p == '-';
    if (negative) ++p;
    const char* from = p;
    std::uint64_t n = 0;
    for (unsigned digit = Digit(*p); digit <= 9; digit = Digit(*++p)) n = n * 10 + digit;
    p_ = p;
    const std::ptrdiff_t digits = p - from;
    if (digits == 0 || digits > 10 || (*from == '0' && digits > 1) || FractionFollows()) {
      return false;
    }
    const std::int64_t v = negative ? -static_cast<std::int64_t>(n) : static_cast<std::int64_t>(n);
    if (!std::in_range<Int>(v)) return false;
    value = static_cast<Int>(v);
    return true;
  }

  // Any JSON number, as the general reader makes a float of it: a whole number is kept as a
  // 64-bit integer and then converted; any other is rounded once from its decimal text to the
  // nearest float. A value beyond a float is refused.
  bool Float(float& value) {
    Space();
    const char* from = p_;
    const bool negative = *p_ == '-';
    if (negative) ++p_;
    // The digits, the point left out, as one integer while there are at most 19 of them.
    std::uint64_t mantissa = 0;
    int digits = 0;
    auto readDigits = [&] {
      const char* p = p_;
      for (unsigned digit = Digit(*p); digit <= 9; digit = Digit(*++p)) {
        if (++digits <= 19) mantissa = mantissa * 10 + digit;
      }
      const auto count = static_cast<int>(p - p_);
      p_ = p;
      return count;
    };
    const char* wholeFrom = p_;
    const int wholeDigits = readDigits();
    if (wholeDigits == 0 || (*wholeFrom == '0' && wholeDigits > 1)) return false;
    if (!FractionFollows()) {
      if (digits > 18) return WideWhole(from, p_, value);
      const auto n = static_cast<std::int64_t>(mantissa);
      value = static_cast<float>(negative ? -n : n);
      return true;
    }
    int scale = 0;  // the value is mantissa x 10^scale
    if (*p_ == '.') {
      ++p_;
      const int fractionDigits = readDigits();
      if (fractionDigits == 0) return false;
      scale = -fractionDigits;
    }
    if (*p_ == 'e' || *p_ == 'E') {
      ++p_;
      const bool down = *p_ == '-';
      if (*p_ == '+' || *p_ == '-') ++p_;
      const char* p = p_;
      int exponent = 0;
      for (unsigned digit = Digit(*p); digit <= 9; digit = Digit(*++p)) {
        if (exponent < 100000) exponent = exponent * 10 + static_cast<int>(digit);
      }
      if (p == p_) return false;
      p_ = p;
      scale += down ? -exponent : exponent;
    }
    const std::string_view text(from, static_cast<std::size_t>(p_ - from));
    return Decimal(text, negative, mantissa, digits, scale, value);
  }

 private:
  // Bytes a text takes as they are: printable ASCII but the quote, the backslash and '}' (see
  // Text).
  static constexpr std::array<bool, 256> kPlainTextByte = [] {
    std::array<bool, 256> plain{};
    for (int b = 0x20; b < 0x80; ++b) {
      plain[static_cast<std::size_t>(b)] = b != '"' && b != '\\' && b != '}';
    }
    return plain;
  }();

  // A digit's value, or more than 9 for any other byte.
  static unsigned Digit(char c) { return static_cast<unsigned char>(c) - unsigned{'0'}; }
  static bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

  // An open byte, the items `item` reads separated by commas, and the close byte.
  template <class Item>
  bool Sequence(char open, char close, Item item) {
    if (!Take(open)) return false;
    Space();
    if (*p_ == close) {
      ++p_;
      return true;
    }
    for (;;) {
      if (!item()) return false;
      if (p_ == end_) return false;
      Space();
      const char next = *p_++;
      if (next == close) return true;
      if (next != ',') return false;
      Space();
    }
  }

  // Skips whitespace; at a position before the end only (the last '}' then stops the loop). The
  // game writes no whitespace, so the usual case costs one comparison.
  void Space() {
    if (static_cast<unsigned char>(*p_) <= ' ') {
      while (IsSpace(*p_)) ++p_;
    }
  }

  bool FractionFollows() const { return *p_ == '.' || *p_ == 'e' || *p_ == 'E'; }

  // A whole number of 19 digits or more: kept if it fits 64 bits, as the general reader keeps it;
  // otherwise left to that reader.
  static bool WideWhole(const char* from, const char* to, float& value) {
    std::int64_t n = 0;
    const auto [end, ec] = std::from_chars(from, to, n);
    if (ec != std::errc() || end != to) return false;
    value = static_cast<float>(n);
    return true;
  }

  // mantissa x 10^scale rounded to the nearest float. When both the digits (below 2^53) and the
  // power of ten (up to 10^22) are exact doubles, one division or multiplication rounds the value
  // to the nearest double, and rounding that double to a float gives the nearest float unless the
  // double fell exactly halfway between two floats (the exact value may have been on either side
  // of it). That case, and every other, goes through the correctly rounded conversion of the text.
  static bool Decimal(std::string_view text, bool negative, std::uint64_t mantissa, int digits,
                      int scale, float& value) {
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                         1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (digits <= 19 && mantissa < (std::uint64_t{1} << 53) && scale >= -22 && scale <= 22) {
      const auto m = static_cast<double>(mantissa);
      const double d = scale < 0 ? m / kPowers[-scale] : m * kPowers[scale];
      // A float keeps 24 of the double's 53 bits: halfway means the 29 below are 1000...0. Below
      // the smallest normal float a float keeps fewer, so the test holds only above it.
      // (The bits copied with memcpy: the web build's library has no std::bit_cast.)
      std::uint64_t bits = 0;
      std::memcpy(&bits, &d, sizeof bits);
      const bool halfway = (bits & 0x1FFFFFFFu) == 0x10000000u;
      if (d == 0.0 ||
          (d >= static_cast<double>(FLT_MIN) && d < static_cast<double>(FLT_MAX) && !halfway)) {
        const auto f = static_cast<float>(d);
        value = negative ? -f : f;
        return true;
      }
    }
    return engine::ParseDecimal(text, &value);
  }

  const char* p_;
  const char* end_;
};
