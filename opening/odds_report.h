// The odds disclosure outside the game: which container a name on the command line means, its
// exact odds as JSON, and a run of N strip draws with the very code the strip cells use, counted
// per item in the same JSON shape so that anyone can set the two side by side.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "catalogue/databases.h"
#include "catalogue/item_type.h"

namespace engine {
class Random;
}

namespace OddsReport {

// The catalogue lists the odds are read from.
struct Catalogue {
  WeaponDatabase weapons;
  CaseDatabase cases;
  BoxDatabase boxes;
  GiftDatabase gifts;
  RarityDatabase rarities;
};

// A container as the opening screen receives it.
struct Container {
  SimulatorType kind = SimulatorType::Case;
  std::string id;    // caseId, boxId, the fragment record's id in decimal text; empty for a gift
  std::string name;  // caseName, boxName, the fragment's weaponName, "Gift"
};

// "case:ID", "box:ID", "fragment:ID" or "gift"; a bare ID is looked up as a case id, then a box
// id, then the id of a fragment record. Nothing when the catalogue has no such container.
std::optional<Container> FindContainer(const Catalogue& catalogue, std::string_view text);

// {"container": {kind, id, name, rule}, "items": [{id, name, grade, probability}],
//  "grades": [{grade, name, probability}]}. A weapon's id is its Weapon.id; a gift content's is
// its place in the gift list. `grade` is the chanceId the item is drawn under.
std::string OddsJson(const Catalogue& catalogue, const Container& container);

// The same shape, with "draws" in the container and "count" beside each item and grade
// (and the share count / draws as "probability"). Each draw is one strip cell's draw.
std::string SimulateJson(const Catalogue& catalogue, const Container& container,
                         std::uint64_t draws, engine::Random& random);

}  // namespace OddsReport
