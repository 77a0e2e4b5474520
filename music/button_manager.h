// ButtonManager: which part is selected, shared by every part button, and the announcement that
// it changed, on which the buttons update whether they can be pressed.
#pragma once

#include "platform/core/event.h"

class ButtonManager {
 public:
  ButtonManager() = delete;

  using ButtonUpdate = engine::Event<>::Handler;

  static int SelectedChannel() { return selectedChannel; }
  // Stores the channel and announces it to the part buttons.
  static void SetSelectedChannel(int value);

  static engine::Event<> OnButtonUpdate;

  // Back to the first channel with nobody subscribed; tests start from here.
  static void Reset();

 private:
  static int selectedChannel;
};
