/*
 * Turns a filter's stored name into display text: rarities are matched on chanceName, categories
 * on their English name, and anything unmatched comes back unchanged.
 */
#include "market/filter.h"

#include "catalogue/data_base_handler.h"
#include "shell/grade_texts.h"

std::string DisplayName(FilterType type, std::string_view name) {
  if (type == FilterType::Rarity) {
    for (const Rarity& rarity : DataBaseHandler::RarityDatabase().rarities) {
      if (rarity.chanceName == name) return GradeTexts::GradeName(rarity);
    }
  } else if (type == FilterType::Category) {
    if (const auto kind = GradeTexts::KindOfEnglishName(name)) return GradeTexts::KindName(*kind);
  }
  return std::string(name);
}
