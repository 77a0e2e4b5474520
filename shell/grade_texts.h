// What the player reads for a grade (rarity) and for a kind of item, in English, Russian and
// Ukrainian. English is always the catalogue's own text; the table gives the other two, keyed by
// the grade's id, so a renamed grade in the catalogue still finds its translation and a grade
// the table does not know shows the catalogue's name in every language.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "catalogue/rarity.h"
#include "catalogue/weapon.h"
#include "shell/language_contoller.h"

namespace GradeTexts {

// The name of a grade: `catalogueName` (the grade's chanceName) in English or when the table has
// no entry for `gradeId`, the table's text otherwise.
std::string GradeName(std::string_view gradeId, std::string_view catalogueName,
                      SystemLanguage language);
std::string GradeName(const Rarity& rarity, SystemLanguage language);
std::string GradeName(const Rarity& rarity);  // in the current language

// The kinds of item a player reads a word for.
enum class ItemKind { Weapon, Knife, Charm, Sticker, Gift, Fragment, Case, Box };

// The word for a kind: "Weapon", "Knife", "Charm", "Sticker", "Gift", "Fragment", "Case", "Box"
// in English.
const std::string& KindName(ItemKind kind, SystemLanguage language);
const std::string& KindName(ItemKind kind);  // in the current language
// The kind whose English word is `english` ("Sticker" → Sticker), if any.
std::optional<ItemKind> KindOfEnglishName(std::string_view english);

// The name of a catalogue record as the player reads it. English: the record's own name.
// Otherwise a sticker or charm named "Sticker: Paper Plane" / "Charm: ..." gets the kind's word in
// front ("Наклейка: Paper Plane"; the proper name stays), and a fragment record reads "<Fragment
// word>: <grade name>" ("Фрагмент: Прочный"). Any other name is the record's own.
std::string ItemName(const Weapon& weapon, SystemLanguage language);
std::string ItemName(const Weapon& weapon);  // in the current language

}  // namespace GradeTexts
