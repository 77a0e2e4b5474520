// The history record of an opening.
#include "opening/drop_record.h"

#include <string>

#include "catalogue/data_base_handler.h"
#include "catalogue/lookups.h"
#include "opening/strip_odds.h"
#include "state/drop_history.h"

namespace OpeningRecord {

namespace {

// Turns a stored prize into one entry of the drop history. The strip rule found for the container
// steers the work: it selects the odds in which the prize is looked up for its grade, decides
// where the cost comes from, and is mapped here to the source written with a weapon. A gift
// bypasses that mapping, and a call with neither prize writes nothing.
DropSource SourceOf(StripOdds::StripRule rule) {
  switch (rule) {
    case StripOdds::StripRule::Case:
      return DropSource::Case;
    case StripOdds::StripRule::FragmentCase:
      return DropSource::FragmentCase;
    case StripOdds::StripRule::Box:
      return DropSource::Box;
    case StripOdds::StripRule::Fragment:
      return DropSource::Fragments;
    case StripOdds::StripRule::Gift:
      break;
  }
  return DropSource::Gift;
}

}  // namespace

// When both pointers are set the gift wins, in the grade lookup as in the final write.
void RecordPrize(SimulatorType type, std::string_view id, const Weapon* weapon, const Gift* gift,
                 const std::vector<StorageItem>& spent) {
  const WeaponDatabase& weapons = DataBaseHandler::WeaponDatabase();
  const StripOdds::StripRule rule = StripOdds::RuleFor(type, id, weapons);
  const StripOdds::ContainerOdds odds = StripOdds::ComputeOdds(
      rule, id, weapons, DataBaseHandler::RarityDatabase(), DataBaseHandler::GiftDatabase());
  // The grade is the one the disclosed odds count the prize under, so the luck statistics
  // compare like with like.
  const StripOdds::ItemOdds* drawn = gift ? odds.Find(gift) : weapon ? odds.Find(weapon) : nullptr;
  std::string grade = drawn && drawn->grade ? drawn->grade->chanceId : std::string();
  // Only a gift has a fallback. A weapon missing from the odds, or listed there without a grade,
  // is recorded with an empty grade.
  if (grade.empty() && gift) grade = gift->rarityId;

  // The price: the container's shop price, or what the spent fragments are worth.
  float cost = 0.0f;
  // Cost 0 and no currency stand for a gift, and for a case or box id that the catalogue does not
  // list.
  DropCurrency currency = DropCurrency::None;
  if (rule == StripOdds::StripRule::Case || rule == StripOdds::StripRule::FragmentCase) {
    if (const Case* c = Catalogue::FindCase(DataBaseHandler::CaseDatabase().cases, id)) {
      cost = c->price;
      currency = DropCurrency::Gold;
    }
  } else if (rule == StripOdds::StripRule::Box) {
    if (const Box* b = Catalogue::FindBox(DataBaseHandler::BoxDatabase().boxes, id)) {
      cost = b->price;
      currency = DropCurrency::Coins;
    }
  } else if (rule == StripOdds::StripRule::Fragment) {
    for (const StorageItem& entry : spent) {
      if (const Weapon* w = Catalogue::FindWeaponByIdText(weapons.weapons, entry.itemId)) {
        // Entries that match no weapon, or whose price is not positive, add nothing: prices 2, -1
        // and 3 give a cost of 5.
        if (w->price > 0.0f) cost += w->price;
      }
    }
    currency = DropCurrency::Entries;
  }

  const std::string from = rule == StripOdds::StripRule::Gift ? std::string() : std::string(id);
  if (gift) {
    const Catalogue::GiftContent content = Catalogue::ContentOfGift(*gift);
    DropHistory::RecordItem(DropSource::Gift, from, content.itemType, content.itemId, grade, cost,
                            currency);
  } else if (weapon) {
    DropHistory::RecordItem(SourceOf(rule), from,
                            weapon->isFragment ? ItemType::Fragment : ItemType::Weapon,
                            Catalogue::ItemIdText(weapon->id), grade, cost, currency);
  }
}

}  // namespace OpeningRecord
