// Threshold columns and the roll-to-grade rule.
#include "catalogue/grade_column.h"

#include "catalogue/lookups.h"

namespace Catalogue {

float Threshold(const Rarity& rarity, GradeColumn column) {
  switch (column) {
    case GradeColumn::Case:
      return rarity.chanceCase;
    case GradeColumn::Box:
      return rarity.chanceBox;
    case GradeColumn::Sticker:
      return rarity.chanceSticker;
    case GradeColumn::Fragment:
      return rarity.chanceFragment;
  }
  // Reached only by a value outside the enumerators; KeptGrades then drops the grade.
  return EXCLUDED;
}

const char* ColumnName(GradeColumn column) {
  switch (column) {
    case GradeColumn::Case:
      return "chanceCase";
    case GradeColumn::Box:
      return "chanceBox";
    case GradeColumn::Sticker:
      return "chanceSticker";
    case GradeColumn::Fragment:
      return "chanceFragment";
  }
  return "";
}

// A case id that no weapon carries falls to the case column.
GradeColumn CaseColumn(const std::vector<Weapon>& weapons, std::string_view caseId) {
  return IsFragmentCase(weapons, caseId) ? GradeColumn::Fragment : GradeColumn::Case;
}

GradeColumn BoxColumn(std::string_view boxId) {
  return boxId == STICKER_BOX_ID ? GradeColumn::Sticker : GradeColumn::Box;
}

// The pointers refer into `rarities`, so they hold only while that vector is alive and unchanged.
std::vector<const Rarity*> KeptGrades(const std::vector<Rarity>& rarities, GradeColumn column) {
  std::vector<const Rarity*> kept;
  for (const Rarity& r : rarities) {
    if (Threshold(r, column) != EXCLUDED) kept.push_back(&r);
  }
  return kept;
}

// With kept thresholds 100, 40, 10, roll 5 gives index 2, roll 10 gives index 1 because the
// comparison is strict, and roll 40 gives index 0. An empty list would wrap size() - 1 round to a
// huge index.
std::size_t WinningGrade(const std::vector<const Rarity*>& kept, GradeColumn column, int r) {
  for (std::size_t i = kept.size() - 1; i >= 1; --i) {
    if (Threshold(*kept[i], column) > static_cast<float>(r)) return i;
  }
  return 0;
}

std::vector<bool> ReachableGrades(const std::vector<const Rarity*>& kept, GradeColumn column) {
  std::vector<bool> reachable(kept.size(), false);
  if (kept.empty()) return reachable;
  // Runs the real rule for each roll, so order counts: with thresholds 100, 10, 40, index 2 takes
  // 0 to 39 and index 1 is never reached.
  for (int r = 0; r < ROLL_RANGE; ++r) reachable[WinningGrade(kept, column, r)] = true;
  return reachable;
}

}  // namespace Catalogue
