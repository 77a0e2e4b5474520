// Naming a container, and writing its odds or a run of draws as JSON.
#include "opening/odds_report.h"

#include <nlohmann/json.hpp>
#include <vector>

#include "catalogue/lookups.h"
#include "opening/strip_odds.h"

namespace OddsReport {

namespace {

using Json = nlohmann::ordered_json;

// Resolves a text to a container, then reports on it in one of two ways: the computed odds, or the
// counts of a run of draws. Both reports derive the strip rule from the container and build their
// rows from the same odds through the same helpers, so row order and shared fields agree between
// them.
constexpr std::string_view CASE_PREFIX = "case:";
constexpr std::string_view BOX_PREFIX = "box:";
constexpr std::string_view FRAGMENT_PREFIX = "fragment:";
constexpr std::string_view GIFT_NAME = "gift";

const char* KindName(SimulatorType kind) {
  switch (kind) {
    case SimulatorType::Case:
      return "case";
    case SimulatorType::Box:
      return "box";
    case SimulatorType::Fragment:
      return "fragment";
    default:
      return "gift";
  }
}

std::optional<Container> AsCase(const Catalogue& c, std::string_view id) {
  // The leading :: is needed: inside OddsReport a plain Catalogue means the struct, which hides
  // the namespace that holds the lookups.
  const Case* found = ::Catalogue::FindCase(c.cases.cases, id);
  if (!found) return std::nullopt;
  return Container{SimulatorType::Case, found->caseId, found->caseName};
}

std::optional<Container> AsBox(const Catalogue& c, std::string_view id) {
  const Box* found = ::Catalogue::FindBox(c.boxes.boxes, id);
  if (!found) return std::nullopt;
  return Container{SimulatorType::Box, found->boxId, found->boxName};
}

std::optional<Container> AsFragment(const Catalogue& c, std::string_view id) {
  const Weapon* found = ::Catalogue::FindWeaponByIdText(c.weapons.weapons, id);
  // Fragments sit in the same list as other weapons, so an id that belongs to a weapon of another
  // sort has to be refused here.
  if (!found || !found->isFragment) return std::nullopt;
  return Container{SimulatorType::Fragment, std::string(id), found->weaponName};
}

// The rule depends on the id as well as the kind, so it is worked out from the container each time
// and not stored in it.
StripOdds::StripRule RuleOf(const Catalogue& c, const Container& container) {
  return StripOdds::RuleFor(container.kind, container.id, c.weapons);
}

Json ContainerJson(const Catalogue& c, const Container& container) {
  Json j;
  j["kind"] = KindName(container.kind);
  j["id"] = container.id;
  j["name"] = container.name;
  j["rule"] = StripOdds::RuleName(RuleOf(c, container));
  return j;
}

Json ItemJson(const StripOdds::ItemOdds& item) {
  Json j;
  if (item.weapon) {
    // A weapon row and a gift row differ: only the weapon row has "statTrack", and a gift's "id"
    // is its place in the list.
    j["id"] = item.weapon->id;
    j["name"] = item.weapon->weaponName;
    j["statTrack"] = item.weapon->isStatTrack;
  } else {
    j["id"] = item.giftIndex;
    j["name"] = item.gift ? item.gift->giftName : std::string();
  }
  j["grade"] = item.grade ? item.grade->chanceId : std::string();
  return j;
}

Json GradeJson(const StripOdds::GradeOdds& grade) {
  Json j;
  j["grade"] = grade.grade ? grade.grade->chanceId : std::string();
  j["name"] = grade.grade ? grade.grade->chanceName : std::string();
  return j;
}

StripOdds::ContainerOdds OddsOf(const Catalogue& c, const Container& container) {
  return StripOdds::ComputeOdds(RuleOf(c, container), container.id, c.weapons, c.rarities, c.gifts);
}

}  // namespace

std::optional<Container> FindContainer(const Catalogue& catalogue, std::string_view text) {
  // Tested before the lookups, so a case whose id is itself "gift" can be reached only as
  // "case:gift".
  if (text == GIFT_NAME) return Container{SimulatorType::Gift, "", "Gift"};
  // A prefix settles the kind: if the id after it is unknown the result is empty, and the other
  // lists are not tried.
  if (text.starts_with(CASE_PREFIX)) return AsCase(catalogue, text.substr(CASE_PREFIX.size()));
  if (text.starts_with(BOX_PREFIX)) return AsBox(catalogue, text.substr(BOX_PREFIX.size()));
  if (text.starts_with(FRAGMENT_PREFIX)) {
    return AsFragment(catalogue, text.substr(FRAGMENT_PREFIX.size()));
  }
  // For a bare id the order decides: an id used by both a case and a box means the case, and the
  // box then needs its prefix.
  if (auto c = AsCase(catalogue, text)) return c;
  if (auto b = AsBox(catalogue, text)) return b;
  return AsFragment(catalogue, text);
}

std::string OddsJson(const Catalogue& catalogue, const Container& container) {
  const StripOdds::ContainerOdds odds = OddsOf(catalogue, container);
  Json out;
  out["container"] = ContainerJson(catalogue, container);
  Json items = Json::array();
  for (const StripOdds::ItemOdds& item : odds.items) {
    Json j = ItemJson(item);
    j["probability"] = item.probability;
    items.push_back(std::move(j));
  }
  Json grades = Json::array();
  for (const StripOdds::GradeOdds& grade : odds.grades) {
    Json j = GradeJson(grade);
    j["probability"] = grade.probability;
    grades.push_back(std::move(j));
  }
  // The ordered JSON type keeps insertion order, so the container comes first in the output, then
  // items, then grades.
  out["items"] = std::move(items);
  out["grades"] = std::move(grades);
  return out.dump(2);
}

std::string SimulateJson(const Catalogue& catalogue, const Container& container,
                         std::uint64_t draws, engine::Random& random) {
  // The items and grades come from the odds, so the two outputs list the same rows.
  const StripOdds::ContainerOdds odds = OddsOf(catalogue, container);
  const StripOdds::StripRule rule = RuleOf(catalogue, container);
  // Both count lists run parallel to the rows of the odds: the count at index i belongs to row i,
  // so neither may be reordered alone.
  std::vector<std::uint64_t> itemCounts(odds.items.size(), 0);
  std::vector<std::uint64_t> gradeCounts(odds.grades.size(), 0);
  std::uint64_t empty = 0;
  for (std::uint64_t n = 0; n < draws; ++n) {
    const StripOdds::StripDraw draw = StripOdds::Draw(rule, container.id, catalogue.weapons,
                                                      catalogue.rarities, catalogue.gifts, random);
    // An empty draw adds to no row but stays in the total. With 10 draws, 2 of them empty, the
    // item probabilities add up to at most 0.8.
    if (draw.empty()) {
      ++empty;
      continue;
    }
    for (std::size_t i = 0; i < odds.items.size(); ++i) {
      // Rows are matched by address, not by id, so the odds and the draws must both read the
      // records of this one catalogue object.
      const bool same =
          draw.weapon ? odds.items[i].weapon == draw.weapon : odds.items[i].gift == draw.gift;
      if (!same) continue;
      ++itemCounts[i];
      // Stopping at the first match keeps a draw from being counted in two rows.
      break;
    }
    for (std::size_t g = 0; g < odds.grades.size(); ++g) {
      // A fragment set draws no grade: its skins count under their own.
      const Rarity* grade = rule == StripOdds::StripRule::Fragment
                                ? (draw.weapon ? odds.Find(draw.weapon)->grade : nullptr)
                                : draw.grade;
      if (odds.grades[g].grade != grade) continue;
      ++gradeCounts[g];
      break;
    }
  }
  // With no draws the divisor becomes 1, so every probability is written as 0 instead of the
  // result of 0 / 0.
  const double total = draws > 0 ? static_cast<double>(draws) : 1.0;
  Json out;
  out["container"] = ContainerJson(catalogue, container);
  out["container"]["draws"] = draws;
  out["container"]["empty"] = empty;
  Json items = Json::array();
  for (std::size_t i = 0; i < odds.items.size(); ++i) {
    Json j = ItemJson(odds.items[i]);
    j["count"] = itemCounts[i];
    // The share is taken of all draws asked for: 3 hits in 10 draws give 0.3, even when some of
    // the 10 were empty.
    j["probability"] = static_cast<double>(itemCounts[i]) / total;
    items.push_back(std::move(j));
  }
  Json grades = Json::array();
  for (std::size_t g = 0; g < odds.grades.size(); ++g) {
    Json j = GradeJson(odds.grades[g]);
    j["count"] = gradeCounts[g];
    j["probability"] = static_cast<double>(gradeCounts[g]) / total;
    grades.push_back(std::move(j));
  }
  out["items"] = std::move(items);
  out["grades"] = std::move(grades);
  return out.dump(2);
}

}  // namespace OddsReport
