// The two kinds that travel with an item identifier: the kind of an inventory entry (ItemType,
// persisted as its integer value) and what the opening screen opens (SimulatorType, in memory
// only). What the identifier holds for each kind is fixed in catalogue/lookups.h.
#pragma once

enum class ItemType {
  Weapon = 0,    // decimal text of a non-fragment Weapon.id
  Case = 1,      // Case.caseId
  Box = 2,       // Box.boxId
  Gift = 3,      // empty text: a gift is resolved only when it is opened
  Fragment = 4,  // decimal text of the Weapon.id of a fragment record
};

// There is deliberately no value 0; the opening screen starts out with Gift.
enum class SimulatorType {
  Case = 1,
  Box = 2,
  Gift = 3,
  Fragment = 4,
};
