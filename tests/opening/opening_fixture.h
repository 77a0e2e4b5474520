// Shared by the opening tests, on the shared game fixture: the fixture catalogue installed, the
// player's storage as it starts, recording analytics and game services, a sound controller whose
// strip tick can be counted, and the real opening screen and win panel wired to the panel
// controller, as the screen wires them.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "catalogue_fixture.h"
#include "game_fixture.h"
#include "opening/case_item.h"
#include "opening/case_open_controller.h"
#include "opening/opening_layout.h"
#include "opening/win_panel_controller.h"
#include "platform/assets/audio_clip.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/prefs/prefs_store.h"
#include "platform/services/services.h"
#include "screen/screen_layout.h"
#include "shell/language_contoller.h"
#include "shell/panel_controller.h"
#include "shell/sound_contoller.h"
#include "sound_probe.h"
#include "state/storage.h"
#include "storage_entries.h"
#include "test_engine.h"

namespace opening_test {

using testing_support::RecordingAnalytics;
using testing_support::RecordingGameServices;

inline constexpr const char* OPENINGS_BOARD = "board_openings";
inline constexpr const char* WINNINGS_BOARD = "board_winnings";

class OpeningFixture : public testing_support::GameFixture {
 protected:
  explicit OpeningFixture(
      const testing_support::CatalogueData& data = testing_support::SmallCatalogue())
      : GameFixture(data) {
    StartPlayer({.emptyInventory = false});
    engine::ServiceSettings settings;
    settings.leaderboards = {OPENINGS_BOARD, WINNINGS_BOARD};
    InstallServices(settings);
    BuildLayout();
    Frames(1);  // first frame: the panel controller publishes itself
  }

  void BuildLayout() {
    engine::BuildScope scope(eng.scene());
    AddCanvas();
    inventoryPanel = engine::Object::CreateUI("InventoryPanel", canvas);
    inventoryPanel->rectTransform()->Stretch();
    casePanel = OpeningLayout::BuildCaseOpenPanel(canvas);
    winPanel = OpeningLayout::BuildWinPanel(canvas);
    opener = casePanel->GetComponent<CaseOpenController>();
    win = winPanel->GetComponent<WinPanelController>();
    AddPanelController();
    panels->_inventoryPanel = inventoryPanel;
    panels->_openCasePanel = casePanel;
    panels->_winPanel = winPanel;
    screen::SetPanelHooks(*panels, {.caseController = opener, .winController = win});

    // A sound controller with a pool large enough that no tick of one spin reuses a source, and
    // a clip of its own for the strip tick, so ticks can be counted.
    AddSound(256)->_scroll = tickClip;
  }

  // Adds `count` entries of one kind and returns their storage ids.
  std::vector<int> AddEntries(ItemType type, const std::string& id, int count = 1) {
    std::vector<int> ids;
    for (int i = 0; i < count; ++i) ids.push_back(testing_support::AddEntry(type, id));
    return ids;
  }

  // Forgets which sources played what, so the next ticks can be counted.
  void ResetTicks() { testing_support::ForgetSounds(*sound); }
  int Ticks() const { return testing_support::Plays(*sound, tickClip); }

  // Presses the open button and runs frames until the prize is presented (at most 11 s of spin
  // and the highlight after it).
  void SpinToEnd() {
    opener->_openCaseButton->Press();
    for (int i = 0; i < 11 * 60 && opener->_isOpening; ++i) Frames(1);
    AwaitPresentation();
  }
  // Runs frames while the prize cell is highlighted (at most 2 s).
  void AwaitPresentation() {
    for (int i = 0; i < 2 * 60 && opener->isHighlighting(); ++i) Frames(1);
  }

  float StripX() const { return opener->_casePanel->transform().position().x; }
  float MarkerX() const { return opener->_center->transform().position().x; }
  // The cell whose slot (its rect plus half the gap on each side) holds the marker's centre.
  int CellUnderMarker() const {
    const float m = MarkerX();
    for (const auto& cell : opener->_caseItems) {
      const float c = cell->transform().position().x;
      if (std::abs(c - m) <= OpeningLayout::CELL_PITCH * 0.5f) return cell->id;
    }
    return -1;
  }

  std::shared_ptr<engine::AudioClip> tickClip = std::make_shared<engine::AudioClip>();
  engine::Object* inventoryPanel = nullptr;
  engine::Object* casePanel = nullptr;
  engine::Object* winPanel = nullptr;
  CaseOpenController* opener = nullptr;
  WinPanelController* win = nullptr;
};

}  // namespace opening_test
