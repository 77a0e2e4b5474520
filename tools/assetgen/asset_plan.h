// What one run of the generator produces: every resource path that the catalogue, the layout data
// and the settings name, plus the fixed interface art, sounds and models, grouped into jobs (one
// job per weapon skin, so a skin's pictures and textures share one surface computation). A path
// that no painter can make is an error naming the path and the file that names it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace assetgen {

struct OutputFile {
  std::string file;  // relative to the output directory, with its extension
  std::vector<std::uint8_t> bytes;
};

struct Job {
  std::string name;                // for messages
  std::vector<std::string> files;  // what it writes, relative, with extensions
  std::function<std::vector<OutputFile>()> run;
};

struct Plan {
  std::vector<Job> jobs;
  std::vector<std::string> errors;
};

// A resource path: segments of letters, digits, '_' and '-' joined by '/', at least two segments.
bool LooksLikeResourcePath(std::string_view text);

// Reads the authored data under `sourceDir` and plans every file to generate.
Plan MakePlan(const std::filesystem::path& sourceDir);

}  // namespace assetgen
