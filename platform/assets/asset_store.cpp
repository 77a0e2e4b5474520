// Path resolution and JSON data loading of the asset store.
#include "platform/assets/asset_store.h"

#include <fstream>
#include <sstream>

namespace engine {

AssetStore::AssetStore(std::filesystem::path root) : root_(std::move(root)) {}

std::filesystem::path AssetStore::DefaultRoot() {
#ifdef TC_DEFAULT_ASSET_DIR
  return std::filesystem::path(TC_DEFAULT_ASSET_DIR);
#else
  return std::filesystem::path("assets");
#endif
}

std::filesystem::path AssetStore::Resolve(std::string_view path, std::string_view extension) const {
  std::filesystem::path p = root_ / std::filesystem::path(std::string(path));
  p += std::string(extension);
  return p;
}

bool AssetStore::Exists(std::string_view path, std::string_view extension) const {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(Resolve(path, extension), ec);
}

std::optional<RecordJson> AssetStore::LoadData(std::string_view path, std::string* error) const {
  // Asset paths are authored relative names; one that climbs out of the asset directory is refused.
  std::filesystem::path rel{std::string(path)};
  for (const auto& part : rel) {
    if (part == "..") {
      if (error) *error = "asset \"" + std::string(path) + "\": path leaves the asset directory";
      return std::nullopt;
    }
  }
  if (path.empty() || rel.is_absolute()) {
    if (error) *error = "asset \"" + std::string(path) + "\": not a relative asset path";
    return std::nullopt;
  }
  const std::filesystem::path file = Resolve(path, ".json");
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    if (error) *error = "asset \"" + std::string(path) + "\" not found (" + file.string() + ")";
    return std::nullopt;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  const std::string text = buffer.str();
  try {
    return RecordJson::parse(text);
  } catch (const nlohmann::json::exception& e) {
    if (error) *error = "asset \"" + std::string(path) + "\" (" + file.string() + "): " + e.what();
    return std::nullopt;
  }
}

}  // namespace engine
