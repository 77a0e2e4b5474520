// The catalogue check: reads every catalogue file of an asset directory and reports what the game
// assumes of its authored data and would otherwise trip over at run time — wrong shapes, dangling
// identifiers, missing resources, containers whose odds can never fill a strip cell, a reward track
// or rank list out of order. Run by the program's --check-catalogue option and by the tests.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace engine {
class AssetStore;
}

struct CatalogueViolation {
  std::string file;     // asset path of the catalogue file, e.g. "Database/WeaponData"
  int index = -1;       // position of the record in its list; -1 for the file as a whole
  std::string id;       // the record's identifier as text ("" when it has none)
  std::string field;    // the member concerned ("" for the record or the file as a whole)
  std::string message;  // what is wrong
};

// Every violation, in file order (weapons, cases, boxes, gifts, rarities, collections, missions,
// daily missions, rewards, battle-pass cases and boxes, ranks), then the cross-file rules.
std::vector<CatalogueViolation> CheckCatalogue(const engine::AssetStore& assets);

// One line: file, record (index and id) and field, then the message.
std::string FormatViolation(const CatalogueViolation& violation);

// Checks the catalogue under `dir` and prints each violation on its own line, then a summary.
// Returns 0 when the catalogue is clean, 1 otherwise.
int RunCatalogueCheck(const std::filesystem::path& dir, std::ostream& out);
