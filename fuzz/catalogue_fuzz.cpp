// The catalogue: twelve list files read and checked as --check-catalogue and start-up read them.
// The input holds the files in the order below, separated by lines of "%%"; a file the input does
// not reach is absent. Every violation must name its file and say what is wrong.
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>

#include "catalogue/catalogue_check.h"
#include "catalogue/catalogue_paths.h"
#include "fuzz/fuzz_support.h"
#include "platform/assets/asset_store.h"

namespace {

namespace fs = std::filesystem;

constexpr std::array<std::string_view, 12> kFiles = {
    CataloguePaths::WEAPON_DATA,     CataloguePaths::CASE_DATA,
    CataloguePaths::BOX_DATA,        CataloguePaths::GIFT_DATA,
    CataloguePaths::RARITY_DATA,     CataloguePaths::COLLECTION_DATA,
    CataloguePaths::MISSIONS_DATA,   CataloguePaths::DAILY_MISSIONS_DATA,
    CataloguePaths::REWARD_DATA,     CataloguePaths::BATTLE_CASE_DATA,
    CataloguePaths::BATTLE_BOX_DATA, CataloguePaths::RANK_DATA};

// A directory of this process's own in memory-backed storage where it can be had.
const fs::path& Root() {
  static const fs::path root = [] {
    const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    fs::path r = base / ("tc-fuzz-catalogue-" + std::to_string(::getpid()));
    fs::create_directories(r / "Database");
    return r;
  }();
  // Removed when the run ends (libFuzzer ends through exit()).
  static const struct Cleanup {
    ~Cleanup() {
      std::error_code ec;
      fs::remove_all(root, ec);
    }
  } cleanup;
  return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::QuietLog quiet;
  std::string_view rest = fuzz::Text(data, size);
  for (std::string_view path : kFiles) {
    const fs::path file = Root() / (std::string(path) + ".json");
    if (rest.data() == nullptr) {
      std::error_code ec;
      fs::remove(file, ec);
      continue;
    }
    const std::size_t cut = rest.find("\n%%\n");
    const std::string_view piece = rest.substr(0, cut);
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(piece.data(), static_cast<std::streamsize>(piece.size()));
    rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 4);
  }
  const engine::AssetStore assets(Root());
  for (const CatalogueViolation& v : CheckCatalogue(assets)) {
    TC_FUZZ_CHECK(!v.file.empty());
    TC_FUZZ_CHECK(!v.message.empty());
    TC_FUZZ_CHECK(!FormatViolation(v).empty());
  }
  return 0;
}
