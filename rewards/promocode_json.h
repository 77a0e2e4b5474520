// The promo-code list as the remote configuration carries it under "promocodes": one object whose
// member `promocodes` lists the valid codes in the order they are tried, each with the kind of
// reward it gives and how much of it.
#pragma once

#include <string>
#include <vector>

#include "platform/prefs/record_json.h"

struct Promocode {
  std::string promo;  // as the player types it; letter case does not matter
  std::string type;   // "Coins", "Case", "Knife" or "Gift" (exact); any other text gives nothing
  std::string value;  // Case: the caseId to give; not read otherwise
  int count = 0;      // Coins: the gold amount; Case and Gift: how many entries; not read for Knife
  bool operator==(const Promocode&) const = default;
};
RECORD_JSON(Promocode, promo, type, value, count)

struct PromocodeJson {
  std::vector<Promocode> promocodes;
  bool operator==(const PromocodeJson&) const = default;
};
RECORD_JSON(PromocodeJson, promocodes)
