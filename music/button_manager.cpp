// The selected part.
#include "music/button_manager.h"

#include "platform/core/static_state.h"

// Holds one selection for the whole program and raises an event whenever it is set, while the
// registration below hands Reset and a count of remaining subscribers to the static state
// registry.
int ButtonManager::selectedChannel = 0;
engine::Event<> ButtonManager::OnButtonUpdate;

namespace {
void Leftovers(std::vector<std::string>& out) {
  engine::StaticState::CountSubscribers(out, "ButtonManager::OnButtonUpdate",
                                        ButtonManager::OnButtonUpdate);
}
const bool kRegistered =
    engine::StaticState::Register("ButtonManager", &ButtonManager::Reset, &Leftovers);
}  // namespace

void ButtonManager::SetSelectedChannel(int value) {
  // Stored before the event is raised, because handlers read SelectedChannel. Setting the same
  // value again is announced too.
  selectedChannel = value;
  if (OnButtonUpdate.HasSubscribers()) OnButtonUpdate.Raise();
}

void ButtonManager::Reset() {
  selectedChannel = 0;
  OnButtonUpdate.Clear();
}
