// A part button.
#include "music/button_control.h"

#include "music/button_manager.h"

// Keeps a part button in step with the shared selection: it listens to ButtonManager while enabled
// and redraws its state on each announcement. A press starts the player's fades and then sets the
// selection, which brings the news back to this button as well.
void ButtonControl::OnEnable() {
  // Showing the button again must not stack a second subscription.
  ButtonManager::OnButtonUpdate.UnsubscribeOwner(this);
  ButtonManager::OnButtonUpdate.Subscribe([this] { UpdateState(); }, this);
  UpdateState();
}

void ButtonControl::OnDisable() {
  ButtonManager::OnButtonUpdate.UnsubscribeOwner(this);
}

void ButtonControl::Start() {
  // UpdateState skips a button it does not have, so a call made before this line sets only the
  // mark; the call at the end of Start makes up for it.
  myButton = gameObject().GetComponent<engine::Button>();
  const DynamicPlayer* player = dynamicPlayer.get();
  const MusicSet* set = player ? player->musicSet.get() : nullptr;
  if (set && set->HasChannel(channelID)) {
    if (engine::Text* label = buttonLabel.get()) label->text = set->PartName(channelID);
  } else {
    // Reached with no player, with no set on the player, or with a channel the set lacks.
    engine::Object::Destroy(&gameObject());
  }
  UpdateState();
}

void ButtonControl::SwitchToPart() {
  if (DynamicPlayer* player = dynamicPlayer.get()) player->SwitchParts(channelID);
  ButtonManager::SetSelectedChannel(channelID);
}

void ButtonControl::UpdateState() {
  const bool selected = channelID == ButtonManager::SelectedChannel();
  if (engine::Button* button = myButton.get()) button->SetInteractable(!selected);
  if (engine::Object* mark = activeMark.get()) mark->SetActive(selected);
}
