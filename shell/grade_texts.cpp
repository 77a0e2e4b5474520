/*
 * Turns grades, item kinds and catalogue records into display text, using two constant tables
 * searched from the top. ItemName combines the others: it takes the kind's word from KindName and,
 * for a fragment, the grade's from GradeName. The overloads without a language ask
 * LanguageContoller on each call, so a language change shows at the next request. The English kind
 * words are also what record names are matched against, so changing one changes which names get
 * translated.
 */
#include "shell/grade_texts.h"

#include <array>
#include <utility>

#include "catalogue/data_base_handler.h"
#include "catalogue/lookups.h"

namespace GradeTexts {

namespace {

struct GradeWords {
  std::string_view id;
  std::string_view ru;
  std::string_view uk;
};

// The shipped grades, from the most common to the rarest; the English names are the catalogue's.
constexpr std::array<GradeWords, 8> GRADES{{
    {"STANDARD", "Стандартный", "Стандартний"},
    {"STURDY", "Прочный", "Міцний"},
    {"REFINED", "Отборный", "Добірний"},
    {"EXQUISITE", "Изысканный", "Вишуканий"},
    {"MASTER", "Мастерский", "Майстерний"},
    {"HEROIC", "Героический", "Героїчний"},
    {"CASE4", "Реликвия", "Реліквія"},
    {"NAME1", "Безымянный", "Безіменний"},
}};

// Owned strings, because KindName hands out references to them.
struct KindWords {
  ItemKind kind;
  std::string en;
  std::string ru;
  std::string uk;
};

// Built on the first call and kept until the program ends, so references returned by KindName stay
// valid. Rows are found by searching, so their order need not follow the enum.
const std::array<KindWords, 8>& Kinds() {
  static const std::array<KindWords, 8> kinds{{
      {ItemKind::Weapon, "Weapon", "Оружие", "Зброя"},
      {ItemKind::Knife, "Knife", "Нож", "Ніж"},
      {ItemKind::Charm, "Charm", "Брелок", "Брелок"},
      {ItemKind::Sticker, "Sticker", "Наклейка", "Наліпка"},
      {ItemKind::Gift, "Gift", "Подарок", "Подарунок"},
      {ItemKind::Fragment, "Fragment", "Фрагмент", "Фрагмент"},
      {ItemKind::Case, "Case", "Кейс", "Кейс"},
      {ItemKind::Box, "Box", "Коробка", "Коробка"},
  }};
  return kinds;
}

const KindWords& WordsOf(ItemKind kind) {
  for (const KindWords& k : Kinds()) {
    if (k.kind == kind) return k;
  }
  // A kind without a row reads as the first entry, Weapon; a new ItemKind needs its own row.
  return Kinds()[0];
}

// "Sticker: Paper Plane" with kind Sticker → "Paper Plane"; nothing when the name does not start
// with the kind's English word and ": ".
std::optional<std::string_view> AfterKindPrefix(std::string_view name, ItemKind kind) {
  const std::string& word = WordsOf(kind).en;
  // "Sticker: " alone is 9 characters, 7 + 2, and is refused because no name follows. The length
  // test comes first so that the second substr cannot start past the end.
  if (name.size() <= word.size() + 2 || name.substr(0, word.size()) != word ||
      name.substr(word.size(), 2) != ": ") {
    return std::nullopt;
  }
  // A view into the caller's text, valid only as long as that text is.
  return name.substr(word.size() + 2);
}

}  // namespace

std::string GradeName(std::string_view gradeId, std::string_view catalogueName,
                      SystemLanguage language) {
  if (language == SystemLanguage::Russian || language == SystemLanguage::Ukrainian) {
    for (const GradeWords& g : GRADES) {
      // An unknown id runs out of rows and falls through to the catalogue name.
      if (g.id != gradeId) continue;
      return std::string(language == SystemLanguage::Russian ? g.ru : g.uk);
    }
  }
  return std::string(catalogueName);
}

std::string GradeName(const Rarity& rarity, SystemLanguage language) {
  return GradeName(rarity.chanceId, rarity.chanceName, language);
}

std::string GradeName(const Rarity& rarity) {
  return GradeName(rarity, LanguageContoller::CurrentLanguage());
}

const std::string& KindName(ItemKind kind, SystemLanguage language) {
  const KindWords& k = WordsOf(kind);
  switch (language) {
    case SystemLanguage::Russian:
      return k.ru;
    case SystemLanguage::Ukrainian:
      return k.uk;
    default:
      return k.en;
  }
}

const std::string& KindName(ItemKind kind) {
  return KindName(kind, LanguageContoller::CurrentLanguage());
}

// The match is exact and case-sensitive: "sticker" finds nothing.
std::optional<ItemKind> KindOfEnglishName(std::string_view english) {
  for (const KindWords& k : Kinds()) {
    if (k.en == english) return k.kind;
  }
  return std::nullopt;
}

std::string ItemName(const Weapon& weapon, SystemLanguage language) {
  if (language != SystemLanguage::Russian && language != SystemLanguage::Ukrainian) {
    return weapon.weaponName;
  }
  if (weapon.isFragment) {
    const Rarity* grade =
        Catalogue::FindDisplayRarity(DataBaseHandler::RarityDatabase().rarities, weapon);
    if (grade) return KindName(ItemKind::Fragment, language) + ": " + GradeName(*grade, language);
    // Without a grade the record keeps its own name instead of a label with half missing.
    return weapon.weaponName;
  }
  // "Charm: Fox" fails the Sticker test, then loses its first 5 + 2 characters and becomes
  // "Брелок: Fox". Other kinds are not tried, so a name starting with "Gift: " stays as it is.
  for (ItemKind kind : {ItemKind::Sticker, ItemKind::Charm}) {
    if (const auto rest = AfterKindPrefix(weapon.weaponName, kind)) {
      return KindName(kind, language) + ": " + std::string(*rest);
    }
  }
  return weapon.weaponName;
}

std::string ItemName(const Weapon& weapon) {
  return ItemName(weapon, LanguageContoller::CurrentLanguage());
}

}  // namespace GradeTexts
