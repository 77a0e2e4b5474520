// Choosing the control panel.
#include "music/setup_controls.h"

namespace {

// A panel reference that yields no object is skipped.
void Show(const engine::Ref<engine::Object>& panel, bool shown) {
  if (engine::Object* o = panel.get()) o->SetActive(shown);
}

}  // namespace

void SetupControls::Start() {
  Show(introPanel, false);
  const DynamicPlayer* player = dynamicPlayer.get();
  // Without a player only the intro changes; the other three panels keep whatever state they had.
  if (!player) return;
  if (const MusicSet* set = player->musicSet.get()) {
    Show(partsPanel, set->partSet);
    Show(layersPanel, !set->partSet);
    Show(errorPanel, false);
  } else {
    Show(partsPanel, false);
    Show(layersPanel, false);
    Show(errorPanel, true);
  }
}
