// UTF-8 helpers of the UI layer: stepping through code points (malformed bytes read as U+FFFD, one
// byte at a time, so no input can stall or crash a loop), counting them, and cutting text to a
// number of them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine::utf8 {

// Decodes the code point at byte `i` and moves `i` past it.
char32_t Next(std::string_view s, std::size_t& i);
std::size_t CountCodepoints(std::string_view s);
// The first `n` code points of `s`.
std::string_view FirstCodepoints(std::string_view s, std::size_t n);
// Removes the last code point (Backspace).
void PopBack(std::string& s);
// Appends a code point encoded as UTF-8.
void Append(std::string& s, char32_t cp);

}  // namespace engine::utf8
