// OpeningPrize: what makes an opening's prize the player's, and the note that keeps a prize safe
// while the strip slides. The prize is known the moment a spin starts (the strip stops where its
// slide ends), and the spent entries leave the inventory in that frame; so the prize is noted
// down in the same frame, under "PendingOpening", and the note is struck out in the frame the
// prize is stored. A session that ends during the spin (the program killed, the battery flat, a
// quit) leaves the note, and the next start gives the prize, so the entries are never spent for
// nothing and a spin cannot be undone to draw again.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "catalogue/gift.h"
#include "catalogue/item_type.h"
#include "catalogue/weapon.h"
#include "state/storage_main.h"

namespace OpeningPrize {

// Reports a lifetime total to its leaderboard (fire-and-forget: no services or no board change
// nothing).
enum class Board { Openings, Winnings };
void ReportScore(Board board, long long score);

// Stores the prize of an opening of `caseId` by `type`: `weapon` for a case, box or fragment set,
// `gift` (its content is what is stored) for a gift. Adds the prize's price to `totalEarned` (the
// lifetime winnings, also written to the preferences), counts a knife for its mission, records the
// opening in the drop history and strikes out the pending note.
void Store(SimulatorType type, std::string_view caseId, const Weapon* weapon, const Gift* gift,
           const std::vector<StorageItem>& spent, float* totalEarned);

// Notes the opening whose spin starts now: its container, its prize (null for a strip that holds
// none) and the entries it spends.
void NotePending(SimulatorType type, std::string_view caseId, const Weapon* weapon,
                 const Gift* gift, const std::vector<StorageItem>& spent);
// Strikes the note out without storing anything.
void ClearPending();
// True while a note is kept.
bool HasPending();

// At start-up: an opening the last session left in the middle of its spin gets its prize now (its
// entries back when its strip held none, or when the noted prize is no longer in the catalogue).
// True when there was one; `prizeName` gets the stored prize's name in the player's language
// (empty when nothing was stored).
bool FinishInterrupted(std::string* prizeName = nullptr);
// Tells the player, on the screen's toast, that the prize named `prizeName` of the opening the
// last session left is in the inventory now.
void AnnounceInterrupted(const std::string& prizeName);

}  // namespace OpeningPrize
