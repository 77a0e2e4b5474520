// The shell's own parts of the screen, for the screen assembly and for tests that need only one of
// them: navigation listeners, the top bar with the balances, the tab bar and the panels that carry
// it, the settings panel, the agreement overlay and the plain overlays whose content comes later.
#pragma once

#include <functional>

#include "platform/core/object.h"
#include "shell/layout_kit.h"
#include "shell/left_panel_profile.h"
#include "shell/panel_controller.h"

namespace shell {

// What the assembly adds to the profile tab of every tab bar but the profile panel's own (the rank
// reward marker); nothing when empty.
using TabDecoration = std::function<void(engine::Object* profileTab)>;

// A listener that runs an operation of the panel controller once it exists (its first frame).
std::function<void()> Go(void (PanelController::*open)());
using LayoutKit::HideWithClick;

// The tab bar along the bottom of `panel`, with `own` marked as the current tab.
engine::Object* TabBar(engine::Object* panel, LeftButtonType own,
                       const TabDecoration& decorateProfileTab = {});
// A full-screen panel with its title and the tab bar.
engine::Object* TabPanel(const char* name, engine::Object* canvas, const LayoutKit::Words& title,
                         LeftButtonType type, const TabDecoration& decorateProfileTab = {});
// A hidden overlay whose content comes later; its close control runs `close`, else hides it.
engine::Object* PlainOverlay(const char* name, engine::Object* canvas,
                             const LayoutKit::Words& title, std::function<void()> close = {});

// Each builds under `parent`.
engine::Object* BuildTopBar(engine::Object* parent);
engine::Object* BuildAgreementPanel(engine::Object* parent);
// The settings panel; its "MusicPlayer" button (there only when `openMusicPlayer` is given) runs
// `openMusicPlayer` after the click effect.
engine::Object* BuildSettingsPanel(engine::Object* parent,
                                   const TabDecoration& decorateProfileTab = {},
                                   std::function<void()> openMusicPlayer = {});

}  // namespace shell
