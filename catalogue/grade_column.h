// The threshold columns of the rarity list and how a roll of 0..99 picks a grade from one. Shared
// by the strip's draws and by the catalogue check, which must agree on which grades can come up.
#pragma once

#include <string_view>
#include <vector>

#include "catalogue/rarity.h"
#include "catalogue/weapon.h"

namespace Catalogue {

enum class GradeColumn { Case, Box, Sticker, Fragment };

// Odds rolls are whole numbers in [0, ROLL_RANGE).
inline constexpr int ROLL_RANGE = 100;
// A threshold of exactly this value keeps the grade out of the column.
inline constexpr float EXCLUDED = -1.0f;
// The box whose strip uses the sticker column instead of the box column.
inline constexpr std::string_view STICKER_BOX_ID = "7B";

float Threshold(const Rarity& rarity, GradeColumn column);
const char* ColumnName(GradeColumn column);  // the Rarity member name, e.g. "chanceCase"

// The column of a case: the fragment column when one of its weapons is a fragment record.
GradeColumn CaseColumn(const std::vector<Weapon>& weapons, std::string_view caseId);
GradeColumn BoxColumn(std::string_view boxId);

// The grades the column keeps (value not -1), in catalogue order.
std::vector<const Rarity*> KeptGrades(const std::vector<Rarity>& rarities, GradeColumn column);

// The kept grade roll r picks: scanning from the end down to K[1], the first whose threshold is
// greater than r (as floats); K[0] otherwise, its own threshold never read. `kept` must not be
// empty.
std::size_t WinningGrade(const std::vector<const Rarity*>& kept, GradeColumn column, int r);

// For each kept grade, whether some roll picks it.
std::vector<bool> ReachableGrades(const std::vector<const Rarity*>& kept, GradeColumn column);

}  // namespace Catalogue
