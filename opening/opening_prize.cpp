// Storing an opening's prize, and the note kept while its strip slides.
#include "opening/opening_prize.h"

#include <cmath>
#include <optional>
#include <string>

#include "battlepass/battle_pass_core.h"
#include "catalogue/data_base_handler.h"
#include "catalogue/lookups.h"
#include "opening/drop_record.h"
#include "platform/core/context.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs_store.h"
#include "platform/prefs/record_json.h"
#include "platform/services/game_services.h"
#include "platform/services/services.h"
#include "shell/grade_texts.h"
#include "shell/layout_kit.h"
#include "shell/toast.h"
#include "state/pref_keys.h"
#include "state/storage.h"

namespace OpeningPrize {

namespace {

// What the player reads here, in English, Russian and Ukrainian.
namespace Texts {
const LayoutKit::Words INTERRUPTED{"Your interrupted opening's prize is in the inventory: {0}",
                                   "Приз прерванного открытия — в инвентаре: {0}",
                                   "Приз перерваного відкриття — в інвентарі: {0}"};
}  // namespace Texts

// The name of what a prize puts in the inventory, in the player's language.
std::string PrizeName(const Weapon* weapon, const Gift* gift) {
  // The weapon is checked before the gift, so a caller that wants a gift's name passes null for
  // the weapon, as FinishInterrupted does.
  if (weapon) return GradeTexts::ItemName(*weapon);
  if (!gift) return {};
  const Catalogue::GiftContent content = Catalogue::ContentOfGift(*gift);
  if (content.itemType == ItemType::Weapon || content.itemType == ItemType::Fragment) {
    // The content's id is looked up among the weapons to give the skin's own name in the player's
    // language. When no weapon matches, the gift's catalogue name is used as it stands.
    if (const Weapon* w = Catalogue::FindWeaponByIdText(DataBaseHandler::WeaponDatabase().weapons,
                                                        content.itemId)) {
      return GradeTexts::ItemName(*w);
    }
  }
  return gift->giftName;
}

// What the note holds: the container, the prize (the weapon's id, or the gift's place in the gift
// list with its name to be sure it is the same gift) and the spent entries.
struct Note {
  // The two prize pointers point into the catalogue's lists and own nothing. Either may be null,
  // and which one counts depends on the type.
  SimulatorType type = SimulatorType::Gift;
  std::string caseId;
  const Weapon* weapon = nullptr;
  const Gift* gift = nullptr;
  std::vector<StorageItem> spent;
};

// The note as it is stored.
struct StoredNote {
  // Pointers mean nothing in the next session, so the prize is kept as numbers here, and -1 stands
  // for no weapon or no gift.
  int type = 0;
  std::string caseId;
  int weapon = -1;
  int gift = -1;
  std::string giftName;
  std::vector<StorageItem> spent;
};
RECORD_JSON(StoredNote, type, caseId, weapon, gift, giftName, spent)

std::string NoteText(const Note& note) {
  StoredNote stored;
  stored.type = static_cast<int>(note.type);
  stored.caseId = note.caseId;
  if (note.weapon) stored.weapon = note.weapon->id;
  const std::vector<Gift>& gifts = DataBaseHandler::GiftDatabase().gifts;
  // The gift's place comes from pointer arithmetic, which holds only for an element of the
  // catalogue's own list: the fourth gift gives 3. A pointer from elsewhere, such as one to a
  // copy, leaves -1 and is read back as no prize.
  if (note.gift && note.gift >= gifts.data() && note.gift < gifts.data() + gifts.size()) {
    stored.gift = static_cast<int>(note.gift - gifts.data());
    stored.giftName = note.gift->giftName;
  }
  stored.spent = note.spent;
  return engine::ToRecordJson(stored);
}

// The note read back; nothing when it cannot be read. A prize the catalogue no longer has reads
// as none.
std::optional<Note> ReadNote(const std::string& text, std::string* error) {
  const std::optional<StoredNote> stored = engine::FromRecordJson<StoredNote>(text, error);
  if (!stored) return std::nullopt;
  // The stored number is checked before it is cast, with Case as the lowest kind and Fragment as
  // the highest. A new kind outside that range would make its notes unreadable.
  if (stored->type < static_cast<int>(SimulatorType::Case) ||
      stored->type > static_cast<int>(SimulatorType::Fragment)) {
    *error = "it names no kind of opening";
    return std::nullopt;
  }
  // One bad entry rejects the whole note, because these entries may go back into the inventory
  // under their stored kind.
  for (const StorageItem& e : stored->spent) {
    if (e.itemType < ItemType::Weapon || e.itemType > ItemType::Fragment) {
      *error = "a spent entry is of no kind of item";
      return std::nullopt;
    }
  }
  Note note;
  note.type = static_cast<SimulatorType>(stored->type);
  note.caseId = stored->caseId;
  note.spent = stored->spent;
  const int weaponId = stored->weapon;
  const int giftIndex = stored->gift;
  const std::string& giftName = stored->giftName;
  // An id that the catalogue no longer has leaves the weapon null. The note still counts as read,
  // and FinishInterrupted then returns the spent entries.
  if (weaponId >= 0) {
    note.weapon = Catalogue::FindWeaponById(DataBaseHandler::WeaponDatabase().weapons, weaponId);
  }
  const std::vector<Gift>& gifts = DataBaseHandler::GiftDatabase().gifts;
  // The place alone could name another gift after the list has changed. If the note says place 3
  // and a gift was inserted before it, the name at 3 differs and no gift is taken, rather than the
  // wrong one.
  if (giftIndex >= 0 && static_cast<std::size_t>(giftIndex) < gifts.size() &&
      gifts[static_cast<std::size_t>(giftIndex)].giftName == giftName) {
    note.gift = &gifts[static_cast<std::size_t>(giftIndex)];
  }
  return note;
}

// Gift openings are defined by exclusion, so a kind added to the enum counts as a gift's unless it
// is listed here.
bool IsGiftOpening(SimulatorType type) {
  return type != SimulatorType::Case && type != SimulatorType::Box &&
         type != SimulatorType::Fragment;
}

// The opening a note is of, for the log.
std::string What(const Note& note) {
  return IsGiftOpening(note.type) ? std::string("a gift's opening")
                                  : "an opening of \"" + note.caseId + "\"";
}

}  // namespace

void ReportScore(Board board, long long score) {
  engine::Services* services = engine::Ctx().services;
  if (!services) return;
  const engine::LeaderboardSettings& boards = services->settings().leaderboards;
  const std::string& id = board == Board::Openings ? boards.openings : boards.winnings;
  services->gameServices().ReportScore(id, score);
}

void Store(SimulatorType type, std::string_view caseId, const Weapon* weapon, const Gift* gift,
           const std::vector<StorageItem>& spent, float* totalEarned) {
  const bool isGiftOpening = IsGiftOpening(type);
  engine::PrefsStore* prefs = engine::Ctx().prefs;
  // The price is added whatever the kind of opening, so a weapon passed along with a gift would
  // count too. A gift's own content adds nothing to the winnings.
  if (weapon && weapon->price > 0.0f) {
    *totalEarned += weapon->price;
    if (prefs) prefs->setFloat(PrefKeys::TOTAL_EARNED, *totalEarned);
    // The board gets whole units with the fraction cut off: a total of 112.9 is reported as 112.
    ReportScore(Board::Winnings, static_cast<long long>(std::trunc(*totalEarned)));
  }
  if (!isGiftOpening && weapon) {
    Storage::AddItem(weapon->isFragment ? ItemType::Fragment : ItemType::Weapon,
                     Catalogue::ItemIdText(weapon->id));
    // Only a knife advances the mission. The gift branch has to look its weapon up first, since a
    // gift's content carries just an id.
    if (weapon->isKnife) BattlePassCore::CountAction(MissionType::Open);
  } else if (isGiftOpening && gift) {
    const Catalogue::GiftContent content = Catalogue::ContentOfGift(*gift);
    Storage::AddItem(content.itemType, content.itemId);
    if (content.itemType == ItemType::Weapon) {
      const Weapon* won =
          Catalogue::FindWeaponByIdText(DataBaseHandler::WeaponDatabase().weapons, content.itemId);
      if (won && won->isKnife) BattlePassCore::CountAction(MissionType::Open);
    }
  }
  // Recorded in the same frame as the prize is stored, so both reach the save together.
  OpeningRecord::RecordPrize(type, caseId, isGiftOpening ? nullptr : weapon,
                             isGiftOpening ? gift : nullptr, spent);
  // The note goes last, once the item and the record are in place. It is struck out even when
  // there was no prize to add.
  ClearPending();
}

void NotePending(SimulatorType type, std::string_view caseId, const Weapon* weapon,
                 const Gift* gift, const std::vector<StorageItem>& spent) {
  engine::PrefsStore* prefs = engine::Ctx().prefs;
  if (!prefs) return;
  // There is one key for the note, so a second call replaces the first opening's note.
  prefs->setString(PrefKeys::PENDING_OPENING,
                   NoteText({type, std::string(caseId), weapon, gift, spent}));
}

void ClearPending() {
  engine::PrefsStore* prefs = engine::Ctx().prefs;
  if (prefs && prefs->has(PrefKeys::PENDING_OPENING)) prefs->remove(PrefKeys::PENDING_OPENING);
}

bool HasPending() {
  const engine::PrefsStore* prefs = engine::Ctx().prefs;
  return prefs && prefs->has(PrefKeys::PENDING_OPENING);
}

// True means that a note was found, not that a prize was given. The name is written only after a
// prize is stored, so the caller should pass in an empty string.
bool FinishInterrupted(std::string* prizeName) {
  engine::PrefsStore* prefs = engine::Ctx().prefs;
  if (!prefs || !prefs->has(PrefKeys::PENDING_OPENING)) return false;
  std::string error;
  const std::optional<Note> note = ReadNote(prefs->getString(PrefKeys::PENDING_OPENING), &error);
  if (!note) {
    engine::LogError(
        "opening: the note of an opening left in the middle of its spin cannot be "
        "read (" +
        error + "); it is dropped");
    // Without this the same unreadable note would be met again at every start.
    ClearPending();
    return true;
  }
  // Only the pointer that fits the kind counts: a case's note that holds just a gift has no prize.
  const bool hasPrize = IsGiftOpening(note->type) ? note->gift != nullptr : note->weapon != nullptr;
  if (!hasPrize) {
    // Nothing to give: the price goes back, as it does for a strip that stops on no prize.
    engine::LogWarning("opening: " + What(*note) +
                       " was left in the middle of its spin without a prize it can give; the "
                       "spent entries are given back");
    for (const StorageItem& e : note->spent) Storage::AddItem(e.itemType, e.itemId);
    ClearPending();
    return true;
  }
  engine::LogWarning("opening: " + What(*note) +
                     " was left in the middle of its spin; its prize is stored now");
  // Store adds to the total it is handed, so the saved one is read first: 100 saved and a weapon
  // priced 12.5 leave 112.5. Starting from zero would overwrite the lifetime winnings.
  float totalEarned = prefs->getFloat(PrefKeys::TOTAL_EARNED, 0.0f);
  // Store strikes the note out itself. The values used below come from the parsed copy, so they
  // outlast it.
  Store(note->type, note->caseId, note->weapon, note->gift, note->spent, &totalEarned);
  if (prizeName) {
    *prizeName = IsGiftOpening(note->type) ? PrizeName(nullptr, note->gift)
                                           : PrizeName(note->weapon, nullptr);
  }
  return true;
}

void AnnounceInterrupted(const std::string& prizeName) {
  // The name is empty when the note was dropped or the entries were given back, and then no toast
  // appears.
  if (prizeName.empty()) return;
  Toast::Show(Toast::Fill(Texts::INTERRUPTED, {prizeName}));
}

}  // namespace OpeningPrize
