// Shared by the reward-track tests: the small catalogue with a StatTrack variant of the battle
// case's weapon (listed after it, so it is the case's second weapon), which the draw can give and
// the preview leaves out.
#pragma once

#include "catalogue_fixture.h"

namespace reward_track_test {

inline constexpr int STAT_TRACK_SMG = 70;

inline testing_support::CatalogueData TrackCatalogue() {
  testing_support::CatalogueData d = testing_support::SmallCatalogue();
  Weapon st;
  st.id = STAT_TRACK_SMG;
  st.weaponName = "StatTrack Smg | Ember";
  st.caseId = "BC1";
  st.rarityCaseId = "RARE";
  st.collectionId = "C1";
  st.isStatTrack = true;
  d.weapons.weapons.push_back(st);
  return d;
}

}  // namespace reward_track_test
