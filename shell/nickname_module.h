// NicknameModule: the nickname dialog. It shows the stored name for editing, stores what the
// player confirms exactly as typed (an empty field confirms nothing) and announces the new name.
// Opened without cancel (the first time a name is asked for) its cancel button stays visible but
// cannot be pressed. NicknameText: a label of the name that follows every change and opens the
// dialog when tapped.
#pragma once

#include <string>

#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"

class NicknameModule : public engine::Component {
 public:
  engine::Ref<engine::Object> _modulePanel;  // the dialog
  engine::Ref<engine::Button> _agreeButton;
  engine::Ref<engine::Button> _cancelButton;
  engine::Ref<engine::InputField> _inputField;

  // Raised with the new name after the player confirms one.
  static engine::Event<const std::string&> onNickNameChanged;
  // The stored name ("Nickname"); empty when none is stored.
  static std::string NickName();

  void OnEnable() override;
  void OnDisable() override;

  void OpenModule();
  void OpenModuleWithoutCancel();
  void Ok();
  void Cancel();

  // Nobody subscribed to onNickNameChanged; tests start from here.
  static void Reset();

  TC_COMPONENT(NicknameModule)

 private:
  void Open(bool cancellable);
};

class NicknameText : public engine::Component {
 public:
  engine::Ref<engine::Text> _nick;
  engine::Ref<engine::Button> _button;  // the tap target that opens the dialog; set by the layout
  engine::Ref<engine::Object> _hint;    // shown only while there is no name; none without

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  void SetNick(const std::string& nick);
  // The click: effect, then the dialog with cancelling allowed.
  void Click();

  TC_COMPONENT(NicknameText)

 private:
  engine::Event<const std::string&>::Id _subscription = 0;
};
