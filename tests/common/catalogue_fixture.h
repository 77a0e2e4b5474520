// A small catalogue for tests: the records of every catalogue list, a ready-made set that passes
// the catalogue check, and a fixture that writes such a set as asset files (with placeholder
// pictures and models for every resource it names) into a temporary asset directory and loads the
// game's catalogue holders from it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "catalogue/databases.h"
#include "platform/assets/asset_store.h"
#include "temp_dir.h"

namespace testing_support {

struct CatalogueData {
  WeaponDatabase weapons;
  CaseDatabase cases;
  BoxDatabase boxes;
  GiftDatabase gifts;
  RarityDatabase rarities;
  CollectionDatabase collections;
  MissionDatabase missions;
  MissionDatabase dailyMissions;
  RewardDatabase rewards;
  CaseDatabase battleCases;
  BoxDatabase battleBoxes;
  RankDatabase ranks;
};

// A catalogue that satisfies every catalogue rule: four grades (COMMON, RARE, CASE4, NAME1), the
// collections C1 and NAM, cases 1C (plain) and FC (fragment case), boxes 1B and 7B, battle-pass
// case BC1 and box BB1, the six fragment tiers 798..803 each with one skin, four gift contents, a
// four-level reward track, four ranks and a few missions.
CatalogueData SmallCatalogue();

// Writes `text` to dir/relativePath, creating folders as needed.
void WriteFile(const std::filesystem::path& dir, std::string_view relativePath,
               std::string_view text);

// Writes the twelve catalogue files under dir/Database and, when `withResources`, a placeholder
// .png or .obj for every picture, texture and model the records name.
void WriteCatalogue(const std::filesystem::path& dir, const CatalogueData& data,
                    bool withResources = true);

class CatalogueFixture {
 public:
  explicit CatalogueFixture(const CatalogueData& data = SmallCatalogue());
  ~CatalogueFixture();
  CatalogueFixture(const CatalogueFixture&) = delete;
  CatalogueFixture& operator=(const CatalogueFixture&) = delete;

  const std::filesystem::path& dir() const { return dir_.path(); }
  const engine::AssetStore& assets() const { return assets_; }

  // Points the current context's asset store at this catalogue (until the fixture goes) and runs
  // DataBaseHandler::Init and BattlePassCore::Init. Install the clock and preferences first when
  // the battle pass matters.
  void Install();

 private:
  TempDir dir_;
  engine::AssetStore assets_;
  bool installed_ = false;
  engine::AssetStore* previous_ = nullptr;
};

}  // namespace testing_support
