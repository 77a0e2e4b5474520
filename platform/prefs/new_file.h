// WriteNewFile: writes bytes to a file that did not exist before — for copies of the player's data
// that must never replace anything (a damaged save kept for recovery). The name gets the first
// free number, the file is created exclusively, so not even a second copy of the game writing at
// the same moment can overwrite it, and it is on the disk before the call returns.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Creates `dir`/`stem`-<n>`extension` with the smallest n from 1 whose name is free and writes
// `bytes` into it. Returns its path; on failure nothing (a partly written file is removed again)
// and a message in `error`.
std::optional<std::filesystem::path> WriteNewFile(const std::filesystem::path& dir,
                                                  std::string_view stem, std::string_view extension,
                                                  std::string_view bytes,
                                                  std::string* error = nullptr);

}  // namespace engine
