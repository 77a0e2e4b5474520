// The selected part.
#include "music/button_manager.h"

int ButtonManager::selectedChannel = 0;
engine::Event<> ButtonManager::OnButtonUpdate;

void ButtonManager::SetSelectedChannel(int value) {
  selectedChannel = value;
  if (OnButtonUpdate.HasSubscribers()) OnButtonUpdate.Raise();
}

void ButtonManager::Reset() {
  selectedChannel = 0;
  OnButtonUpdate.Clear();
}
