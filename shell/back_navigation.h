// The back key (Escape on a desktop, the phone's back key): it does what tapping the way back of
// what the player sees would do. Layouts mark that control as they build it (the back arrow of a
// full-screen panel, the close control of a dialog or overlay, a tab panel's home tab, a dialog's
// cancel); the key then presses the topmost marked control that is shown, interactable and that a
// tap on its middle would reach. An overlay that covers the screen and offers no way back (the
// agreement, an advert) leaves nothing to reach, so the key does nothing there, and neither does it
// on the home panel, which has no way back.
#pragma once

#include "platform/ui/back_control.h"

namespace engine {
class Button;
class UISystem;
}  // namespace engine

namespace BackNavigation {

// The key name the input layer gives the back key.
inline constexpr const char* KEY = "Escape";

// Marks `button` as the way back from what holds it (an engine::BackControl); returns it.
engine::Button* Mark(engine::Button* button);

// The control the back key presses now, or null when there is none to reach.
engine::Button* Target(const engine::UISystem& ui);

}  // namespace BackNavigation
