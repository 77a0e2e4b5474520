// UTF-8 stepping through utf8proc.
#include "platform/ui/utf8.h"

#include <utf8proc.h>

namespace engine::utf8 {

char32_t Next(std::string_view s, std::size_t& i) {
  if (i >= s.size()) return 0;
  utf8proc_int32_t cp = 0;
  const utf8proc_ssize_t n =
      utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(s.data() + i),
                       static_cast<utf8proc_ssize_t>(s.size() - i), &cp);
  if (n <= 0 || cp < 0) {
    ++i;
    return U'\uFFFD';
  }
  i += static_cast<std::size_t>(n);
  return static_cast<char32_t>(cp);
}

std::size_t CountCodepoints(std::string_view s) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < s.size();) {
    Next(s, i);
    ++n;
  }
  return n;
}

std::string_view FirstCodepoints(std::string_view s, std::size_t n) {
  std::size_t i = 0;
  for (std::size_t k = 0; k < n && i < s.size(); ++k) Next(s, i);
  return s.substr(0, i);
}

void PopBack(std::string& s) {
  if (s.empty()) return;
  // Step back over continuation bytes to the lead byte, at most three of them.
  std::size_t i = s.size() - 1;
  int steps = 0;
  while (i > 0 && steps < 3 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) {
    --i;
    ++steps;
  }
  // Only a well-formed sequence is removed whole; a stray byte goes on its own.
  std::size_t j = i;
  Next(s, j);
  s.erase(j == s.size() ? i : s.size() - 1);
}

void Append(std::string& s, char32_t cp) {
  utf8proc_uint8_t buf[4];
  const utf8proc_ssize_t n = utf8proc_encode_char(static_cast<utf8proc_int32_t>(cp), buf);
  s.append(reinterpret_cast<const char*>(buf), static_cast<std::size_t>(n));
}

}  // namespace engine::utf8
